// The framed receive path without a window: a stream worth the given
// number of seconds at 1 MiB/s goes through the frame splitter and the line
// formatter in reads of 4 KiB (what a port hands over at that rate every
// 4 ms), for each way of finding frames. Prints CPU time per MiB (which at
// 1 MiB/s is the share of one core), frames sent and found, garbage, and
// the characters of text the view would get per MiB.
//
//   bench_framing [seconds=32]
#include "BenchStats.h"
#include "FrameFormatter.h"
#include "FrameSplitter.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr qint64 kMiB = 1 << 20;
constexpr int kRead = 4096;

struct Stream {
    QByteArray bytes;
    quint64 frames = 0;
};

// About one MiB per second of stream time: 1000 frames of AA 55, a 16-bit
// length and a payload of 1040 ± 16 bytes.
Stream lengthFrames(qint64 size)
{
    Stream s;
    QRandomGenerator random(1);
    while (s.bytes.size() < size) {
        const int n = 1040 + int(random.bounded(33)) - 16;
        QByteArray f("\xAA\x55", 2);
        f += char(n & 0xFF);
        f += char(n >> 8);
        for (int i = 0; i < n; ++i)
            f += char(random.bounded(256));
        s.bytes += f;
        ++s.frames;
    }
    return s;
}

// Text lines of 20 to 100 characters ending in CR LF.
Stream textLines(qint64 size)
{
    Stream s;
    QRandomGenerator random(2);
    while (s.bytes.size() < size) {
        const int n = 20 + int(random.bounded(81));
        QByteArray line;
        for (int i = 0; i < n; ++i)
            line += char(' ' + random.bounded(95));
        s.bytes += line + "\r\n";
        ++s.frames;
    }
    return s;
}

struct Result {
    double cpuPerMiB = 0;
    quint64 frames = 0;
    quint64 garbage = 0;
    double charsPerMiB = 0;
};

// gapEvery: in IdleGap mode, a read starts a new burst every this many
// reads (the reads between are 1 ms apart, bursts 10 ms apart).
Result run(const FrameSplitter::Settings &settings, const QByteArray &stream, bool format,
    FrameFormatter::TimeStyle time, int gapEvery = 0)
{
    FrameSplitter splitter(settings);
    FrameFormatter::Options o;
    o.time = time;
    FrameFormatter formatter(o);
    quint64 chars = 0;
    qint64 t = 1700000000000;
    const double cpu0 = BenchStats::cpuSeconds();
    for (int pos = 0, read = 0; pos < stream.size(); pos += kRead, ++read) {
        t += gapEvery > 0 && read % gapEvery == 0 ? 10 : 4;
        splitter.feed(stream.constData() + pos, qMin(kRead, stream.size() - pos), t);
        FrameSplitter::Piece p;
        while (splitter.next(&p)) {
            if (format)
                chars += quint64(formatter.line(p).size()) + 1;
        }
    }
    splitter.finish(t);
    FrameSplitter::Piece p;
    while (splitter.next(&p)) {
        if (format)
            chars += quint64(formatter.line(p).size()) + 1;
    }
    Result r;
    const double mib = double(stream.size()) / kMiB;
    r.cpuPerMiB = (BenchStats::cpuSeconds() - cpu0) / mib;
    r.frames = splitter.frameCount();
    r.garbage = splitter.garbageBytes();
    r.charsPerMiB = double(chars) / mib;
    return r;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 32;
    const qint64 size = qint64(seconds) * kMiB;
    const Stream frames = lengthFrames(size);
    const Stream lines = textLines(size);

    FrameSplitter::Settings length;
    length.mode = FrameSplitter::Mode::LengthField;
    length.header = QByteArray("\xAA\x55", 2);
    length.lengthOffset = 2;
    length.lengthSize = 2;
    FrameSplitter::Settings crlf;
    crlf.mode = FrameSplitter::Mode::Delimiters;
    crlf.footer = "\r\n";
    FrameSplitter::Settings gap;
    gap.mode = FrameSplitter::Mode::IdleGap;
    gap.idleGapMs = 5;

    std::printf(
        "framed receive, %d s at 1 MiB/s (%lld bytes), reads of %d bytes\n", seconds, size, kRead);
    std::printf("%-44s %10s %9s %9s %10s %12s\n", "case", "CPU ms/MiB", "sent", "found",
        "garbage B", "chars/MiB");
    // sent: frames in the stream; 0 where silences make the frames.
    const auto row = [](const char *name, const Result &r, quint64 sent) {
        std::printf("%-44s %10.1f %9s %9llu %10llu %12.0f\n", name, r.cpuPerMiB * 1000,
            sent ? QByteArray::number(sent).constData() : "-",
            static_cast<unsigned long long>(r.frames), static_cast<unsigned long long>(r.garbage),
            r.charsPerMiB);
    };
    using TS = FrameFormatter::TimeStyle;
    row("AA 55 + 16-bit length, splitter only", run(length, frames.bytes, false, TS::None),
        frames.frames);
    row("AA 55 + 16-bit length, lines, +ms", run(length, frames.bytes, true, TS::SincePrevious),
        frames.frames);
    row("AA 55 + 16-bit length, lines, hh:mm:ss.zzz", run(length, frames.bytes, true, TS::Absolute),
        frames.frames);
    row("footer 0D 0A, text lines, hh:mm:ss.zzz", run(crlf, lines.bytes, true, TS::Absolute),
        lines.frames);
    // Bursts of 10 reads: 40 KiB, cut at 4096 bytes per frame.
    row("idle gap 5 ms, bursts of 40 KiB, hh:mm:ss.zzz",
        run(gap, frames.bytes, true, TS::Absolute, 10), 0);
    std::printf("CPU ms/MiB is the share of one core (in ms per second) the path takes at "
                "1 MiB/s; peak memory %.1f MiB\n",
        BenchStats::peakRssMiB());
    return 0;
}
