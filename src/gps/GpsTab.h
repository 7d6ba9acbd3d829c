#pragma once

#include "GpsParser.h"
#include "GpsReceiveView.h"
#include "ReceivedFile.h"
#include "ToolTab.h"

#include <QElapsedTimer>
#include <QHash>
#include <QQueue>
#include <QStringList>
#include <memory>

class MapPage;
class QLabel;
class QTimer;
class QWebEngineView;
class SerialPanel;
class myTcpServer;
namespace Ui {
class GpsTab;
}

// The GPS tab: sentences from a serial port or from one TCP client are shown
// in the receive view and parsed; the parser's steps update the labels, move
// the marker on the map page, answer the board's snapshot requests and save
// the files it sends.
//
// The steps run in order. A pause (KZPLO) or the wait for the map to draw
// (KZLOC, at most two seconds) holds back the steps after it on a timer, so
// the event loop is never entered again from inside a handler.
//
// The screen follows the data at its own pace: what the steps show (labels,
// receive view, the marker for the last fix) is gathered and shown at most
// every kScreenMs, so a receiver's cost does not grow with its sentences.
// The board's own requests (map calls, snapshots, files) are carried out at
// once. The map's web view, and with it the web engine, is made when the tab
// is first shown or a board asks for the map, not before.
class GpsTab : public ToolTab {
    Q_OBJECT
public:
    // How long a file transfer may go without a byte.
    static const int kFileSilenceMs = 10000;
    // How long a snapshot waits for the map to draw the moved marker.
    static const int kMapWaitMs = 2000;
    // ... and for the map page to load first, when it has just been made.
    static const int kMapStartMs = 20000;
    // The receive view keeps at most this many characters, whole paragraphs.
    static const int kViewCharacters = 30720;
    // The labels and the receive view are brought up to date at most this
    // often, the marker on the map at most every kMapMs.
    static const int kScreenMs = 250;
    static const int kMapMs = 1000;

    explicit GpsTab(QWidget *parent = nullptr);
    ~GpsTab() override;

    SerialPanel *panel() const { return m_panel; }
    myTcpServer *server() const { return gps_tcpServer; }
    // Null until the map is made, and when the web engine cannot start.
    MapPage *mapPage() const { return m_page; }
    QWebEngineView *mapView() const { return m_mapView; }
    const GpsParser &parser() const { return m_parser; }
    bool mapReady() const { return m_pageReady; }
    // The calls made into the map page, newest last (at most 200).
    const QStringList &scriptsRun() const { return m_scripts; }
    // Steps parsed but not yet carried out (held back by a pause or wait).
    int pendingSteps() const { return m_queue.size(); }
    quint64 repliesSent() const { return m_repliesSent; }

    bool gps_source_active() const;
    QByteArray gps_source_read();
    void gps_source_send(const QByteArray &bytes);

    // Parses a received chunk (after it has been shown).
    void gps_parse(const QByteArray &chunk);

    // The picture a board gets: the map's centre at the requested size.
    QImage gps_map_snapshot(const PictureSettings &picture);
    void gps_send_snapshot(const PictureSettings &picture);

public slots:
    void gps_updata_location();
    void onReadyRead_gps();
    void on_gps_tcp_server_link_clicked();
    void gps_tcp_server_ClientConnect(int clientID, QString IP, int Port);
    void gps_tcp_server_ClientDisConnect(int clientID, QString IP, int Port);
    void gps_tcp_server_readdata(int clientID, QString IP, int Port);
    void webView_gps_loadFinished(bool ok);

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_gps_com_currentIndexChanged(int index);
    void on_gps_cleanButton_clicked();

private:
    enum class Wait { None, Pause, Map };

    bool makeMap();
    void appendView(const GpsReceiveView::Paragraph &paragraph);
    void scheduleScreen();
    void showPending();
    void showPosition();
    void drawHiddenMap(bool draw);
    void notice(const QString &text);
    void enqueue(const GpsActions &actions);
    void runQueue();
    void apply(const GpsAction &action);
    void endWait();
    void onMarkerDrawn(int n);
    void runScript(const QString &script);
    void sourceClosed(const QString &reason);
    void serialOpenChanged(bool open);

    Ui::GpsTab *ui;
    SerialPanel *m_panel;
    myTcpServer *gps_tcpServer;
    int gps_tcpServer_clientID = 0;
    QString gps_tcpServer_clientIP;
    int gps_tcpServer_clientPort = 0;

    std::unique_ptr<GpsReceiveView> m_view;
    QTimer *m_screenTimer;
    QElapsedTimer m_screenClock; // since the last screen update
    QElapsedTimer m_mapClock; // since the marker last moved with the fixes
    QHash<QLabel *, QString> m_pendingLabels;
    QString m_pendingPosition; // the newest marker move not yet made

    bool m_mapMade = false;
    QString m_mapBlocker; // why there is no map
    QWebEngineView *m_mapView = nullptr;
    QWidget *m_mapHost = nullptr; // holds the map while it is drawn for a board, unseen
    MapPage *m_page = nullptr;
    bool m_pageReady = false;
    QStringList m_heldScripts; // made before the page had loaded
    QStringList m_scripts;
    int m_movesSent = 0; // calls that move the marker, since the page loaded
    int m_movesDrawn = 0;

    GpsParser m_parser;
    QQueue<GpsAction> m_queue;
    bool m_running = false;
    Wait m_wait = Wait::None;
    QTimer *m_waitTimer;
    QTimer *m_fileTimer;
    ReceivedFile m_file;
    bool m_fileFailed = false;
    quint64 m_repliesSent = 0;
    QHash<QString, QLabel *> m_labels;
};
