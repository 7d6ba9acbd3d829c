#pragma once

#include "Link.h"

#include <QString>

class QObject;
class QSerialPort;
class QSettings;

// A tab's choice of link and the settings of each kind, kept in a small INI
// file beside the settings record (which keeps its fixed format). Reading
// never fails: a missing, damaged or out-of-range value gives the default
// the tab passes in, one value at a time.
struct LinkChoice {
    Link::Kind kind = Link::Kind::Serial; // a replay is never remembered
    QString clientHost = QStringLiteral("192.168.4.1");
    quint16 clientPort = 8080;
    quint16 serverPort = 6000;
    quint16 udpPort = 6000;

    // Under the group of the tab ("car", "terminal", "gps").
    static LinkChoice read(const QSettings &settings, const QString &group);
    static LinkChoice read(
        const QSettings &settings, const QString &group, const LinkChoice &defaults);
    void write(QSettings &settings, const QString &group) const;

    // A closed link of the chosen kind with these settings; a serial link
    // reads the tab's port (which its panel opens and closes).
    Link *createLink(QSerialPort *port, QObject *parent = nullptr) const;

    // The INI file beside a settings file: "soft_cfg.bin" -> "soft_cfg.links.ini".
    static QString fileBeside(const QString &settingsFile);

    // A host name or address as typed: letters, digits, '.', '-', ':' and
    // '_', at most 253 characters.
    static bool isValidHost(const QString &host);

    bool operator==(const LinkChoice &o) const
    {
        return kind == o.kind && clientHost == o.clientHost && clientPort == o.clientPort
            && serverPort == o.serverPort && udpPort == o.udpPort;
    }
};
