#include "ParameterPanel.h"

#include "Dialogs.h"
#include "ParameterEditor.h"
#include "ParameterSender.h"
#include "TuneText.h"

#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {
// Values are written this long after the last change, not at every step of
// a slider.
constexpr int kSaveDelayMs = 1000;
constexpr int kMaxDecimals = 6;

// Digits after the point that show v exactly, up to kMaxDecimals.
int decimalsOf(double v)
{
    for (int d = 0; d < kMaxDecimals; ++d) {
        const double scaled = v * std::pow(10.0, d);
        if (std::abs(scaled - std::round(scaled)) <= 1e-6 * std::max(1.0, std::abs(scaled)))
            return d;
    }
    return kMaxDecimals;
}

int decimalsFor(const TuneParameter &p)
{
    if (TuneParameter::isInteger(p.type))
        return 0;
    return std::max({decimalsOf(p.step), decimalsOf(p.min), decimalsOf(p.max)});
}

const char *const kRedText = "color: rgb(200, 0, 0);";
} // namespace

ParameterPanel::ParameterPanel(QWidget *parent)
    : QWidget(parent, Qt::Tool), m_sender(new ParameterSender(this)), m_saveTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("car_param_window"));
    setWindowTitle(tr("参数调节"));

    m_rowsBox = new QWidget;
    m_grid = new QGridLayout(m_rowsBox);
    m_grid->setColumnStretch(1, 1);
    m_grid->setHorizontalSpacing(8);
    m_grid->setVerticalSpacing(4);
    auto *scroll = new QScrollArea;
    m_scroll = scroll;
    scroll->setObjectName(QStringLiteral("car_param_rows"));
    scroll->setWidget(m_rowsBox);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    m_empty = new QLabel(tr("还没有参数：点「编辑参数」添加"));
    m_empty->setObjectName(QStringLiteral("car_param_empty"));
    m_empty->setAlignment(Qt::AlignCenter);

    m_sendAll = new QPushButton(tr("全部发送"));
    m_sendAll->setObjectName(QStringLiteral("car_param_send_all"));
    m_sendAll->setToolTip(tr("把每个参数的当前值发给开发板"));
    m_edit = new QPushButton(tr("编辑参数"));
    m_edit->setObjectName(QStringLiteral("car_param_edit"));
    m_edit->setToolTip(tr("添加、删除、修改参数和帧格式"));
    m_link = new QLabel;
    m_link->setObjectName(QStringLiteral("car_param_link"));
    m_sent = new QLabel;
    m_sent->setObjectName(QStringLiteral("car_param_sent"));
    m_sent->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_fileState = new QLabel;
    m_fileState->setObjectName(QStringLiteral("car_param_file_state"));
    m_fileState->setWordWrap(true);
    m_fileState->setStyleSheet(QLatin1String(kRedText));
    m_fileState->hide();

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_sendAll);
    buttons->addWidget(m_edit);
    buttons->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_empty);
    layout->addWidget(scroll, 1);
    layout->addLayout(buttons);
    layout->addWidget(m_link);
    layout->addWidget(m_sent);
    layout->addWidget(m_fileState);

    m_saveTimer->setSingleShot(true);
    m_saveTimer->setInterval(kSaveDelayMs);
    connect(m_saveTimer, &QTimer::timeout, this, &ParameterPanel::saveNow);
    connect(m_sendAll, &QPushButton::clicked, this, [this] {
        m_sentInBurst = 0;
        m_sender->sendAll();
        m_sentInBurst = -1;
    });
    connect(m_edit, &QPushButton::clicked, this, &ParameterPanel::editDefinitions);
    connect(m_sender, &ParameterSender::sent, this, &ParameterPanel::showSent);
    connect(m_sender, &ParameterSender::writeFailed, this, &ParameterPanel::showFailure);
    m_sentInBurst = -1;

    rebuildRows();
    setSendable(false, QString());
}

ParameterPanel::~ParameterPanel()
{
    saveNow();
}

void ParameterPanel::setWriter(ByteWriter writer)
{
    m_sender->setWriter(std::move(writer));
}

const ParameterSet &ParameterPanel::parameters() const
{
    return m_sender->parameters();
}

