// The car link as the tab reads it: the frame recogniser under the frame
// lengths of one setting of the tab, and every frame found decoded the way
// the tab decodes it (camera picture, CCD lines, oscilloscope samples).
//
// Input: 8 setting bytes, then the stream. The stream is fed in pieces whose
// sizes come from the stream itself, and the frames must be the same as when
// the whole stream is fed at once.
#include "CameraImage.h"
#include "CcdLine.h"
#include "FrameRecogniser.h"
#include "FuzzCheck.h"
#include "SampleStore.h"
#include "ScopeSamples.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QByteArray>
#include <QVector>
#include <vector>

namespace {

struct Settings {
    int imgMode, imgW, imgH; // camera: 0 binary, 1 gray, 2 RGB565
    int ccdLine, ccdNum;
    int waveType, waveNum;
};

// Settings the tab offers, from the smallest frames to typical ones; the
// last entry is taken from the input (within the tab's ranges, but kept
// small so that frames can be completed).
const Settings presets[] = {
    {0, 8, 1, 1, 1, 0, 1}, // 1-byte picture, 1-byte CCD, 1-byte sample
    {0, 7, 1, 1, 2, 7, 8}, // a binary picture of 0 bytes, 64-byte samples
    {1, 2, 2, 3, 2, 2, 3},
    {2, 3, 3, 5, 1, 6, 2},
    {1, 80, 60, 128, 2, 4, 8}, // typical: 4800-byte picture, two 128-pixel CCDs
    {0, 80, 60, 128, 1, 1, 4},
    {2, 16, 12, 9, 2, 3, 1},
};

struct FrameCopy {
    int command;
    QByteArray payload;
    bool operator==(const FrameCopy &o) const
    {
        return command == o.command && payload == o.payload;
    }
};

// What the tab keeps between frames.
struct Decoder {
    Settings s;
    QByteArray picture;
    QByteArray ccd;
    CcdTrack track;
    SampleStore store {4}; // small segments, so the history slides often
    int viewW, viewH;

    Decoder(const Settings &settings, int vw, int vh) : s(settings), viewW(vw), viewH(vh)
    {
        const int n = s.imgW * s.imgH;
        picture = QByteArray(s.imgMode == CameraImage::Rgb565 ? 2 * n : n, '\0');
        ccd = QByteArray(2 * CarFrame::ccdPayloadLength(s.ccdLine, s.ccdNum), '\0');
        track.reset(vh, s.ccdLine);
    }

    void image(const char *payload, int length)
    {
        const int n = s.imgW * s.imgH;
        FUZZ_CHECK(length == CarFrame::imagePayloadLength(s.imgMode, s.imgW, s.imgH));
        const auto *p = reinterpret_cast<const uchar *>(payload);
        auto *buf = reinterpret_cast<uchar *>(picture.data());
        switch (s.imgMode) {
        case CameraImage::Binary:
            CameraImage::unpackBinary(p, n, length & 1, length & 2, buf);
            for (int i = 0; i < n; ++i)
                FUZZ_CHECK(buf[i] == 0 || buf[i] == 255);
            break;
        case CameraImage::Gray: {
            const int mean = CameraImage::grayMean(p, n);
            const int median = CameraImage::grayMedian(p, n);
            FUZZ_CHECK(mean >= 0 && mean <= 255 && median >= 0 && median <= 255);
            CameraImage::binarise(p, n, median, buf);
            break;
        }
        case CameraImage::Rgb565:
            CameraImage::decodeRgb565(p, n, length & 1, reinterpret_cast<quint16 *>(buf));
            break;
        }
        for (const CameraImage::GridLine &line :
            CameraImage::gridLines(s.imgW, s.imgH, viewW, viewH))
            FUZZ_CHECK(line.pos >= 0 && line.pos < (line.column ? viewW : viewH));
    }

    void ccdLines(const char *payload, int length)
    {
        const int n = s.ccdLine;
        FUZZ_CHECK(length == n * s.ccdNum);
        memcpy(ccd.data(), payload, size_t(length));
        for (int i = 0; i < s.ccdNum; ++i) {
            const auto *v = reinterpret_cast<const uchar *>(ccd.constData()) + i * n;
            auto *d = reinterpret_cast<uchar *>(ccd.data()) + s.ccdNum * n + i * n;
            const CcdLine::Stats st = CcdLine::analyse(v, n, d);
            FUZZ_CHECK(st.min <= st.mean && st.mean <= st.max && st.maxDiff <= 255);
            if (viewW <= 0 || viewH < 3)
                continue; // the tab draws no plot this small
            const CcdLine::Dots dots = CcdLine::dots(v, d, n, st.maxDiff, viewW, viewH);
            for (int y : dots.grayY)
                FUZZ_CHECK(y >= 0 && y < viewH);
            for (int y : dots.diffY)
                FUZZ_CHECK(y >= 0 && y < viewH);
            for (bool gray : {true, false}) {
                const CcdLine::Threshold t = CcdLine::threshold(gray, 200, st.maxDiff, viewH);
                FUZZ_CHECK(t.row >= 0 && t.row < viewH);
            }
        }
        track.append(reinterpret_cast<const uchar *>(ccd.constData()));
        std::vector<uchar> rows(size_t(track.rows()) * size_t(track.lineLength()));
        track.copyTo(rows.data());
    }

