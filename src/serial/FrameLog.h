#pragma once

#include "FrameFormatter.h"
#include "FrameSplitter.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

// The terminal's framed receive mode without its widgets: received bytes are
// cut into frames (FrameSplitter) and each frame becomes one line
// (FrameFormatter) for the view, for the log file, or both; sent bytes
// become TX lines.
//
// The view and the file see the same lines, each with its own time base for
// "+N ms", except that a view line shows at most viewBytes bytes of its
// frame and then says how long the frame was: a text view lays out a long
// line on every insert, and one line per frame should stay one line. The
// file gets every byte, UTF-8, one line per frame ending in "\n".
//
// Times are milliseconds since 1970 from a clock that does not go backwards
// within a run (the link's read times).
class FrameLog {
    Q_DECLARE_TR_FUNCTIONS(FrameLog)
public:
    static constexpr int kViewBytes = 256;
    // What the terminal starts with: frames cut by 5 ms of silence, and,
    // when a header or length decides where a frame ends, an incomplete one
    // shown as it stands after half a second of silence. Less than that is
    // within the pauses of a busy system's pseudo-terminals and adapters,
    // which would cut frames that were whole.
    static FrameSplitter::Settings defaultSettings();

    FrameLog();

    // False (and nothing changes) for settings the splitter refuses.
    bool setSettings(const FrameSplitter::Settings &settings);
    const FrameSplitter::Settings &settings() const { return m_splitter.settings(); }
    void setFormat(const FrameFormatter::Options &options);
    const FrameFormatter::Options &format() const { return m_viewFormat.options(); }
    void setViewBytes(int bytes) { m_viewBytes = qMax(1, bytes); }

    // Which lines are made; with neither, received bytes are not looked at.
    void setOutputs(bool view, bool file);
    bool isActive() const { return m_view || m_file; }

    void received(const QByteArray &bytes, qint64 timeMs);
    void sent(const QByteArray &bytes, qint64 timeMs);
    // Nothing arrived until nowMs: a frame that silence ends is reported.
    void idle(qint64 nowMs);
    // The stream ended (the link closed): what is held is reported.
    void finish(qint64 nowMs);
    // A new stream: what is held goes unreported, "+N ms" starts afresh.
    void restart();

    // How long after the last read idle() has something to decide; -1 when
    // nothing is held or only more bytes can end it.
    int silenceMs() const;

    // Lines made since the last take, each ending in "\n".
    QString takeView();
    QByteArray takeFile();
    bool hasView() const { return !m_viewText.isEmpty(); }
    bool hasFile() const { return !m_fileText.isEmpty(); }

    quint64 frames() const { return m_splitter.frameCount(); }
    quint64 garbageBytes() const { return m_splitter.garbageBytes(); }
    void resetCounts() { m_splitter.resetCounts(); }

private:
    void drain();
    void add(
        const QByteArray &bytes, FrameFormatter::Direction direction, qint64 timeMs, bool garbage);

    FrameSplitter m_splitter;
    FrameFormatter m_viewFormat;
    FrameFormatter m_fileFormat;
    int m_viewBytes = kViewBytes;
    bool m_view = false;
    bool m_file = false;
    QString m_viewText;
    QString m_fileText;
};
