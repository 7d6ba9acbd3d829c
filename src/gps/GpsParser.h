#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QTime>
#include <QVector>
#include <optional>

#include "NmeaSentence.h"

// The degree text of an NMEA coordinate field (ddmm.mmmm or dddmm.mmmm):
// the degree digits as received, ".", then the fraction of a degree as
// exactly seven digits, truncated ("3958.1234" gives "39.9687233",
// "00422.1785" gives "004.3630850"). Minute digits past the field's end
// count as 0, so do characters that are not digits.
QByteArray gps_to_degrees(const QByteArray &field);

// The same value as a JavaScript number for the map page: leading zeros of
// the degrees dropped ("-004.3630850" gives "-4.3630850"), since script
// engines reject numbers such as 004.36. Empty when the degree part is not
// one to three digits, so nothing a peer sends ends up as script.
QByteArray degrees_to_script_number(const QByteArray &degrees);

// How the board wants its map pictures (changed by KZSET).
struct PictureSettings {
    enum Format { Rgb565, Jpg };
    Format format = Rgb565;
    int width = 320;
    int height = 240;

    bool operator==(const PictureSettings &o) const
    {
        return format == o.format && width == o.width && height == o.height;
    }
};

// One step the tab carries out, in order. Pauses and map waits hold back the
// steps after them, so sentences take effect in the order they came.
struct GpsAction {
    enum Kind {
        SetLabel, // name: the label's object name; text
        RunScript, // text: a call into the map page for the board, made at once
        ShowPosition, // text: the call that moves the marker to the last fix; only the
                      // newest counts, so the tab may leave out older ones
        WaitForMap, // until the page has drawn the moved marker (bounded by the tab)
        Pause, // value: milliseconds
        Snapshot, // picture: the size and format the reply uses
        FileBegin, // name: relative file name; value: size in bytes
        FileData, // data: the next bytes of the file
        FileEnd, // the file is complete
        FileAbort, // the file is incomplete and is dropped
        Notice, // text: a line for the receive view
    };
    Kind kind = Notice;
    QString name;
    QString text;
    QByteArray data;
    qint64 value = 0;
    PictureSettings picture;
};
using GpsActions = QVector<GpsAction>;

// Finds the sentences in the byte stream of the GPS tab's source and turns
// each into the steps that show it: labels, calls into the map page,
// snapshot requests, and the bytes of files a board sends.
//
// A sentence is "$" body "*"; the body is split at "," and field 0 names it.
// Nothing after "*" is checked (no checksum). RMC, VTG, GGA, GSA, GSV and GLL
// are recognised whatever their two-letter talker (GP, GN, GL, GA, BD, ...);
// the board's KZLOC, KZPLO, KZSET and KZFLE only by their exact names. A
// sentence with fewer fields than its decoder reads is ignored.
//
// Buffer rules: a zero byte drops the unfinished bytes before it (complete
// sentences before it still count); a "*" with no "$" before it is dropped
// with the bytes before it, and the sentences after it count, however the
// stream is cut; an unfinished sentence longer than kMaxSentence is
// dropped. KZFLE's file data starts right after its "*" and is taken as
// data, zero bytes included; parsing goes on after its last byte.
class GpsParser {
    Q_DECLARE_TR_FUNCTIONS(GpsParser)

public:
    static const int kMaxSentence = 30720;
    static const qint64 kMaxFileSize = 64 * 1024 * 1024;
    static const int kMaxPicture = 2048;

    GpsParser();

    // Appends the steps for every complete sentence in the buffered bytes
    // plus chunk; with sentences, also every sentence NmeaReader would take
    // from the same stream (checksum checked, whole line), from the fields
    // split once for both. Bytes of a file a board sends are not sentences.
    void feed(const QByteArray &chunk, GpsActions &out, QVector<NmeaSentence> *sentences = nullptr);

    // The source went away or stayed silent: a file being received is given
    // up (FileAbort and a notice, with the reason). Nothing when none is.
    void abortFile(const QString &reason, GpsActions &out);
    // Forgets the buffered bytes; a file being received is given up.
    void clear(const QString &reason, GpsActions &out);

    bool receivingFile() const { return m_fileLeft > 0; }
    qsizetype buffered() const { return m_buf.size() - m_pos; }

    // The last valid position ("0" before the first), as the labels show it.
    const QByteArray &latitude() const { return m_lat; }
    const QByteArray &longitude() const { return m_lon; }
    bool hasFix() const { return m_hasFix; }
    // "fixed_position(lon,lat);" for the last valid position; empty before.
    QString locationScript() const;

    const PictureSettings &picture() const { return m_picture; }
    // Complete sentences found so far, recognised or not.
    quint64 sentenceCount() const { return m_sentences; }

private:
    using Fields = QList<QByteArray>;
    using Decoder = void (GpsParser::*)(const Fields &, GpsActions &);

    void takeFileData(GpsActions &out);
    void dispatch(const Fields &f, GpsActions &out);
    void keepForCheck(Fields &f, qsizetype dollar, qsizetype star);
    void settleChecked(QVector<NmeaSentence> *sentences);
    void label(GpsActions &out, const char *name, const QString &text) const;
    void notice(GpsActions &out, const QString &text) const;
    bool position(const Fields &f, QByteArray *scriptLon, QByteArray *scriptLat) const;

    void onKzloc(const Fields &f, GpsActions &out);
    void onKzplo(const Fields &f, GpsActions &out);
    void onKzset(const Fields &f, GpsActions &out);
    void onKzfle(const Fields &f, GpsActions &out);
    void onRmc(const Fields &f, GpsActions &out);
    void onVtg(const Fields &f, GpsActions &out);
    void onGga(const Fields &f, GpsActions &out);
    void onGsa(const Fields &f, GpsActions &out);
    void onGsv(const Fields &f, GpsActions &out);
    void onGll(const Fields &f, GpsActions &out);

    QByteArray m_buf;
    qsizetype m_pos = 0; // start of the unconsumed bytes in m_buf
    QByteArray m_lat = "0", m_lon = "0";
    QByteArray m_scriptLat, m_scriptLon;
    bool m_hasFix = false;
    QDate m_date;
    QTime m_time;
    // Satellites in view per satellite system, from its last GSV report.
    struct InView {
        QByteArray count;
        quint64 lastReport = 0; // m_reports when the system last started a report
        QVector<quint64> starts; // its last kStaleReports report starts
    };
    static const int kStaleReports = 3;
    QMap<QByteArray, InView> m_inView;
    quint64 m_reports = 0; // GSV reports started so far, all systems
    PictureSettings m_picture;
    QString m_fileName;
    qint64 m_fileSize = 0;
    qint64 m_fileLeft = 0; // bytes still to come; with no name they are skipped
    quint64 m_sentences = 0;
    // The last sentence, waiting for its checksum and line end right after
    // its "*" (at m_pos).
    std::optional<NmeaSentence> m_unchecked;
    quint8 m_uncheckedSum = 0;
};
