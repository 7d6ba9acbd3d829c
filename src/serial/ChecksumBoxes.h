#pragma once

#include "Checksum.h"

#include <QObject>

class QComboBox;

// A checksum choice in two small combo boxes, as the terminal's send pages
// have room for: the algorithm by a short name (the catalogue name in its
// tool tip), and the byte order, which a one-byte checksum does not have.
// Choosing an algorithm puts its bytes in the order its protocols use;
// the order box can turn them round.
class ChecksumBoxes : public QObject {
    Q_OBJECT
public:
    ChecksumBoxes(QComboBox *kind, QComboBox *order, QObject *parent);

    Checksum::Choice choice() const { return m_choice; }
    void setChoice(const Checksum::Choice &choice);

    // The name in the algorithm box: "MODBUS" for CRC-16/MODBUS.
    static QString shortName(Checksum::Kind kind);

private:
    void show();

    QComboBox *m_kind;
    QComboBox *m_order;
    Checksum::Choice m_choice;
};
