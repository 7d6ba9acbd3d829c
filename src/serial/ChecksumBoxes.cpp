#include "ChecksumBoxes.h"

#include <QComboBox>
#include <QSignalBlocker>

ChecksumBoxes::ChecksumBoxes(QComboBox *kind, QComboBox *order, QObject *parent)
    : QObject(parent), m_kind(kind), m_order(order)
{
    m_kind->addItem(Checksum::displayName(Checksum::Kind::None), int(Checksum::Kind::None));
    for (const Checksum::Algorithm *a = Checksum::begin(); a != Checksum::end(); ++a) {
        m_kind->addItem(shortName(a->kind), int(a->kind));
        m_kind->setItemData(m_kind->count() - 1, QString::fromLatin1(a->name), Qt::ToolTipRole);
    }
    m_order->addItem(tr("小端"), int(ByteOrder::Little));
    m_order->addItem(tr("大端"), int(ByteOrder::Big));
    connect(m_kind, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
        m_choice = Checksum::Choice::of(Checksum::Kind(m_kind->currentData().toInt()));
        show();
    });
    connect(m_order, qOverload<int>(&QComboBox::currentIndexChanged), this,
        [this] { m_choice.order = ByteOrder(m_order->currentData().toInt()); });
    show();
}

void ChecksumBoxes::setChoice(const Checksum::Choice &choice)
{
    m_choice = choice;
    show();
}

void ChecksumBoxes::show()
{
    const QSignalBlocker kindBlock(m_kind);
    const QSignalBlocker orderBlock(m_order);
    m_kind->setCurrentIndex(m_kind->findData(int(m_choice.kind)));
    m_order->setCurrentIndex(m_order->findData(int(m_choice.order)));
    // A single byte has no order.
    m_order->setEnabled(Checksum::size(m_choice.kind) > 1);
}

QString ChecksumBoxes::shortName(Checksum::Kind kind)
{
    switch (kind) {
    case Checksum::Kind::None:
        return Checksum::displayName(kind);
    case Checksum::Kind::Crc16Modbus:
        return QStringLiteral("MODBUS");
    case Checksum::Kind::Crc16CcittFalse:
        return QStringLiteral("CCITT");
    case Checksum::Kind::Crc16Xmodem:
        return QStringLiteral("XMODEM");
    default:
        return QString::fromLatin1(Checksum::find(kind)->name);
    }
}
