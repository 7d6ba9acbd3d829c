#pragma once

#include "ByteWriter.h"
#include "ParameterSet.h"
#include "SendPacer.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// The parameter panel without its widgets: the definitions and current
// values, and the frames that carry a changed value to the board.
//
// A change goes out at once when the parameter's last frame went at least
// kMinIntervalMs ago, else as soon as that much time has passed, with the
// value it has then: a slider dragged across its range sends at most one
// frame per parameter per 50 ms, and the last value always arrives. A value
// whose frame equals the last one sent is not sent again (sendAll() does).
class ParameterSender : public QObject {
    Q_OBJECT
public:
    static constexpr int kMinIntervalMs = 50;

    explicit ParameterSender(QObject *parent = nullptr);
    ~ParameterSender() override;

    void setWriter(ByteWriter writer) { m_writer = std::move(writer); }

    // New definitions and values (read from the file, or edited): nothing is
    // sent, nothing held stays held, and the next change of each parameter
    // goes out at once. The caller checks the set's problem() first.
    void setParameters(const ParameterSet &set);
    const ParameterSet &parameters() const { return m_set; }

    // A new value from the slider or the spin box: stored as the wire
    // carries it (clamped, rounded) and sent now or later as above. Returns
    // the stored value, for the widgets to show.
    double setValue(int index, double value);
    // Every parameter's current value, now, in order.
    void sendAll();
    // The frame of a parameter's current value.
    QByteArray frameOf(int index) const;

signals:
    void sent(int index, const QByteArray &frame);
    void writeFailed(const QString &reason);

private:
    void write(int index);
    void arm();
    void onTimer();
    qint64 now() const { return m_clock.elapsed(); }

    ByteWriter m_writer;
    ParameterSet m_set;
    QVector<QByteArray> m_lastSent; // per parameter; empty: nothing yet
    SendPacer m_pacer {kMinIntervalMs};
    QTimer m_timer;
    QElapsedTimer m_clock;
};
