#include "SoftCfgWidgets.h"

#include "CIPLineEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>

namespace {

const char *const portBoxes[4] = {"baudRateBox", "dataBitsBox", "parityBox", "stopBitsBox"};

template <typename W> W *find(QWidget *root, const QString &name)
{
    return root->findChild<W *>(name);
}

void setIndex(QWidget *root, const QString &name, quint8 index)
{
    if (auto *box = find<QComboBox>(root, name); box && index < box->count())
        box->setCurrentIndex(index);
}

void setValue(QWidget *root, const QString &name, qint32 value)
{
    if (auto *spin = find<QSpinBox>(root, name))
        spin->setValue(value);
}

void getIndex(QWidget *root, const QString &name, quint8 &out)
{
    if (auto *box = find<QComboBox>(root, name))
        out = quint8(box->currentIndex());
}

void getValue(QWidget *root, const QString &name, qint32 &out)
{
    if (auto *spin = find<QSpinBox>(root, name))
        out = spin->value();
}

QString portBox(const char *prefix, int i)
{
    return QLatin1String(prefix) + QLatin1Char('_') + QLatin1String(portBoxes[i]);
}

QString wave(int k, const char *suffix = "")
{
    return QStringLiteral("car_wave%1%2").arg(k + 1).arg(QLatin1String(suffix));
}

} // namespace

namespace SoftCfgWidgets {

void apply(const SoftCfg &cfg, QWidget *root, QTabWidget *tabs, const Pages &pages)
{
    if (cfg.tabOrderIsPermutation()) {
        std::array<QString, 6> texts;
        for (int i = 0; i < 6; ++i)
            texts[i] = tabs->tabText(tabs->indexOf(pages[i]));
        for (int p = tabs->count() - 1; p >= 0; --p)
            tabs->removeTab(p);
        for (const quint8 b : cfg.tabOrder)
            tabs->addTab(pages[b], texts[b]);
    }
    if (cfg.currentTab < tabs->count())
        tabs->setCurrentIndex(cfg.currentTab);

    for (int i = 0; i < 4; ++i)
        setIndex(root, portBox("uart", i), cfg.uart[i]);
    for (int i = 0; i < 4; ++i)
        setIndex(root, portBox("car", i), cfg.car[i]);
    setIndex(root, QStringLiteral("car_imgBox"), cfg.carImgBox);
    setIndex(root, QStringLiteral("car_ccd_num"), cfg.carCcdNum);
    setValue(root, QStringLiteral("car_ware_num"), cfg.carWareNum);
    setIndex(root, QStringLiteral("car_ware_type"), cfg.carWareType);
    for (int k = 0; k < 8; ++k) {
        if (auto *check = find<QCheckBox>(root, wave(k, "_chk")))
            check->setChecked(cfg.waveChecked[k]);
    }
    for (int k = 0; k < 8; ++k) {
        if (auto *name = find<QLineEdit>(root, wave(k)))
            name->setText(cfg.waveNames[k]);
    }
    setValue(root, QStringLiteral("car_img_w"), cfg.imgW);
    setValue(root, QStringLiteral("car_img_h"), cfg.imgH);

    for (int i = 0; i < 4; ++i)
        setIndex(root, portBox("gsm", i), cfg.gsm[i]);
    setValue(root, QStringLiteral("gsm_lipport"), cfg.gsmLocalPort);
    setValue(root, QStringLiteral("gsm_ipport"), cfg.gsmPort);
    // A damaged record keeps the box's address rather than a mix of the two.
    static const QRegularExpression address(
        QStringLiteral("^(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})$"));
    const QRegularExpressionMatch m = address.match(cfg.gsmIp);
    bool addressOk = m.hasMatch();
    for (int i = 1; addressOk && i <= 4; ++i)
        addressOk = m.captured(i).toInt() <= 255;
    if (addressOk) {
        if (auto *ip = find<CIPLineEdit>(root, QStringLiteral("gsm_IP")))
            ip->setText(cfg.gsmIp);
    }
}

std::optional<SoftCfg> collect(
    const SoftCfg &base, QWidget *root, const QTabWidget *tabs, const Pages &pages)
{
    SoftCfg cfg = base;
    for (int i = 0; i < 6; ++i) {
        const int p = tabs->indexOf(pages[i]);
        if (p < 0 || p > 5)
            return std::nullopt;
        cfg.tabOrder[p] = quint8(i);
    }
    cfg.currentTab = quint8(tabs->currentIndex());

    for (int i = 0; i < 4; ++i)
        getIndex(root, portBox("uart", i), cfg.uart[i]);
    for (int i = 0; i < 4; ++i)
        getIndex(root, portBox("car", i), cfg.car[i]);
    getIndex(root, QStringLiteral("car_imgBox"), cfg.carImgBox);
    getIndex(root, QStringLiteral("car_ccd_num"), cfg.carCcdNum);
    if (auto *spin = find<QSpinBox>(root, QStringLiteral("car_ware_num")))
        cfg.carWareNum = quint8(spin->value());
    getIndex(root, QStringLiteral("car_ware_type"), cfg.carWareType);
    for (int k = 0; k < 8; ++k) {
        if (auto *check = find<QCheckBox>(root, wave(k, "_chk")))
            cfg.waveChecked[k] = check->isChecked();
        if (auto *name = find<QLineEdit>(root, wave(k)))
            cfg.waveNames[k] = name->text();
    }
    getValue(root, QStringLiteral("car_img_w"), cfg.imgW);
    getValue(root, QStringLiteral("car_img_h"), cfg.imgH);

    for (int i = 0; i < 4; ++i)
        getIndex(root, portBox("gsm", i), cfg.gsm[i]);
    getValue(root, QStringLiteral("gsm_lipport"), cfg.gsmLocalPort);
    getValue(root, QStringLiteral("gsm_ipport"), cfg.gsmPort);
    if (auto *ip = find<CIPLineEdit>(root, QStringLiteral("gsm_IP")))
        cfg.gsmIp = ip->text();
    return cfg;
}

} // namespace SoftCfgWidgets
