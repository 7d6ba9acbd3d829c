#pragma once

#include "Track.h"

#include <QByteArray>
#include <QString>
#include <QVector>

class QIODevice;

// A track as a GPX 1.1 document: one track of one segment, each point with
// lat/lon to 7 decimals (about 1 cm), ele, time in UTC (ISO 8601 with Z,
// milliseconds when not whole), fix (none/2d/3d/dgps), sat and hdop, each
// only when known.
namespace GpxWriter {

// Writes the document in pieces as it goes (never the whole text in
// memory) to the file at path, which is replaced only once all of it is
// written. On failure returns false with the system's reason in *error
// and leaves an existing file as it was.
bool save(const QVector<TrackPoint> &points, const QString &path, QString *error,
    const QString &trackName = QString());

// The document's parts, for writers of their own.
QByteArray header(const QString &trackName);
QByteArray point(const TrackPoint &p);
QByteArray footer();

} // namespace GpxWriter