void ParameterPanel::setSendable(bool sendable, const QString &state)
{
    m_sendable = sendable;
    m_link->setText(state);
    m_sendAll->setEnabled(sendable && !m_rows.isEmpty());
    for (const Row &row : qAsConst(m_rows)) {
        row.slider->setEnabled(sendable);
        row.spin->setEnabled(sendable);
    }
}

bool ParameterPanel::useFile(const QString &path)
{
    saveNow();
    m_path = path;
    m_keepDamaged = false;
    showFileState(QString(), false);
    if (!QFile::exists(path))
        return true;
    QString error;
    const std::optional<ParameterSet> set = ParameterSet::readFile(path, &error);
    if (!set) {
        m_keepDamaged = true;
        const QString text = tr("参数文件%1有误，没有载入，文件保持原样：%2")
                                 .arg(QDir::toNativeSeparators(path), error);
        showFileState(text, true);
        // The tab may not be in the main window yet: the box comes once the
        // event loop runs, with the window as its parent.
        QTimer::singleShot(
            0, this, [this, text] { Dialogs::critical(messageParent(), tr("错误"), text); });
        return false;
    }
    m_sender->setParameters(*set);
    m_valuesDirty = false;
    rebuildRows();
    return true;
}

bool ParameterPanel::apply(const ParameterSet &set, QString *error)
{
    *error = set.problem();
    if (!error->isEmpty())
        return false;
    m_sender->setParameters(set);
    rebuildRows();
    m_saveTimer->stop();
    m_valuesDirty = false;
    if (!write(error)) {
        m_valuesDirty = true; // tried again with the next change
        Dialogs::critical(messageParent(), tr("错误"), *error);
    }
    return true;
}

void ParameterPanel::saveNow()
{
    m_saveTimer->stop();
    if (!m_valuesDirty)
        return;
    m_valuesDirty = false;
    QString error;
    if (!write(&error))
        showFileState(error, true);
}

bool ParameterPanel::write(QString *error)
{
    if (m_path.isEmpty())
        return true;
    if (m_keepDamaged) {
        const QString bad = m_path + QStringLiteral(".bad");
        QFile::remove(bad);
        if (!QFile::rename(m_path, bad)) {
            *error = tr("有误的参数文件%1未能改名，新的参数没有保存")
                         .arg(QDir::toNativeSeparators(m_path));
            return false;
        }
        m_keepDamaged = false;
        showFileState(tr("原来有误的参数文件改名为%1").arg(QDir::toNativeSeparators(bad)), false);
    }
    QString why;
    if (!parameters().writeFile(m_path, &why)) {
        *error = tr("参数未能保存到%1：%2").arg(QDir::toNativeSeparators(m_path), why);
        return false;
    }
    return true;
}

void ParameterPanel::showFileState(const QString &text, bool problem)
{
    m_fileState->setText(text);
    m_fileState->setStyleSheet(problem ? QLatin1String(kRedText) : QString());
    m_fileState->setVisible(!text.isEmpty());
}

QWidget *ParameterPanel::messageParent() const
{
    return isVisible() ? const_cast<ParameterPanel *>(this) : parentWidget()->window();
}

