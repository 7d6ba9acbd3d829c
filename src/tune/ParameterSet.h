#pragma once

#include "TuneParameter.h"

#include <QCoreApplication>
#include <QVector>

#include <optional>

// The parameter panel's definitions, values and frame, and their file,
// kept beside the settings file (the settings record has a fixed size).
//
// The file is UTF-8 text; blank lines and lines starting with '#' are
// skipped:
//
//   marlune-parameters 1
//   frame header=03FC idbytes=1 idorder=le checksum=none covers=all footer=FC03
//   param name="Kp" id=1 type=int16 order=le min=-1000 max=1000 step=1 value=-1
//   param name="速度" id=2 type=float order=le min=0 max=3.5 step=0.05 value=1.2
//
// frame (at most once; missing keys keep the defaults shown): header and
// footer in hex digits or "none"; idbytes 0, 1, 2 or 4; checksum as in
// send sequences (sum8, crc16modbus, crc32:be, none...); covers "all"
// (header, id and value) or "body" (id and value).
// param (at most 16): name, id, type (int8 uint8 int16 uint16 int32 uint32
// float), min and max are needed; order (le, be) defaults to le, step to 1,
// value to the nearest to 0 within min..max. Ids differ when the frame
// carries them.
//
// Reading yields the whole set or, for the first problem, a message naming
// its line, and nothing else.
struct ParameterSet {
    Q_DECLARE_TR_FUNCTIONS(ParameterSet)

public:
    static constexpr const char *kMagic = "marlune-parameters";
    static constexpr int kVersion = 1;
    static constexpr int kMaxParameters = 16;
    static constexpr qint64 kMaxFileBytes = 64 * 1024;

    ParameterFrame frame;
    QVector<TuneParameter> parameters;

    // The first problem of a set built in code; empty when there is none.
    QString problem() const;

    static std::optional<ParameterSet> parse(const QByteArray &fileBytes, QString *error);
    QByteArray format() const;

    static std::optional<ParameterSet> readFile(const QString &path, QString *error);
    bool writeFile(const QString &path, QString *error) const;
    // "soft_cfg.bin" -> "soft_cfg.params.txt", in the same folder.
    static QString fileBeside(const QString &settingsFile);
};
