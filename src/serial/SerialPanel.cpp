#include "SerialPanel.h"

#include "Dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QSerialPort>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

// What the open list shows after a port's name: its description and serial
// number, so that two adapters of one kind can be told apart.
constexpr int kDetailRole = Qt::UserRole + 1;

class PortItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QString detail = index.data(kDetailRole).toString();
        if (!detail.isEmpty())
            option->text += QStringLiteral("    ") + detail;
    }
};

QString detailOf(const PortInfo &p)
{
    QStringList parts;
    if (!p.description.isEmpty())
        parts << p.description;
    if (!p.identity.serialNumber.isEmpty())
        parts << QStringLiteral("S/N ") + p.identity.serialNumber;
    return parts.join(QStringLiteral(", "));
}

} // namespace

SerialPanel::SerialPanel(const SerialPanelWidgets &widgets, Kind kind, QWidget *dialogParent)
    : QObject(dialogParent)
    , m_w(widgets)
    , m_kind(kind)
    , m_dialogParent(dialogParent)
    , m_port(new QSerialPort(this))
{
    m_w.portBox->setItemDelegate(new PortItemDelegate(m_w.portBox));
    m_ports = PortEnumerator::availablePorts();
    fillPortList(m_ports);
    fillParams();
    setOpenState(false);

    m_port->setPortName(m_w.portBox->currentText());
    m_settings.applyTo(*m_port);

    connect(m_w.baudRateBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
        &SerialPanel::onBaudRateChanged);
    connect(m_w.dataBitsBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
        &SerialPanel::onDataBitsChanged);
    connect(m_w.parityBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
        &SerialPanel::onParityChanged);
    connect(m_w.stopBitsBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
        &SerialPanel::onStopBitsChanged);
    connect(m_w.portBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
        &SerialPanel::onPortNameChanged);
    connect(
        m_w.openCloseButton, &QPushButton::clicked, this, &SerialPanel::onOpenCloseButtonClicked);
    connect(m_port, &QSerialPort::errorOccurred, this,
        [this](QSerialPort::SerialPortError e) { onPortError(e); });
    // A port whose removal is on its way has nothing more to hand out.
    connect(m_port, &QSerialPort::readyRead, this, [this] {
        if (!m_removalQueued)
            emit readyRead();
    });
}

SerialPanel::~SerialPanel() = default;

bool SerialPanel::isOpen() const
{
    return m_port->isOpen();
}

void SerialPanel::fillParams()
{
    // Each box shows the value the port will use; none holds a default of its own.
    const auto show = [](QComboBox *box, int value) { box->setCurrentIndex(box->findData(value)); };
    QComboBox *baud = m_w.baudRateBox;
    baud->clear();
    // The settings file stores list positions: new rates only ever go at the end.
    for (const int rate : {1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600, 115200,
             128000, 256000, 230400, 460800, 500000, 921600, 1000000, 1500000, 2000000, 3000000})
        baud->addItem(QString::number(rate), rate);
    show(baud, m_settings.baudRate);

    m_w.parityBox->clear();
    m_w.parityBox->addItem(tr("无"), 0);
    m_w.parityBox->addItem(tr("奇校验"), 1);
    m_w.parityBox->addItem(tr("偶校验"), 2);
    show(m_w.parityBox, m_settings.parity);

    m_w.dataBitsBox->clear();
    for (const int bits : {5, 6, 7, 8})
        m_w.dataBitsBox->addItem(QString::number(bits), bits);
    show(m_w.dataBitsBox, m_settings.dataBits);

    m_w.stopBitsBox->clear();
    m_w.stopBitsBox->addItem(QStringLiteral("1"), 0);
    m_w.stopBitsBox->addItem(QStringLiteral("2"), 2);
    show(m_w.stopBitsBox, m_settings.stopBits);

    for (QComboBox *box : {m_w.portBox, baud, m_w.parityBox, m_w.dataBitsBox, m_w.stopBitsBox})
        box->setEditable(false);

    // Terminal and car take any rate the adapter can do, typed in.
    if (m_kind == Kind::Terminal) {
        baud->setEditable(true);
        baud->setInsertPolicy(QComboBox::NoInsert);
        // Inline completion would turn a typed 15000 into 1500000.
        baud->setCompleter(nullptr);
        baud->setValidator(new QIntValidator(1, 99999999, baud));
        connect(baud->lineEdit(), &QLineEdit::editingFinished, this, &SerialPanel::onBaudRateTyped);
    }
}

