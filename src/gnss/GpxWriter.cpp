#include "GpxWriter.h"

#include "FileErrors.h"

#include <QDateTime>
#include <QSaveFile>
#include <QtMath>

namespace GpxWriter {

QByteArray header(const QString &trackName)
{
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<gpx version=\"1.1\" creator=\"marlune-assistant\""
                     " xmlns=\"http://www.topografix.com/GPX/1/1\""
                     " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
                     " xsi:schemaLocation=\"http://www.topografix.com/GPX/1/1"
                     " http://www.topografix.com/GPX/1/1/gpx.xsd\">\n"
                     "<trk>\n";
    if (!trackName.isEmpty())
        out += "<name>" + trackName.toHtmlEscaped().toUtf8() + "</name>\n";
    out += "<trkseg>\n";
    return out;
}

QByteArray point(const TrackPoint &p)
{
    // The schema's longitude stops short of 180.
    const double lon = p.longitude >= 180.0 ? p.longitude - 360.0 : p.longitude;
    QByteArray out = "<trkpt lat=\"" + QByteArray::number(p.latitude, 'f', 7) + "\" lon=\""
        + QByteArray::number(lon, 'f', 7) + "\">";
    if (!qIsNaN(p.altitude))
        out += "<ele>" + QByteArray::number(double(p.altitude), 'f', 2) + "</ele>";
    if (p.timeMs >= 0) {
        const QDateTime t = QDateTime::fromMSecsSinceEpoch(p.timeMs, Qt::UTC);
        const char *format
            = p.timeMs % 1000 ? "yyyy-MM-dd'T'HH:mm:ss.zzz" : "yyyy-MM-dd'T'HH:mm:ss";
        out += "<time>" + t.toString(QLatin1String(format)).toLatin1() + "Z</time>";
    }
    static const char *const fixes[] = {nullptr, "none", "2d", "3d", "dgps"};
    if (const char *fix = fixes[int(p.fix)])
        out += QByteArray("<fix>") + fix + "</fix>";
    if (p.satellites >= 0)
        out += "<sat>" + QByteArray::number(p.satellites) + "</sat>";
    if (!qIsNaN(p.hdop))
        out += "<hdop>" + QByteArray::number(double(p.hdop), 'f', 2) + "</hdop>";
    out += "</trkpt>\n";
    return out;
}

QByteArray footer()
{
    return "</trkseg>\n</trk>\n</gpx>\n";
}

bool save(const QVector<TrackPoint> &points, const QString &path, QString *error,
    const QString &trackName)
{
    static const int kPiece = 64 * 1024;
    QSaveFile file(path);
    const auto fail = [&] {
        if (error)
            *error = FileErrors::of(file);
        file.cancelWriting();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly))
        return fail();
    QByteArray piece = header(trackName);
    for (const TrackPoint &p : points) {
        piece += point(p);
        if (piece.size() >= kPiece) {
            if (!FileErrors::writeAll(file, piece))
                return fail();
            piece.clear();
        }
    }
    piece += footer();
    if (!FileErrors::writeAll(file, piece) || !file.flush())
        return fail();
    if (!file.commit()) {
        if (error)
            *error = FileErrors::of(file);
        return false;
    }
    return true;
}

} // namespace GpxWriter
