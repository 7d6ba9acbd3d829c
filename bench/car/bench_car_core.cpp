// Throughput of the smart-car cores alone: the frame recogniser on its own,
// and recogniser + sample decoding + sliding store, fed in 4 KiB reads.
#include "CarPatterns.h"
#include "FrameRecogniser.h"
#include "SampleStore.h"
#include "ScopeSamples.h"

#include <QElapsedTimer>
#include <QTextStream>

namespace {
struct Result {
    double seconds = 1e9;
    quint64 frames = 0;
};

QByteArray stream(const CarPatternSettings &s, int bytes)
{
    const CarPatterns patterns(s);
    QByteArray cycle;
    for (quint64 i = 0; i < 4096; ++i)
        cycle += patterns.frame(i);
    QByteArray out;
    out.reserve(bytes + cycle.size());
    while (out.size() < bytes)
        out += cycle;
    return out;
}

Result measure(const QByteArray &data, int type, int channels, SampleStore *store)
{
    FrameRecogniser r;
    r.setPayloadLength(CarFrame::Samples, CarFrame::samplesPayloadLength(type, channels));
    double v[SampleStore::Channels];
    QElapsedTimer t;
    t.start();
    Result res;
    FrameRecogniser::Frame f;
    for (int at = 0; at < data.size(); at += 4096) {
        r.feed(data.constData() + at, std::min(4096, data.size() - at));
        while (r.next(&f)) {
            if (store) {
                ScopeSamples::decode(f.payload, type, channels, v);
                store->append(v, channels);
            }
            ++res.frames;
        }
    }
    res.seconds = double(t.nsecsElapsed()) / 1e9;
    return res;
}
} // namespace

int main()
{
    QTextStream out(stdout);
    struct Case {
        const char *name;
        int type;
        int channels;
    };
    const Case cases[] = {{"8 x float, 36-byte frames", ScopeSamples::Float, 8},
        {"8 x double, 68-byte frames", ScopeSamples::Double, 8},
        {"1 x int8_t, 5-byte frames", ScopeSamples::Int8, 1}};
    const int bytes = 64 * 1024 * 1024;
    out << "Frame recogniser and sample store: " << bytes / (1024 * 1024)
        << " MiB per run fed in 4 KiB reads, best of 3 runs; the store is\n"
           "  the program's 80 MiB one, its pages touched by the first run, and slides\n"
           "  once it holds 2^20 - 1 samples\n";
    for (const Case &c : cases) {
        CarPatternSettings s;
        s.sampleType = c.type;
        s.channels = c.channels;
        const QByteArray data = stream(s, bytes);
        SampleStore store;
        for (const bool withStore : {false, true}) {
            Result top;
            for (int round = 0; round < 3; ++round) {
                const Result r = measure(data, c.type, c.channels, withStore ? &store : nullptr);
                if (r.seconds < top.seconds)
                    top = r;
            }
            out << QStringLiteral("  %1  %2  %3 MB/s  %4 frames/s  (%5 frames)\n")
                       .arg(QLatin1String(c.name), -27)
                       .arg(QLatin1String(withStore ? "recogniser+store" : "recogniser"), -16)
                       .arg(double(data.size()) / 1e6 / top.seconds, 7, 'f', 1)
                       .arg(double(top.frames) / top.seconds, 10, 'f', 0)
                       .arg(top.frames);
        }
    }
    return 0;
}