void SerialPanel::fillPortList(const QList<PortInfo> &ports)
{
    QComboBox *box = m_w.portBox;
    const QString remembered = box->currentText();
    {
        const QSignalBlocker blocker(box);
        box->clear();
        for (const PortInfo &p : ports) {
            box->addItem(p.name, p.friendlyName);
            box->setItemData(box->count() - 1, p.friendlyName, Qt::ToolTipRole);
            box->setItemData(box->count() - 1, detailOf(p), kDetailRole);
        }
        if (!remembered.isEmpty())
            box->setCurrentIndex(
                box->findText(remembered, Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
    box->setToolTip(box->currentData().toString());
}

void SerialPanel::setOpenState(bool open)
{
    for (QWidget *w : {static_cast<QWidget *>(m_w.portBox), static_cast<QWidget *>(m_w.baudRateBox),
             static_cast<QWidget *>(m_w.dataBitsBox), static_cast<QWidget *>(m_w.parityBox),
             static_cast<QWidget *>(m_w.stopBitsBox)})
        w->setEnabled(!open);
    m_w.openCloseButton->setText(open ? tr("关闭串口") : tr("打开串口"));
    emit openStateChanged(open);
}

bool SerialPanel::checked(QCheckBox *box) const
{
    return box && box->isChecked();
}

void SerialPanel::tellUser(const QString &text)
{
    Dialogs::information(m_dialogParent, tr("出错啦！"), text);
}

void SerialPanel::onOpenCloseButtonClicked()
{
    if (m_port->isOpen()) {
        m_portLost = false;
        closePort();
    } else {
        openPort();
    }
}

void SerialPanel::openPort()
{
    // A rate typed but not confirmed (or not a rate) is settled first, so that
    // the box shows what the port uses.
    if (m_w.baudRateBox->isEditable())
        onBaudRateTyped();
    const QString name = m_w.portBox->currentText();
    m_port->setPortName(name);
    // Whatever the port object holds, it opens with what the boxes show.
    m_settings.applyTo(*m_port);
    m_removalQueued = false;
    if (!name.isEmpty() && m_port->open(QIODevice::ReadWrite)) {
        m_openName = name;
        m_lastPort = name;
        const int listed = m_ports.indexOf(PortInfo {name, {}, {}, {}});
        m_lastIdentity = listed >= 0 ? m_ports.at(listed).identity : PortIdentity();
        // An automatic re-open keeps what was known when the user chose the port.
        const bool shared = PortMatch::serialShared(name, m_ports);
        m_lastSerialShared = m_reopening ? m_lastSerialShared || shared : shared;
        m_refused.clear();
        emit opened();
        setOpenState(true);
        if (m_port->bytesAvailable() > 0)
            emit readyRead();
        return;
    }
    const QString longText
        = tr("打开端口失败，可能的原因：\n1.端口不存在;\n2.端口被占用;\n3.端口已卸载");
    if (m_kind == Kind::Modem)
        tellUser(longText);
    else if (name.isEmpty())
        tellUser(tr("打开端口失败：\n端口不存在;"));
    else if (!checked(m_w.noErrorCheck))
        tellUser(longText);
}

void SerialPanel::closePort()
{
    m_port->close();
    m_openName.clear();
    setOpenState(false);
    emit closed();
}

void SerialPanel::onPortError(int error)
{
    // A vanished device makes the port report read errors in a tight loop
    // while it still claims to be open: take the first one as the removal.
    if (error != QSerialPort::ReadError && error != QSerialPort::ResourceError)
        return;
    if (m_removalQueued || !m_port->isOpen())
        return;
    m_removalQueued = true;
    QMetaObject::invokeMethod(this, &SerialPanel::portRemoved, Qt::QueuedConnection);
}

void SerialPanel::portRemoved()
{
    if (!m_port->isOpen())
        return;
    closePort();
    if (m_kind == Kind::Terminal) {
        m_portLost = true;
        if (!checked(m_w.noErrorCheck))
            tellUser(tr("端口已卸载！"));
    } else {
        tellUser(tr("端口已卸载！"));
    }
}

void SerialPanel::scan(const QList<PortInfo> &ports, bool listChanged)
{
    m_ports = ports;
    if (listChanged)
        fillPortList(ports);

    if (m_port->isOpen() && !ports.contains(PortInfo {m_openName, {}, {}, {}}))
        portRemoved();

    if (m_kind != Kind::Terminal || m_port->isOpen() || !m_portLost || m_lastPort.isEmpty()
        || !checked(m_w.relinkCheck))
        return;
    reopenLost();
}

void SerialPanel::reopenLost()
{
    const PortMatch match
        = PortMatch::find(m_lastIdentity, m_lastPort, m_ports, m_lastSerialShared);
    if (match.index < 0) {
        for (const PortMatch::Refused &r : match.refused) {
            const PortInfo &p = m_ports.at(m_ports.indexOf(PortInfo {r.name, {}, {}, {}}));
            const bool told = std::any_of(m_refused.cbegin(), m_refused.cend(),
                [&](const PortInfo &o) { return o.name == p.name && o.identity == p.identity; });
            if (told)
                continue;
            m_refused.append(p);
            switch (r.why) {
            case PortMatch::Refusal::OtherDevice:
                emit reconnectRefused(tr("%1 已不是原来的设备，不自动重连").arg(r.name));
                break;
            case PortMatch::Refusal::OtherSerial:
                emit reconnectRefused(
                    tr("%1 是同型号但序列号不同的另一个适配器，不自动重连").arg(r.name));
                break;
            case PortMatch::Refusal::OtherSocket:
                emit reconnectRefused(
                    tr("%1 同型号但插在另一个USB口，无法确认是原来的适配器，不自动重连")
                        .arg(r.name));
                break;
            }
        }
        return;
    }
    const QString name = m_ports.at(match.index).name;
    const int idx = m_w.portBox->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (idx < 0)
        return;
    m_w.portBox->setCurrentIndex(idx);
    m_reopening = true;
    openPort();
    m_reopening = false;
    if (m_port->isOpen())
        emit reconnected(name);
}

QString SerialPanel::reconnectedText(const QString &name)
{
    return tr("串口已自动重连：%1").arg(name);
}

void SerialPanel::onPortNameChanged()
{
    m_w.portBox->setToolTip(m_w.portBox->currentData().toString());
}

// The boxes change the settings; the port follows them (Qt keeps them for
// the next open while it is closed).
void SerialPanel::onBaudRateChanged(int idx)
{
    if (idx < 0)
        return;
    m_settings.baudRate = m_w.baudRateBox->itemData(idx).toInt();
    m_settings.applyTo(*m_port);
}

void SerialPanel::onBaudRateTyped()
{
    QComboBox *box = m_w.baudRateBox;
    bool ok = false;
    const int rate = box->currentText().trimmed().toInt(&ok);
    if (!ok || rate <= 0) {
        box->setEditText(QString::number(m_settings.baudRate));
        return;
    }
    int idx = box->findData(rate);
    if (idx < 0) {
        // Listed for this run only: the settings file has no room for a rate
        // outside the list.
        box->addItem(QString::number(rate), rate);
        idx = box->count() - 1;
    }
    box->setCurrentIndex(idx);
}

void SerialPanel::onDataBitsChanged(int idx)
{
    if (idx < 0)
        return;
    m_settings.dataBits = m_w.dataBitsBox->itemData(idx).toInt();
    m_settings.applyTo(*m_port);
}

void SerialPanel::onParityChanged(int idx)
{
    const int code = m_w.parityBox->itemData(idx).toInt();
    if (idx < 0 || code < 0 || code > 2)
        return;
    m_settings.parity = code;
    m_settings.applyTo(*m_port);
}

void SerialPanel::onStopBitsChanged(int idx)
{
    if (idx < 0)
        return;
    m_settings.stopBits = m_w.stopBitsBox->itemData(idx).toInt() == 2 ? 2 : 0;
    m_settings.applyTo(*m_port);
}
