#pragma once

#include "SampleStore.h"
#include "ScopeCsv.h"

#include <QElapsedTimer>
#include <QObject>

class QTimer;

class QwtPlot;
class QwtPlotCurve;
class QwtPlotPicker;

// The virtual oscilloscope: the sample store and the Qwt plot that draws it.
//
// Every sample frame is stored at once, but the curves are refreshed and
// the plot repainted at most once per call of flush() and never faster
// than the screen needs, and each curve gets only the stored samples inside
// the visible x range (raw pointers into the store, no copies), so a
// repaint costs the same whatever the length of the history.
class CarScope : public QObject {
    Q_OBJECT
public:
    // Allocates the store (2^storeBits samples per channel window); without
    // memory, says so over the plot's window and leaves the plot bare.
    explicit CarScope(QwtPlot *plot, QObject *parent = nullptr, int storeBits = 20);
    ~CarScope() override;

    bool isValid() const { return m_store.isValid(); }
    const SampleStore &store() const { return m_store; }
    QwtPlotCurve *curve(int channel) const { return m_curves[channel]; }
    quint64 replots() const { return m_replots; }

    // Settings fixed when the port opens. Curves of channels past the count
    // keep what they show.
    void setFrameFormat(int sampleType, int channelCount);
    int channelCount() const { return m_channelCount; }

    // Stores one sample per channel from a frame's payload.
    void handleFrame(const char *payload);

    // Draws what arrived since the last repaint. When the last repaint is
    // too recent and `force` is false, a timer draws it once the screen can
    // show it; a plot that is not on screen (hidden page, minimised window)
    // is drawn when it shows again. With autoTrack the x range follows the
    // newest sample.
    void flush(bool autoTrack, bool force = false);

    // The first `count` curves show their stored samples (none when hidden),
    // and the plot is repainted.
    void refreshCurves(int count);

    void setChannelVisible(int channel, bool visible);
    bool isChannelVisible(int channel) const { return m_visible[channel]; }
    void clear();

    void setYRange(double lower, double upper);
    void zoomY(double factor);
    void yToZero();
    void zoomX(double factor);

    // Shortest interval between two repaints: about 30 pictures a second,
    // as smooth as a moving trace needs, at half the cost of the screen's
    // full refresh rate.
    static constexpr int MinReplotIntervalMs = 32;

    // ---- Tools for looking at the data (CarScopeTools.cpp)

    // Paused, the view keeps its x range and shows no sample newer than the
    // newest one at pausing, while the store goes on filling; panning and
    // zooming still work. Resuming jumps to the newest sample.
    void setPaused(bool paused);
    bool isPaused() const { return m_paused; }

    // A channel within the frame's count and not hidden.
    bool isChannelShown(int channel) const;

    // Store positions [first, first + count) of the samples the view shows.
    struct Span {
        quint64 first = 0;
        quint64 count = 0;
    };
    Span viewSpan() const;

    // Both y axes fitted to the shown channels' samples in the view.
    void fitYToView();

    // A run begins (the port opened). Once its first samples are in, a y
    // range still at the start-up 0 to 1000 that leaves some of them
    // off-screen is fitted to them, once; a board whose values lie inside it,
    // or a range the user has set, stays as it is.
    void startRun();
    static constexpr double InitialYLower = 0;
    static constexpr double InitialYUpper = 1000;
    static constexpr quint64 FitAfterSamples = 100;
    static constexpr int FitAfterMs = 1000;

    // Names of the channels as the tab shows them, for the readout and the
    // export headers.
    void setChannelNames(const QStringList &names);
    // The sample number nearest to x and the values of the shown channels,
    // one "name: value" line each; empty where no sample is shown.
    QStringList readoutAt(double x) const;
    QwtPlotPicker *picker() const { return m_picker; }

    // A copy of the shown channels, of the view or of the whole store.
    ScopeTable table(bool viewOnly) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool onScreen() const;
    void setupPlot();
    void trackNewest();
    void updateCurveData(int count);
    void keepShownData(int channel);
    void replot();
    void setupTools();
    void followStoreWhilePaused();
    // Lowest and highest shown sample in the view; false when none is shown.
    bool shownExtremes(double *lower, double *upper) const;
    void fitFirstSamples();

    QwtPlot *m_plot;
    SampleStore m_store;
    QwtPlotCurve *m_curves[SampleStore::Channels] = {};
    bool m_visible[SampleStore::Channels];
    int m_sampleType = 0;
    int m_channelCount = SampleStore::Channels;
    bool m_dirty = false;
    bool m_autoTrack = true;
    bool m_paintPending = false; // a repaint held back while off screen
    // The samples handed to the curves (by x), and those of the last repaint.
    struct ShownRange {
        double firstX = 0;
        double lastX = -1;
        int count = 0;
        bool operator==(const ShownRange &o) const
        {
            return firstX == o.firstX && lastX == o.lastX && count == o.count;
        }
    };
    ShownRange m_shown;
    ShownRange m_painted {0, -2, -1}; // matches nothing: the first flush paints
    QTimer *m_flushTimer = nullptr;
    QElapsedTimer m_sinceReplot;
    quint64 m_replots = 0;
    bool m_paused = false;
    double m_pausedLast = -1; // the newest sample number the paused view shows
    bool m_fitPending = false;
    quint64 m_runSamples = 0;
    QElapsedTimer m_runStart; // from the run's first sample
    QStringList m_names;
    QwtPlotPicker *m_picker = nullptr;
};
