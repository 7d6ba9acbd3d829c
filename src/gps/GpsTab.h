#pragma once

#include "FixAssembler.h"
#include "GpsParser.h"
#include "GpsReceiveView.h"
#include "Link.h"
#include "NmeaSentence.h"
#include "ReceivedFile.h"
#include "SkyModel.h"
#include "ToolTab.h"
#include "Track.h"

#include <QElapsedTimer>
#include <QHash>
#include <QQueue>
#include <QStringList>
#include <memory>

class GpsSource;
class MapPage;
class QLabel;
class QTimer;
class QWebEngineView;
class SatellitePage;
class SerialPanel;
namespace Ui {
class GpsTab;
}

// The GPS tab: sentences from the chosen source (the serial port, a TCP
// server for one board, a TCP client, UDP or a recording) are shown in the
// receive view and parsed; the parser's steps update the labels, move the
// marker on the map page, answer the board's snapshot requests (over the
// same source) and save the files it sends. The same sentences feed the
// satellites (sky view, signal bars, counts, DOPs) and the track on the map.
//
// The source's buffered bytes go whenever the source closes or its far end
// changes (a board connects or leaves, the client reconnects, datagrams
// come from another sender, a replay jumps), the same rule for every kind.
//
// The steps run in order. A pause (KZPLO) or the wait for the map to draw
// (KZLOC, at most two seconds) holds back the steps after it on a timer, so
// the event loop is never entered again from inside a handler.
//
// The screen follows the data at its own pace: what the steps show (labels,
// receive view, satellites, the marker and the track) is gathered and shown
// at most every kScreenMs, the map at most every kMapMs, and only what can
// be seen. The board's own requests (map calls, snapshots, files) are
// carried out at once. The map's web view, and with it the web engine, is
// made when the map is first shown or a board asks for it, not before.
class GpsTab : public ToolTab {
    Q_OBJECT
public:
    // How long a file transfer may go without a byte.
    static const int kFileSilenceMs = 10000;
    // How long a snapshot waits for the map to draw the moved marker; the
    // picture is taken as soon as the page says it has.
    static const int kMapWaitMs = 2000;
    // ... and for the map page to load and draw first, when it has just
    // been made or was not drawn while unseen.
    static const int kMapStartMs = 20000;
    // The receive view keeps at most this many characters, whole paragraphs.
    static const int kViewCharacters = 30720;
    // The labels and the receive view are brought up to date at most this
    // often, the marker and the track on the map at most every kMapMs.
    static const int kScreenMs = 250;
    static const int kMapMs = 1000;

    // What the area under the receive view shows.
    enum class View { Map, Sky, Signal };

    explicit GpsTab(QWidget *parent = nullptr);
    ~GpsTab() override;

    SerialPanel *panel() const { return m_panel; }
    GpsSource *source() const { return m_source; }
    // Null until the map is made, and when the web engine cannot start.
    MapPage *mapPage() const { return m_page; }
    QWebEngineView *mapView() const { return m_mapView; }
    SatellitePage *satellitePage() const { return m_satellites; }
    const GpsParser &parser() const { return m_parser; }
    const SkyModel &sky() const { return m_sky; }
    const Track &track() const { return m_track; }
    bool mapReady() const { return m_pageReady; }
    // The calls made into the map page for the fixes and the board, newest
    // last (at most 200); the track's are counted apart.
    const QStringList &scriptsRun() const { return m_scripts; }
    quint64 trackCalls() const { return m_trackCalls; }
    // Steps parsed but not yet carried out (held back by a pause or wait).
    int pendingSteps() const { return m_queue.size(); }
    quint64 repliesSent() const { return m_repliesSent; }

    View view() const { return m_shown; }
    void setView(View view);

    bool gps_source_active() const;
    void gps_source_send(const QByteArray &bytes);

    // Parses a received chunk (after it has been shown).
    void gps_parse(const QByteArray &chunk);

    // The picture a board gets: the map's centre at the requested size.
    QImage gps_map_snapshot(const PictureSettings &picture);
    void gps_send_snapshot(const PictureSettings &picture);

    // The track as GPX 1.1; false with a message to the user when it
    // cannot be written.
    bool exportTrack(const QString &path);

    void readLinkChoice(const QSettings &settings) override;
    void writeLinkChoice(QSettings &settings) const override;

public slots:
    void gps_updata_location();
    void on_gps_tcp_server_link_clicked();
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
    void showTrack();
    void showSatellites();
    void drawHiddenMap(bool draw);
    void notice(const QString &text);
    void enqueue(const GpsActions &actions);
    void runQueue();
    void apply(const GpsAction &action);
    void endWait();
    void onMarkerDrawn(int n);
    void runScript(const QString &script);
    void runTrackScript(const QString &script);

    // Sources.
    Link::Kind chosenKind() const;
    void takeChoiceFromWidgets();
    void showChoice();
    void showSourceState();
    void sourceReceived(const QByteArray &bytes);
    void sourceStarted();
    void sourceEnded();
    void peerChanged(const QString &previous, const QString &current, const QString &reason);
    void dropUnfinished(const QString &reason);
    void openNetwork();
    void replayClicked();
    void replayEnded(const QString &problem);
    void recordClicked();
    void showRecording();
    void showReplay();

    // Satellites and track.
    void takeSentences();
    bool trackPending() const;
    void addTrackPoint(const TrackPoint &point);
    void clearTrack();
    void exportClicked();
    void expireSatellites();

    Ui::GpsTab *ui;
    SerialPanel *m_panel;
    GpsSource *m_source;
    Link::Kind m_runKind = Link::Kind::Serial; // of the current or last run
    QString m_lastDir; // of the last recording, replay or export
    bool m_replayEnded = false;
    bool m_problemTold = false;
    QTimer *m_sourceTimer; // the replay's position and the recording's size

    std::unique_ptr<GpsReceiveView> m_view;
    QTimer *m_screenTimer;
    QElapsedTimer m_screenClock; // since the last screen update
    QElapsedTimer m_mapClock; // since the map last followed the fixes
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

    View m_shown = View::Map;
    SatellitePage *m_satellites;
    QTimer *m_expireTimer;

    SkyModel m_sky;
    FixAssembler m_fixes;
    Track m_track;
    // What of the track the map page holds: the count of points appended
    // when it was last sent, and whether it must be sent whole.
    quint64 m_trackSent = 0;
    bool m_trackWhole = true;
    quint64 m_trackCalls = 0;
    QVector<NmeaSentence> m_sentences; // checked ones of a read; reused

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
