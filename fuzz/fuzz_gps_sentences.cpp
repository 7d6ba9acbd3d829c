// The GPS tab's source stream: NMEA and the board's KZ sentences, KZFLE file
// names and file data, fed in pieces whose sizes come from the input.
//
// Checked: every step the parser yields is safe to carry out (a file name
// stays below the receive folder, a script call holds only numbers, picture
// sizes are bounded, a file gets no more bytes than announced), the buffer
// stays bounded, and the steps do not depend on how the stream is cut.
#include "FuzzCheck.h"
#include "GpsParser.h"
#include "ReceivedFile.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringList>

namespace {

// The only calls into the map page a sentence may cause.
bool scriptOk(const QString &text)
{
    static const QRegularExpression allowed(QStringLiteral(
        "^(fixed_position\\(-?\\d{1,3}\\.\\d{7},-?\\d{1,3}\\.\\d{7}\\);|my_setzoom\\(\\d+\\);"
        "|my_setMapType\\(BMAP_(NORMAL|HYBRID)_MAP\\);)$"));
    return allowed.match(text).hasMatch();
}

// The steps in a form that does not depend on how file data was cut.
QStringList summary(const GpsActions &actions)
{
    QStringList out;
    for (const GpsAction &a : actions) {
        const QString hex = QString::fromLatin1(a.data.toHex());
        if (a.kind == GpsAction::FileData) {
            if (!out.isEmpty() && out.last().startsWith(QLatin1String("data ")))
                out.last() += hex;
            else
                out << QStringLiteral("data %1 %2").arg(a.name, hex);
            continue;
        }
        out << QStringLiteral("%1 %2 %3 %4 %5 %6x%7 %8")
                   .arg(a.kind)
                   .arg(a.name, a.text, hex)
                   .arg(a.value)
                   .arg(a.picture.width)
                   .arg(a.picture.height)
                   .arg(a.picture.format);
    }
    return out;
}

struct FileCheck {
    QString name;
    qint64 announced = -1;
    qint64 received = 0;

    void step(const GpsAction &a)
    {
        switch (a.kind) {
        case GpsAction::FileBegin: {
            FUZZ_CHECK(announced < 0);
            FUZZ_CHECK(received_file_name_ok(a.name));
            FUZZ_CHECK(a.value >= 0 && a.value <= GpsParser::kMaxFileSize);
            // The path ReceivedFile writes, resolved without touching the disk.
            const QString folder = QStringLiteral("/r/files");
            QString relative = a.name;
            relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
            const QString path = QDir::cleanPath(QDir(folder).absoluteFilePath(relative));
            FUZZ_CHECK(
                path.startsWith(folder + QLatin1Char('/')) && path.size() > folder.size() + 1);
            name = a.name;
            announced = a.value;
            received = 0;
            break;
        }
        case GpsAction::FileData:
            FUZZ_CHECK(announced >= 0 && a.name == name);
            received += a.data.size();
            FUZZ_CHECK(received <= announced);
            break;
        case GpsAction::FileEnd:
            FUZZ_CHECK(announced >= 0 && a.name == name && received == announced);
            announced = -1;
            break;
        case GpsAction::FileAbort:
            FUZZ_CHECK(announced >= 0 && a.name == name && received < announced);
            announced = -1;
            break;
        case GpsAction::RunScript:
        case GpsAction::ShowPosition:
            FUZZ_CHECK(scriptOk(a.text));
            break;
        case GpsAction::Snapshot:
            FUZZ_CHECK(a.picture.width > 0 && a.picture.width <= GpsParser::kMaxPicture);
            FUZZ_CHECK(a.picture.height > 0 && a.picture.height <= GpsParser::kMaxPicture);
            break;
        case GpsAction::Pause:
            FUZZ_CHECK(a.value >= 0 && a.value <= 10000);
            break;
        default:
            break;
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray stream
        = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));

    GpsParser whole;
    GpsActions expected;
    whole.feed(stream, expected);
    FileCheck check;
    for (const GpsAction &a : expected)
        check.step(a);
    GpsActions aborted;
    whole.abortFile(QStringLiteral("gone"), aborted);
    for (const GpsAction &a : aborted)
        check.step(a);
    FUZZ_CHECK(check.announced < 0);
    FUZZ_CHECK(!whole.hasFix() || scriptOk(whole.locationScript()));

    // In pieces: a piece's size is taken from the byte before it.
    GpsParser pieces;
    GpsActions got;
    int pos = 0;
    while (pos < stream.size()) {
        const int n = qMin(stream.size() - pos, 1 + uchar(stream.at(pos)) % 61);
        pieces.feed(stream.mid(pos, n), got);
        pos += n;
        FUZZ_CHECK(pieces.receivingFile() || pieces.buffered() <= GpsParser::kMaxSentence);
    }
    // Longer streams may cross the bound on unfinished sentences, which
    // depends on the pieces.
    if (stream.size() <= GpsParser::kMaxSentence && summary(got) != summary(expected)) {
        qWarning("whole:\n%s\nin pieces:\n%s", qPrintable(summary(expected).join('\n')),
            qPrintable(summary(got).join('\n')));
        FUZZ_CHECK(!"the steps depend on how the stream is cut");
    }
    return 0;
}