    void samples(const char *payload, int length)
    {
        const int size = ScopeSamples::sampleSize(s.waveType);
        FUZZ_CHECK(length == size * s.waveNum);
        double values[8];
        ScopeSamples::decode(payload, s.waveType, s.waveNum, values);
        store.append(values, s.waveNum);
        FUZZ_CHECK(store.size() <= store.capacity());
    }
};

QVector<FrameCopy> drain(FrameRecogniser &r, Decoder *decoder)
{
    QVector<FrameCopy> out;
    FrameRecogniser::Frame f;
    while (r.next(&f)) {
        FUZZ_CHECK(f.command >= 1 && f.command <= 3 && f.length == r.payloadLength(f.command));
        out.append({f.command, QByteArray(f.payload, f.length)});
        if (!decoder)
            continue;
        switch (f.command) {
        case CarFrame::Image:
            decoder->image(f.payload, f.length);
            break;
        case CarFrame::Ccd:
            decoder->ccdLines(f.payload, f.length);
            break;
        case CarFrame::Samples:
            decoder->samples(f.payload, f.length);
            break;
        }
    }
    return out;
}

void configure(FrameRecogniser &r, const Settings &s)
{
    r.setPayloadLength(CarFrame::Image, CarFrame::imagePayloadLength(s.imgMode, s.imgW, s.imgH));
    r.setPayloadLength(CarFrame::Ccd, CarFrame::ccdPayloadLength(s.ccdLine, s.ccdNum));
    r.setPayloadLength(CarFrame::Samples, CarFrame::samplesPayloadLength(s.waveType, s.waveNum));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const size_t nPresets = sizeof presets / sizeof presets[0];
    const size_t pick = in.ConsumeIntegralInRange<size_t>(0, nPresets);
    Settings s;
    if (pick < nPresets) {
        s = presets[pick];
        in.ConsumeBytes<uint8_t>(6); // keep the stream's offset the same for every preset
    } else {
        s.imgMode = in.ConsumeIntegralInRange(0, 2);
        s.imgW = in.ConsumeIntegralInRange(1, 40);
        s.imgH = in.ConsumeIntegralInRange(1, 40);
        s.ccdLine = in.ConsumeIntegralInRange(1, 300);
        s.ccdNum = in.ConsumeIntegralInRange(1, 2);
        s.waveType = in.ConsumeIntegralInRange(0, 7);
        s.waveNum = in.ConsumeIntegralInRange(1, 8);
    }
    const int viewW = in.ConsumeIntegralInRange(0, 600);
    const int viewH = in.ConsumeIntegralInRange(0, 300);
    const std::vector<uint8_t> stream = in.ConsumeRemainingBytes<uint8_t>();
    const auto *bytes = reinterpret_cast<const char *>(stream.data());
    const qsizetype total = qsizetype(stream.size());

    // Whole, decoded.
    FrameRecogniser whole;
    configure(whole, s);
    Decoder decoder(s, viewW, viewH);
    whole.feed(bytes, total);
    const QVector<FrameCopy> expected = drain(whole, &decoder);

    // In pieces: a piece's size is taken from the byte before it.
    FrameRecogniser pieces;
    configure(pieces, s);
    QVector<FrameCopy> got;
    const qsizetype maxFrame
        = 4 + qMax(pieces.payloadLength(1), qMax(pieces.payloadLength(2), pieces.payloadLength(3)));
    qsizetype pos = 0;
    while (pos < total) {
        const qsizetype n = qMin<qsizetype>(total - pos, 1 + uchar(bytes[pos]) % 37);
        pieces.feed(bytes + pos, n);
        pos += n;
        got += drain(pieces, nullptr);
        // Once the frames are taken, at most one unfinished frame waits.
        FUZZ_CHECK(pieces.buffered() <= maxFrame);
    }
    FUZZ_CHECK(got == expected);
    return 0;
}
