#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

// The settings record of "soft_cfg.bin": 332 bytes, little-endian.
//
//   0  int32 format number 115        28  car_imgBox index
//   4  int32 car_img_w                29  car_ccd_num index
//   8  int32 car_img_h                30  car_ware_num value
//  12  6 bytes: creation index of     31  car_ware_type index
//      the page at tab position p     32  8 bytes: car_wave1_chk .. 8 checked
//  18  current tab position           40  8 x 32 bytes: car_wave1 .. 8 names
//  19  uart baud, data bits, parity,  296 gsm baud, data bits, parity, stop bits
//      stop bits indexes (4 bytes)    300 int32 gsm_lipport   304 int32 gsm_ipport
//  23  reserved                       308 24 bytes: gsm_IP address text
//  24  car baud, data bits, parity, stop bits indexes (4 bytes)
//
// Texts are GB18030, ended by a zero byte inside their field; a name keeps
// at most 31 bytes, cut between characters. A field without a zero byte is
// read to its end and no further. Indexes are single bytes: a box without a
// current item (-1) is stored as 255, which no box has.
struct SoftCfg {
    static constexpr int size = 332;
    static constexpr qint32 formatNumber = 115;
    static constexpr int nameBytes = 31;
    static constexpr int addressBytes = 23;

    using PortIndexes = std::array<quint8, 4>; // baud rate, data bits, parity, stop bits

    qint32 imgW = 0;
    qint32 imgH = 0;
    std::array<quint8, 6> tabOrder {0, 1, 2, 3, 4, 5};
    quint8 currentTab = 0;
    PortIndexes uart {};
    PortIndexes car {};
    quint8 carImgBox = 0;
    quint8 carCcdNum = 0;
    quint8 carWareNum = 0;
    quint8 carWareType = 0;
    std::array<bool, 8> waveChecked {};
    std::array<QString, 8> waveNames;
    PortIndexes gsm {};
    qint32 gsmLocalPort = 0;
    qint32 gsmPort = 0;
    QString gsmIp; // empty: no address stored

    // The record, or nothing for data of another size or format number.
    static std::optional<SoftCfg> decode(const QByteArray &bytes);
    QByteArray encode() const;

    // True when the six tab-order bytes name every page once.
    bool tabOrderIsPermutation() const;

    // The GB18030 form of text, cut to at most maxBytes without splitting a
    // character.
    static QByteArray cutText(const QString &text, int maxBytes);

    // Reads the file whole; nothing when it cannot be opened.
    static std::optional<QByteArray> readFile(const QString &path);
    // Replaces the file in one step (a new file renamed over the old one), so
    // a failure at any point, a full disk included, leaves the previous file
    // as it was and no new one.
    static bool writeFile(const QString &path, const QByteArray &bytes);
    // Removes the new file a crash in the middle of writeFile() left beside
    // the file.
    static void removeStrayTemporaries(const QString &path);
};
