#include "SerialPanel.h"

#include "Dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QSerialPort>

SerialPanel::SerialPanel(const SerialPanelWidgets &widgets, Kind kind, QWidget *dialogParent)
    : QObject(dialogParent)
    , m_w(widgets)
    , m_kind(kind)
    , m_dialogParent(dialogParent)
    , m_port(new QSerialPort(this))
{
    fillPortList(PortEnumerator::availablePorts());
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
        for (const PortInfo &p : ports)
            box->addItem(p.name, p.friendlyName);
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
    if (listChanged)
        fillPortList(ports);

    if (m_port->isOpen() && !ports.contains(PortInfo {m_openName, {}}))
        portRemoved();

    if (m_kind != Kind::Terminal || m_port->isOpen() || !m_portLost || m_lastPort.isEmpty()
        || !checked(m_w.relinkCheck))
        return;
    const int idx = m_w.portBox->findText(m_lastPort, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (idx < 0)
        return;
    m_w.portBox->setCurrentIndex(idx);
    openPort();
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
