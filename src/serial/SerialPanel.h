#pragma once

#include "PortEnumerator.h"
#include "PortSettings.h"

#include <QObject>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QPushButton;
class QSerialPort;
class QWidget;

// The widgets of one tab's port panel, as that tab's form lays them out.
struct SerialPanelWidgets {
    QComboBox *portBox = nullptr;
    QComboBox *baudRateBox = nullptr;
    QComboBox *dataBitsBox = nullptr;
    QComboBox *parityBox = nullptr;
    QComboBox *stopBitsBox = nullptr;
    QPushButton *openCloseButton = nullptr;
    QCheckBox *noErrorCheck = nullptr; // "断开不提示出错"; terminal and car only
    QCheckBox *relinkCheck = nullptr; // "出错重连"; terminal and car only
};

// The port panel the four serial tabs share: fills the boxes, opens and
// closes the port with the chosen parameters, notices the port's removal and
// re-opens a lost port when it comes back.
//
// A lost USB adapter is re-opened by what it is, not by its name: the
// system may give it another name when it is plugged back in, and another
// adapter may get the old one (see PortMatch). Ports without a USB identity
// are re-opened by name.
//
// The tab owns the panel and reads the port when readyRead() says bytes
// came in: nothing runs while the port is closed or silent. It hears about
// the open state through openStateChanged(), and about a successful open or
// a close through opened() and closed().
class SerialPanel : public QObject {
    Q_OBJECT
public:
    enum class Kind {
        // Terminal and car: two check boxes, silent failures when asked to,
        // automatic re-open of a lost port.
        Terminal,
        // GSM and GPS: every failure and removal is reported, no re-open.
        Modem,
    };

    SerialPanel(const SerialPanelWidgets &widgets, Kind kind, QWidget *dialogParent);
    ~SerialPanel() override;

    QSerialPort *port() const { return m_port; }
    // What the port opens with; the boxes show it.
    const PortSettings &settings() const { return m_settings; }
    bool isOpen() const;
    const QString &lastPort() const { return m_lastPort; }
    // The identity of the port last opened; not a USB one for a port the
    // system describes no further.
    const PortIdentity &lastIdentity() const { return m_lastIdentity; }
    bool portLost() const { return m_portLost; }
    const SerialPanelWidgets &widgets() const { return m_w; }

    // The one-second scan: refills the port box when the list changed, treats
    // the vanishing of the open port as its removal, and re-opens a lost port
    // that is listed again.
    void scan(const QList<PortInfo> &ports, bool listChanged);

    // Refills the port box, keeping the current port when it is still listed.
    void fillPortList(const QList<PortInfo> &ports);

    // The line a receive view shows for reconnected().
    static QString reconnectedText(const QString &name);

public slots:
    void onOpenCloseButtonClicked();
    void onPortNameChanged();
    void onBaudRateChanged(int idx);
    // A rate typed into the terminal or car box.
    void onBaudRateTyped();
    void onDataBitsChanged(int idx);
    void onParityChanged(int idx);
    void onStopBitsChanged(int idx);
    // The open port went away (its own error, or it left the port list).
    void portRemoved();

signals:
    void openStateChanged(bool open);
    void opened();
    void closed();
    // New bytes wait in port(); also once right after opened(), for bytes
    // that were already there.
    void readyRead();
    // A lost port was opened again by the automatic re-open, under this
    // name (which may differ from the one it had).
    void reconnected(const QString &name);
    // A port that looks like the lost one is not opened, and why; said once
    // per port and identity while the port stays lost.
    void reconnectRefused(const QString &text);

private:
    void fillParams();
    void setOpenState(bool open);
    void openPort();
    void closePort();
    void onPortError(int error);
    bool checked(QCheckBox *box) const;
    void tellUser(const QString &text);
    void reopenLost();

    SerialPanelWidgets m_w;
    Kind m_kind;
    QPointer<QWidget> m_dialogParent;
    QSerialPort *m_port;
    PortSettings m_settings;
    QList<PortInfo> m_ports; // as last scanned
    QString m_lastPort;
    PortIdentity m_lastIdentity;
    bool m_lastSerialShared = false;
    bool m_reopening = false;
    // Ports already refused while the port is lost: name and identity.
    QList<PortInfo> m_refused;
    QString m_openName;
    bool m_portLost = false;
    bool m_removalQueued = false;
};
