#pragma once

// A terminal tab whose port is one end of a socat pair; the test holds the
// other end (the far end) and sees exactly what the tab put on the wire.
#include "PtyPair.h"
#include "ReceiveView.h"
#include "SerialPanel.h"
#include "TerminalTab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSerialPort>
#include <QThread>
#include <memory>

class TerminalRig {
public:
    PtyPair cable;
    std::unique_ptr<TerminalTab> tab;
    std::unique_ptr<QSerialPort> peer;

    // Once per test program, before the first tab.
    bool startCable()
    {
        if (!cable.start())
            return false;
        qputenv("MARLUNE_EXTRA_PORTS", cable.endA().toUtf8());
        return true;
    }

    // A fresh tab with its port open, and the far end open and empty.
    bool openTab()
    {
        tab.reset();
        peer.reset();
        tab = std::make_unique<TerminalTab>();
        tab->resize(834, 590);
        tab->show();
        peer = std::make_unique<QSerialPort>(cable.endB());
        if (!peer->open(QIODevice::ReadWrite))
            return false;
        peer->clear();
        QComboBox *box = w<QComboBox>("uart_portBox");
        box->setCurrentIndex(box->findText(cable.endA()));
        w<QPushButton>("uart_OpenCloseButton")->click();
        return tab->panel()->isOpen();
    }
    void close()
    {
        tab.reset();
        peer.reset();
    }

    template <typename T> T *w(const char *name) const
    {
        T *widget = tab->findChild<T *>(QLatin1String(name));
        if (!widget)
            qFatal("no widget %s", name);
        return widget;
    }
    QPushButton *button(const char *name) const { return w<QPushButton>(name); }
    QCheckBox *check(const char *name) const { return w<QCheckBox>(name); }
    // Picks the item whose data is value.
    void choose(const char *box, int value) const
    {
        QComboBox *b = w<QComboBox>(box);
        b->setCurrentIndex(b->findData(value));
    }

    // What reaches the far end until nothing more comes for quietMs.
    QByteArray peerDrain(int quietMs = 150)
    {
        QByteArray got;
        QElapsedTimer quiet;
        quiet.start();
        while (quiet.elapsed() < quietMs) {
            QCoreApplication::processEvents();
            peer->waitForReadyRead(5);
            const QByteArray b = peer->readAll();
            if (!b.isEmpty()) {
                got += b;
                quiet.restart();
            }
        }
        return got;
    }
    // What reaches the far end until it holds at least n bytes (or ms pass).
    QByteArray peerReads(int n, int ms = 3000)
    {
        QByteArray got;
        QElapsedTimer t;
        t.start();
        while (got.size() < n && t.elapsed() < ms) {
            QCoreApplication::processEvents();
            peer->waitForReadyRead(5);
            got += peer->readAll();
        }
        return got;
    }
    void peerWrite(const QByteArray &bytes)
    {
        peer->write(bytes);
        // flush() writes what the pty takes at once; waiting for a
        // bytesWritten() after that would only wait out the timeout.
        peer->flush();
        while (peer->bytesToWrite() > 0 && peer->waitForBytesWritten(1000)) { }
    }
    // Runs the event loop until the tab counted n received bytes.
    bool waitForRx(qint64 n, int ms = 5000)
    {
        QElapsedTimer t;
        t.start();
        while (tab->rxCount() < n && t.elapsed() < ms) {
            QCoreApplication::processEvents();
            QThread::msleep(1);
        }
        return tab->rxCount() >= n;
    }
    static void run(int ms)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            QCoreApplication::processEvents();
            QThread::msleep(1);
        }
    }

    // The receive view's text now.
    QString shown() const
    {
        tab->receiveView()->flush();
        return w<QPlainTextEdit>("uart_recvEdit")->toPlainText();
    }
    QStringList shownLines() const
    {
        QStringList lines = shown().split(QLatin1Char('\n'));
        while (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
};
