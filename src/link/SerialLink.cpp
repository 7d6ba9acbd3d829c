#include "SerialLink.h"

#include <QSerialPort>
#include <QTimer>

SerialLink::SerialLink(QSerialPort *port, QObject *parent)
    : Link(Kind::Serial, parent), m_port(port)
{
    if (!m_port)
        return;
    connect(m_port, &QSerialPort::readyRead, this, [this] {
        if (state() == State::Open)
            readAvailable();
    });
    connect(m_port, &QSerialPort::aboutToClose, this, [this] {
        if (state() == State::Open) {
            readAvailable(); // what came before the close is shown first
            detach();
        }
    });
    connect(m_port, &QSerialPort::errorOccurred, this,
        [this](QSerialPort::SerialPortError e) { onError(int(e)); });
}

QString SerialLink::displayName() const
{
    if (!m_port)
        return QString();
    return QStringLiteral("%1 %2").arg(m_port->portName()).arg(m_port->baudRate());
}

LinkProperties SerialLink::properties() const
{
    LinkProperties p {
        {QStringLiteral("kind"), kindKey(kind())}, {QStringLiteral("name"), displayName()}};
    if (!m_port)
        return p;
    const char *parity = "none";
    switch (m_port->parity()) {
    case QSerialPort::EvenParity:
        parity = "even";
        break;
    case QSerialPort::OddParity:
        parity = "odd";
        break;
    case QSerialPort::SpaceParity:
        parity = "space";
        break;
    case QSerialPort::MarkParity:
        parity = "mark";
        break;
    default:
        break;
    }
    p.append({QStringLiteral("port"), m_port->portName()});
    p.append({QStringLiteral("baud"), QString::number(m_port->baudRate())});
    p.append({QStringLiteral("data_bits"), QString::number(int(m_port->dataBits()))});
    p.append({QStringLiteral("parity"), QLatin1String(parity)});
    p.append({QStringLiteral("stop_bits"),
        m_port->stopBits() == QSerialPort::TwoStop ? QStringLiteral("2") : QStringLiteral("1")});
    return p;
}

void SerialLink::open()
{
    if (!m_port || state() == State::Open)
        return;
    m_ownsOpen = false;
    m_removalQueued = false;
    if (!m_port->isOpen()) {
        setState(State::Opening);
        if (!m_port->open(QIODevice::ReadWrite)) {
            setState(State::Failed, m_port->errorString());
            return;
        }
        m_ownsOpen = true;
    }
    setState(State::Open);
    // Bytes that were there before the link looked.
    QTimer::singleShot(0, this, [this] {
        if (state() == State::Open)
            readAvailable();
    });
}

void SerialLink::close()
{
    if (state() == State::Open && m_ownsOpen && m_port)
        m_port->close(); // aboutToClose() detaches
    detach();
}

void SerialLink::detach()
{
    m_ownsOpen = false;
    setState(State::Closed);
}

qint64 SerialLink::write(const QByteArray &bytes)
{
    if (state() != State::Open || !m_port || !m_port->isOpen())
        return refuseWrite(tr("串口未打开"));
    const qint64 n = m_port->write(bytes);
    if (n < 0)
        return refuseWrite(m_port->errorString());
    return acceptWrite(n);
}

qint64 SerialLink::bytesToWrite() const
{
    return m_port && m_port->isOpen() ? m_port->bytesToWrite() : 0;
}

void SerialLink::readAvailable()
{
    while (m_port && m_port->isOpen()) {
        const qint64 n = qMin<qint64>(m_port->bytesAvailable(), kMaxRead);
        if (n <= 0)
            return;
        deliver(m_port->read(n));
        if (state() != State::Open)
            return; // a handler closed the link
    }
}

// A device that went away floods read errors while the port claims to be
// open. With a panel, the panel closes it; a port the link opened itself is
// closed here, once, after the current event.
void SerialLink::onError(int error)
{
    if (error != QSerialPort::ReadError && error != QSerialPort::ResourceError)
        return;
    if (state() != State::Open || !m_ownsOpen || m_removalQueued)
        return;
    m_removalQueued = true;
    const QString reason = m_port->errorString();
    QTimer::singleShot(0, this, [this, reason] {
        if (state() != State::Open || !m_ownsOpen)
            return;
        m_ownsOpen = false;
        setState(State::Failed, reason); // before the close, so it does not read Closed
        if (m_port)
            m_port->close();
    });
}