void ParameterPanel::rebuildRows()
{
    for (const Row &row : qAsConst(m_rows)) {
        delete row.name;
        delete row.slider;
        delete row.spin;
    }
    m_rows.clear();
    const QVector<TuneParameter> &list = parameters().parameters;
    for (int i = 0; i < list.size(); ++i) {
        const TuneParameter &p = list.at(i);
        const QString n = QString::number(i + 1);
        Row row;
        row.name = new QLabel(p.name);
        row.name->setObjectName(QStringLiteral("car_param_name") + n);
        row.name->setToolTip(tr("编号 %1，%2，%3")
                                 .arg(p.id)
                                 .arg(QLatin1String(TuneParameter::typeKey(p.type)),
                                     p.order == ByteOrder::Little ? tr("小端") : tr("大端")));
        row.slider = new QSlider(Qt::Horizontal);
        row.slider->setObjectName(QStringLiteral("car_param_slider") + n);
        row.slider->setRange(0, p.positions());
        row.slider->setPageStep(std::max(1, p.positions() / 10));
        row.slider->setToolTip(
            QStringLiteral("%1 … %2").arg(valueText(p, p.min), valueText(p, p.max)));
        row.spin = new QDoubleSpinBox;
        row.spin->setObjectName(QStringLiteral("car_param_spin") + n);
        row.spin->setDecimals(decimalsFor(p));
        row.spin->setRange(p.min, p.max);
        row.spin->setSingleStep(p.step);
        // A number being typed goes out when it is finished, not digit by digit.
        row.spin->setKeyboardTracking(false);
        row.spin->setMaximumWidth(150);
        m_grid->addWidget(row.name, i, 0);
        m_grid->addWidget(row.slider, i, 1);
        m_grid->addWidget(row.spin, i, 2);
        m_rows << row;
        showValue(i, p.value);
        connect(row.slider, &QSlider::valueChanged, this,
            [this, i](int position) { sliderMoved(i, position); });
        connect(row.spin, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            [this, i](double value) { spinChanged(i, value); });
    }
    m_grid->setRowStretch(list.size(), 1);
    m_empty->setVisible(list.isEmpty());
    m_sent->clear();
    m_sent->setStyleSheet(QString());
    setSendable(m_sendable, m_link->text());
    fitToRows();
}

void ParameterPanel::fitToRows()
{
    const QRect screen = parentWidget()->screen()->availableGeometry();
    const int others = sizeHint().height() - m_scroll->sizeHint().height();
    const int rows = m_rowsBox->sizeHint().height();
    resize(std::max(width(), 480), std::min(others + rows + 4, screen.height() * 9 / 10));
}

void ParameterPanel::showValue(int index, double value)
{
    const Row &row = m_rows.at(index);
    const TuneParameter &p = parameters().parameters.at(index);
    const QSignalBlocker blockSlider(row.slider);
    const QSignalBlocker blockSpin(row.spin);
    row.slider->setValue(p.positionOf(value));
    row.spin->setValue(value);
}

void ParameterPanel::sliderMoved(int index, int position)
{
    const TuneParameter &p = parameters().parameters.at(index);
    const double stored = m_sender->setValue(index, p.valueAt(position));
    const QSignalBlocker block(m_rows.at(index).spin);
    m_rows.at(index).spin->setValue(stored);
    valuesChanged();
}

void ParameterPanel::spinChanged(int index, double value)
{
    const double stored = m_sender->setValue(index, value);
    showValue(index, stored);
    valuesChanged();
}

void ParameterPanel::valuesChanged()
{
    m_valuesDirty = true;
    if (!m_saveTimer->isActive())
        m_saveTimer->start();
}

void ParameterPanel::showSent(int index, const QByteArray &frame)
{
    m_sent->setStyleSheet(QString());
    if (m_sentInBurst >= 0) {
        ++m_sentInBurst;
        m_sent->setText(tr("已发送 %1 个参数").arg(m_sentInBurst));
        return;
    }
    const TuneParameter &p = parameters().parameters.at(index);
    m_sent->setText(QStringLiteral("%1 = %2：%3")
                        .arg(p.name, valueText(p, p.value), TuneText::hexWords(frame)));
}

void ParameterPanel::showFailure(const QString &reason)
{
    m_sent->setStyleSheet(QLatin1String(kRedText));
    m_sent->setText(tr("未发送：%1").arg(reason));
}

void ParameterPanel::showBeside(QWidget *main)
{
    if (!m_placed) {
        m_placed = true;
        const QRect outer = main->frameGeometry();
        const QRect screen = main->screen()->availableGeometry();
        int x = outer.right() + 8;
        if (x + frameGeometry().width() > screen.right())
            x = std::max(screen.left(), screen.right() - frameGeometry().width());
        move(x, std::max(screen.top(), outer.top()));
    }
    show();
    raise();
    activateWindow();
}

void ParameterPanel::editDefinitions()
{
    auto *editor = new ParameterEditor(parameters(), this);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->setApply([this](const ParameterSet &set, QString *error) { return apply(set, error); });
    editor->open();
}

QString ParameterPanel::valueText(const TuneParameter &parameter, double value)
{
    return QString::number(value, 'f', decimalsFor(parameter));
}
