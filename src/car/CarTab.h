#pragma once

#include "CcdLine.h"
#include "FrameRecogniser.h"
#include "ImageFiles.h"
#include "LinkProperties.h"
#include "ToolTab.h"

#include <QByteArray>
#include <QPointer>

class CarScope;
class QImage;
class QLabel;
class ViewPacer;
class QTimer;
class ScopeExport;
class QSlider;
class Link;
class LinkPanel;
class ParameterPanel;
class ReplayLink;
class SerialPanel;
namespace Ui {
class CarTab;
}

// The smart-car tab: a board streams framed camera images, linear-CCD lines
// and oscilloscope samples over its link (the serial port, TCP, UDP, or a
// recording played back), and the three pages show them. The frame lengths
// and the views' settings are taken from the controls when the link opens
// and stay fixed while it is open; the controls that feed them are disabled
// meanwhile. A replay takes the frame settings its recording was made with.
class CarTab : public ToolTab {
    Q_OBJECT
public:
    explicit CarTab(QWidget *parent = nullptr);
    ~CarTab() override;

    SerialPanel *panel() const { return m_panel; }
    LinkPanel *links() const { return m_links; }
    const FrameRecogniser &frames() const { return m_frames; }
    const CarScope *scope() const { return m_scope; }
    // "参数调节": the board's parameters, sent over the tab's link.
    ParameterPanel *parameters() const { return m_params; }

    // Frames handled since start-up, the images shown (the newest one each
    // time, at most about 30 a second) and the time spent showing them.
    struct Counters {
        quint64 imageFrames = 0;
        quint64 ccdFrames = 0;
        quint64 sampleFrames = 0;
        quint64 imagesShown = 0;
        qint64 imageNs = 0;
    };
    const Counters &counters() const { return m_counters; }

    // True when the camera and CCD views show the newest frames; false for
    // at most an interval after frames came faster than they are drawn.
    bool viewsCurrent() const;

    void readLinkChoice(const QSettings &settings) override;
    void writeLinkChoice(QSettings &settings) const override;
    // The parameter panel's file: "soft_cfg.params.txt" beside "soft_cfg.bin".
    void useFilesBeside(const QString &settingsFile) override;

    // Hands bytes from the link to the frame recogniser and every complete
    // frame to its view.
    void receive(const QByteArray &bytes);

    // A CSV export still writing its file.
    bool isExporting() const;
    // The interval at which the frame and garbage counts are shown.
    static constexpr int StatsIntervalMs = 500;
    // Room left under the camera and CCD columns and the plot when their
    // page is too short for their drawn height.
    static constexpr int PageBottomGap = 4;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    // Draws what the reads so far brought: the oscilloscope follows at its
    // own pace.
    void car_read();
    // Enables the settings only while the link is closed and shows the
    // channel rows and second-CCD widgets that the settings ask for.
    void car_set_controls(bool open);

private slots:
    void on_car_imgBox_currentIndexChanged(int index);
    void on_car_thr_val_valueChanged(int value);
    void on_car_ccd_val1_valueChanged(int value);
    void on_car_ccd_val2_valueChanged(int value);
    void on_car_ccd_gray_toggled(bool checked);
    void on_car_ccd_img_sel_currentIndexChanged(int index);
    void on_car_wave1_chk_stateChanged(int state);
    void on_car_wave2_chk_stateChanged(int state);
    void on_car_wave3_chk_stateChanged(int state);
    void on_car_wave4_chk_stateChanged(int state);
    void on_car_wave5_chk_stateChanged(int state);
    void on_car_wave6_chk_stateChanged(int state);
    void on_car_wave7_chk_stateChanged(int state);
    void on_car_wave8_chk_stateChanged(int state);
    void on_car_ware_clear_clicked();
    void on_car_ware_type_currentIndexChanged(int index);
    void on_car_y_zoomin_clicked();
    void on_car_y_zoomout_clicked();
    void on_car_y_tozero_clicked();
    void on_car_x_zoomin_clicked();
    void on_car_x_zoomout_clicked();
    void on_car_scope_pause_toggled(bool paused);
    void on_car_y_auto_clicked();
    void on_car_scope_png_clicked();
    void on_car_ccd_save_clicked();
    void on_car_img_save_checkBox_toggled(bool checked);
    void on_car_img_save_dir_clicked();

private:
    void fitToPages();
    // Values taken from the controls when the port opens.
    struct LinkSettings {
        int waveType = 0;
        int waveNum = 8;
        int imgW = 0, imgH = 0;
        int imgViewW = 0, imgViewH = 0;
        int imgMode = 0;
        int ccdNum = 1;
        int ccdLine = 0;
        int ccdViewW = 0, ccdViewH = 0;
        int trackViewW = 0, trackViewH = 0;
        int trackIndex = 0;
    };

    void portOpened();
    void portClosed();
    // One read from the link: a pause of more than a second inside a frame
    // ends that frame.
    void linkReceived(const QByteArray &bytes);
    // A replay moved to another time: a frame begun before is not finished.
    void resynchronise();
    // Parameters go to the board only over a live link with someone at its
    // far end.
    void showParameterLink();
    // The frame settings for a recording's header, and back from one.
    LinkProperties frameProperties() const;
    void applyFrameProperties(const LinkProperties &properties);
    // "单帧": the paused replay up to the next complete frame.
    bool stepFrame(ReplayLink *replay);
    void handleImage(const char *payload);
    void showImage();
    void showGray(const uchar *original, const uchar *processed);
    // Takes a new CCD frame, or draws the plots again from the last lines
    // when payload is null.
    void handleCcd(const char *payload);
    void showCcd();
    void drawCcd(int i);
    void redrawCcdIfClosed();
    void channelChecked(int channel, int state);
    // Scope and image tools (CarTabTools.cpp).
    void setupTools();
    void showStats();
    void updateChannelNames();
    void exportCsv(bool viewOnly);
    QString askSavePath(const QString &caption, const QString &filter, const QString &suffix);
    bool startSavingFrames();
    // Every camera frame received, decoded at its own size: the shown
    // picture only scales it, and a PNG of that size takes a fraction of
    // the time. Frames the view leaves out at its pace are saved too.
    void saveFrame(const uchar *payload);

    Ui::CarTab *ui;
    SerialPanel *m_panel;
    LinkPanel *m_links = nullptr;
    ParameterPanel *m_params = nullptr;
    QPointer<Link> m_paramLink; // whose state the parameter window follows
    CarScope *m_scope = nullptr;
    FrameRecogniser m_frames;
    LinkSettings m_link;
    QByteArray m_imgBuf; // decoding work space, only while the port is open
    QByteArray m_imgFrame; // the newest image payload, waiting to be shown
    ViewPacer *m_imagePacer = nullptr;
    ViewPacer *m_ccdPacer = nullptr;
    bool m_trackDirty = false;
    QByteArray m_ccdBuf; // last lines, then their difference lines
    QByteArray m_trackImg; // the trajectory rows, oldest first
    CcdTrack m_track;
    bool m_ccdHaveData = false;
    quint64 m_lastReadUs = 0; // when the link last brought bytes; 0: never
    Counters m_counters;
    QTimer *m_statsTimer = nullptr;
    quint64 m_shownSkipped = 0;
    ScopeExport *m_export = nullptr;
    QString m_lastDir; // where the last file was saved
    NumberedPngFolder m_frameFolder;
    bool m_savingFrames = false;
    QByteArray m_saveBuf; // a frame decoded for saving
};
