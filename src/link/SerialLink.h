#pragma once

#include "Link.h"

#include <QPointer>
#include <QSerialPort>

// A serial port as a link. The port belongs to someone else, usually a
// tab's SerialPanel, which opens and closes it as it always has: open()
// after the panel opened the port only starts reading; a close of the port,
// by the panel or anyone, makes the link Closed. Given a closed port (a
// test, a tool), open() opens it with its current settings, and then a
// device that goes away closes it and fails the link.
class SerialLink : public Link {
    Q_OBJECT
public:
    explicit SerialLink(QSerialPort *port, QObject *parent = nullptr);

    QSerialPort *port() const { return m_port; }

    QString displayName() const override;
    LinkProperties properties() const override;
    void open() override;
    void close() override;
    qint64 write(const QByteArray &bytes) override;
    qint64 bytesToWrite() const override;

private:
    void readAvailable();
    void onError(int error);
    void detach();

    QPointer<QSerialPort> m_port;
    bool m_ownsOpen = false; // the link opened the port, so it closes it
    bool m_removalQueued = false;
};
