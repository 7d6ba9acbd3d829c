#pragma once

#include "ByteOrder.h"
#include "Checksum.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

// One value the user tunes on the board: a name, a wire type, a range and
// the step of its slider, and the id the board knows it by.
struct TuneParameter {
    Q_DECLARE_TR_FUNCTIONS(TuneParameter)

public:
    enum class Type { Int8, UInt8, Int16, UInt16, Int32, UInt32, Float };

    static constexpr int kMaxNameLength = 32;
    // A slider has at most this many steps; a finer step is reached with
    // the spin box.
    static constexpr int kMaxPositions = 100000;

    QString name;
    Type type = Type::Int16;
    ByteOrder order = ByteOrder::Little;
    double min = 0;
    double max = 100;
    double step = 1;
    quint32 id = 0;
    double value = 0;

    static int size(Type type);
    static const char *typeKey(Type type); // "int16", as in files and lists
    static bool typeFromKey(const QByteArray &key, Type *type);
    static double lowest(Type type);
    static double highest(Type type);
    static bool isInteger(Type type) { return type != Type::Float; }

    int size() const { return size(type); }
    // v within min..max as the wire carries it: integers rounded to the
    // nearest, a float to single precision; not a number gives min.
    double normalized(double v) const;
    // The wire bytes of normalized(v) in the parameter's byte order.
    QByteArray encode(double v) const;
    // What makes the definition unusable; empty when nothing does.
    QString problem() const;

    // The slider: positions 0..positions() from min to max.
    int positions() const;
    double valueAt(int position) const;
    int positionOf(double v) const;
};

// How a parameter's value goes to the board:
//
//   header | id (idBytes, idOrder) | value (the parameter's type and order)
//          | checksum | footer
//
// The checksum covers the header, id and value (or, with
// checksumCoversHeader false, the id and value). By default the frame is
// the car link's own, 03 FC ... FC 03, with a one-byte id and no checksum:
// Kp (id 1, int16 little endian) = -1 goes out as 03 FC 01 FF FF FC 03.
// The board knows each id's type, and so the frame's length, as it knows
// the length of the frames it sends.
struct ParameterFrame {
    Q_DECLARE_TR_FUNCTIONS(ParameterFrame)

public:
    static constexpr int kMaxFixedBytes = 16; // header, footer

    QByteArray header = QByteArray::fromHex("03FC");
    int idBytes = 1; // 0 (no id), 1, 2 or 4
    ByteOrder idOrder = ByteOrder::Little;
    Checksum::Choice checksum;
    bool checksumCoversHeader = true;
    QByteArray footer = QByteArray::fromHex("FC03");

    QByteArray encode(const TuneParameter &parameter, double value) const;
    QByteArray encode(const TuneParameter &parameter) const
    {
        return encode(parameter, parameter.value);
    }
    // The largest id idBytes can carry.
    quint32 maxId() const;
    QString problem() const;

    bool operator==(const ParameterFrame &o) const
    {
        return header == o.header && idBytes == o.idBytes && idOrder == o.idOrder
            && checksum == o.checksum && checksumCoversHeader == o.checksumCoversHeader
            && footer == o.footer;
    }
};
