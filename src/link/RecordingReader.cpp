#include "RecordingReader.h"

#include "Recording.h"

#include <QIODevice>
#include <QtEndian>

namespace {
const quint32 kObsoletePacket = 2;
const quint32 kSimplePacket = 3;
} // namespace

RecordingReader::RecordingReader(QIODevice *device, int chunkSize)
    : m_device(device), m_chunk(qMax(chunkSize, 64))
{
}

quint32 RecordingReader::u32(const char *p) const
{
    const quint32 v = qFromLittleEndian<quint32>(p);
    return m_swapped ? qbswap(v) : v;
}

quint16 RecordingReader::u16(const char *p) const
{
    const quint16 v = qFromLittleEndian<quint16>(p);
    return m_swapped ? qbswap(v) : v;
}

bool RecordingReader::ensure(int n)
{
    if (m_buf.size() - m_pos >= n)
        return true;
    if (m_pos > 0) {
        m_buf.remove(0, m_pos);
        m_bufOffset += m_pos;
        m_pos = 0;
    }
    while (m_buf.size() < n) {
        const QByteArray more = m_device->read(qMax<qint64>(m_chunk, n - m_buf.size()));
        if (more.isEmpty())
            return false;
        m_buf += more;
    }
    return true;
}

bool RecordingReader::fail(Problem problem, qint64 offset)
{
    m_problem = problem;
    m_problemOffset = offset;
    return false;
}

RecordingReader::Step RecordingReader::readBlock(quint32 *type, const char **body, int *bodyLength)
{
    const qint64 at = offset();
    if (!ensure(8)) {
        if (m_buf.size() - m_pos == 0)
            return Step::End;
        fail(at == 0 ? Problem::HeaderCut : Problem::Truncated, at);
        return Step::Stop;
    }
    const char *p = m_buf.constData() + m_pos;
    *type = u32(p);
    if (*type == Recording::kSectionHeader) {
        // The section says its own byte order.
        if (!ensure(12)) {
            fail(at == 0 ? Problem::HeaderCut : Problem::Truncated, at);
            return Step::Stop;
        }
        p = m_buf.constData() + m_pos;
        const quint32 magic = qFromLittleEndian<quint32>(p + 8);
        if (magic == Recording::kByteOrderMagic)
            m_swapped = false;
        else if (magic == qbswap(Recording::kByteOrderMagic))
            m_swapped = true;
        else {
            fail(at == 0 ? Problem::NotARecording : Problem::BadSection, at);
            return Step::Stop;
        }
    }
    const quint32 length = u32(p + 4);
    if (length < 12 || length % 4 != 0 || length > quint32(Recording::kMaxBlock)) {
        fail(at == 0 ? Problem::NotARecording : Problem::BadBlockLength, at);
        return Step::Stop;
    }
    if (!ensure(int(length))) {
        fail(at == 0 ? Problem::HeaderCut : Problem::Truncated, at);
        return Step::Stop;
    }
    p = m_buf.constData() + m_pos;
    if (u32(p + length - 4) != length) {
        fail(at == 0 ? Problem::NotARecording : Problem::LengthMismatch, at);
        return Step::Stop;
    }
    *body = p + 8;
    *bodyLength = int(length) - 12;
    m_pos += int(length);
    return Step::Block;
}

bool RecordingReader::section(const char *body, int length, qint64 at)
{
    if (length < 16)
        return fail(at == 0 ? Problem::NotARecording : Problem::BadSection, at);
    if (u16(body + 4) != 1)
        return fail(at == 0 ? Problem::UnsupportedVersion : Problem::BadSection, at);
    m_interfaces.clear(); // interfaces are numbered per section
    return true;
}

bool RecordingReader::interface(const char *body, int length, qint64 at)
{
    if (length < 8)
        return fail(Problem::BadInterface, at);
    Interface i;
    i.linkType = u16(body);
    const bool first = !m_sawInterface;
    LinkProperties properties;
    int pos = 8;
    while (pos + 4 <= length) {
        const quint16 code = u16(body + pos);
        const int size = u16(body + pos + 2);
        pos += 4;
        if (code == 0)
            break;
        if (pos + size > length)
            return fail(Problem::BadInterface, at);
        const char *value = body + pos;
        if (code == 9 && size >= 1)
            i.resolution = quint8(value[0]);
        if (code == 1 && first) {
            const QString text = QString::fromUtf8(value, size);
            const int eq = text.indexOf(QLatin1Char('='));
            if (text == QLatin1String(Recording::kFormatTag))
                m_formatVersion = 1;
            else if (eq > 0)
                properties.append({text.left(eq), text.mid(eq + 1)});
        }
        pos += (size + 3) & ~3;
    }
    if (i.linkType != Recording::kLinkTypeUser0) {
        const bool nothingYet = first && m_records == 0;
        return fail(nothingYet ? Problem::NotBytes : Problem::OtherLinkType, at);
    }
    const quint8 r = i.resolution & 0x7F;
    if ((i.resolution & 0x80) ? r > 40 : r > 9)
        return fail(Problem::BadResolution, at);
    if (first)
        m_properties = properties;
    m_sawInterface = true;
    m_interfaces.append(i);
    return true;
}

int RecordingReader::record(const char *body, int length, qint64 at, Record *out)
{
    if (length < 20) {
        fail(Problem::BadRecordLength, at);
        return -1;
    }
    const quint32 id = u32(body);
    const quint64 stamp = (quint64(u32(body + 4)) << 32) | u32(body + 8);
    const quint32 captured = u32(body + 12);
    const quint32 original = u32(body + 16);
    if (id >= quint32(m_interfaces.size())) {
        fail(Problem::NoInterface, at);
        return -1;
    }
    if (captured > quint32(length - 20) || captured > quint32(Recording::kMaxRecord)
        || original < captured) {
        fail(Problem::BadRecordLength, at);
        return -1;
    }
    if (original > captured) {
        fail(Problem::RecordCut, at);
        return -1;
    }
    const quint8 res = m_interfaces.at(int(id)).resolution;
    const int n = res & 0x7F;
    quint64 us = 0;
    if (res & 0x80) {
        const quint64 whole = stamp >> n;
        const quint64 part = stamp & ((quint64(1) << n) - 1);
        if (whole > ~quint64(0) / 1000000) {
            fail(Problem::BadTime, at);
            return -1;
        }
        us = whole * 1000000 + ((part * 1000000) >> n);
    } else if (n <= 6) {
        quint64 scale = 1;
        for (int k = n; k < 6; ++k)
            scale *= 10;
        if (stamp > ~quint64(0) / scale) {
            fail(Problem::BadTime, at);
            return -1;
        }
        us = stamp * scale;
    } else {
        quint64 scale = 1;
        for (int k = 6; k < n; ++k)
            scale *= 10;
        us = stamp / scale;
    }
    if (captured == 0)
        return 1; // nothing arrived: neither a read nor a time to keep
    if (m_records > 0) {
        if (us < m_lastTimeUs) {
            fail(Problem::TimeBackwards, at);
            return -1;
        }
        if (us - m_lastTimeUs > kMaxGapUs) {
            fail(Problem::TimeJump, at);
            return -1;
        }
    }
    m_lastTimeUs = us;
    out->timeUs = us;
    out->bytes = QByteArray(body + 20, int(captured));
    ++m_records;
    m_bytes += captured;
    return 0;
}

bool RecordingReader::open()
{
    if (!m_device || !m_device->isReadable())
        return fail(Problem::Empty, 0);
    quint32 type = 0;
    const char *body = nullptr;
    int length = 0;
    // The first block must be a section header; nothing else starts a pcapng.
    if (!ensure(4)) {
        return fail(m_buf.size() - m_pos == 0 ? Problem::Empty : Problem::NotARecording, 0);
    }
    if (qFromLittleEndian<quint32>(m_buf.constData() + m_pos) != Recording::kSectionHeader)
        return fail(Problem::NotARecording, 0);
    if (readBlock(&type, &body, &length) != Step::Block)
        return false;
    if (!section(body, length, 0))
        return false;
    // Interfaces and other blocks up to the first record.
    for (;;) {
        if (!ensure(4))
            break; // a recording without records; next() reports how it ends
        const qint64 at = offset();
        const quint32 peek = u32(m_buf.constData() + m_pos);
        if (peek == Recording::kEnhancedPacket || peek == kSimplePacket
            || peek == kObsoletePacket) {
            break;
        }
        const Step step = readBlock(&type, &body, &length);
        if (step == Step::End)
            break;
        if (step == Step::Stop)
            break;
        if (type == Recording::kInterface && !interface(body, length, at))
            break;
        if (type == Recording::kSectionHeader && !section(body, length, at))
            break;
    }
    switch (m_problem) {
    case Problem::Empty:
    case Problem::NotARecording:
    case Problem::HeaderCut:
    case Problem::UnsupportedVersion:
    case Problem::NotBytes:
        return false;
    default:
        return true;
    }
}

bool RecordingReader::next(Record *out)
{
    if (m_problem != Problem::None)
        return false;
    for (;;) {
        const qint64 at = offset();
        quint32 type = 0;
        const char *body = nullptr;
        int length = 0;
        const Step step = readBlock(&type, &body, &length);
        if (step != Step::Block)
            return false;
        switch (type) {
        case Recording::kEnhancedPacket: {
            const int r = record(body, length, at, out);
            if (r == 0)
                return true;
            if (r < 0)
                return false;
            break;
        }
        case Recording::kInterface:
            if (!interface(body, length, at))
                return false;
            break;
        case Recording::kSectionHeader:
            if (!section(body, length, at))
                return false;
            break;
        case kSimplePacket:
        case kObsoletePacket:
            return fail(Problem::NoTime, at);
        default:
            break; // statistics, names, comments: nothing to replay
        }
    }
}

RecordingReader::Position RecordingReader::position() const
{
    Position p;
    p.offset = offset();
    p.records = m_records;
    p.bytes = m_bytes;
    p.lastTimeUs = m_lastTimeUs;
    p.swapped = m_swapped;
    p.interfaces = m_interfaces;
    return p;
}

bool RecordingReader::seek(const Position &p)
{
    if (!m_device->seek(p.offset))
        return false;
    m_buf.clear();
    m_pos = 0;
    m_bufOffset = p.offset;
    m_records = p.records;
    m_bytes = p.bytes;
    m_lastTimeUs = p.lastTimeUs;
    m_swapped = p.swapped;
    m_interfaces = p.interfaces;
    m_problem = Problem::None;
    m_problemOffset = -1;
    return true;
}

QString RecordingReader::problemText() const
{
    QString reason;
    switch (m_problem) {
    case Problem::None:
        return QString();
    case Problem::Empty:
        return tr("录制文件是空的");
    case Problem::NotARecording:
        return tr("这不是录制文件：文件开头不是 pcapng 文件头");
    case Problem::HeaderCut:
        return tr("录制文件在文件头中被截断");
    case Problem::UnsupportedVersion:
        return tr("录制文件的格式版本不受支持");
    case Problem::NotBytes:
        return tr("录制文件里没有字节流：它的链路类型不是 USER0");
    case Problem::Truncated:
        reason = tr("文件在一条记录中间结束");
        break;
    case Problem::BadBlockLength:
        reason = tr("块长度不合理");
        break;
    case Problem::LengthMismatch:
        reason = tr("块首尾的长度不一致");
        break;
    case Problem::BadSection:
        reason = tr("节头损坏");
        break;
    case Problem::BadInterface:
        reason = tr("接口块损坏");
        break;
    case Problem::OtherLinkType:
        reason = tr("出现了不是字节流的接口");
        break;
    case Problem::BadResolution:
        reason = tr("时间单位不受支持");
        break;
    case Problem::NoInterface:
        reason = tr("记录所属的接口不存在");
        break;
    case Problem::NoTime:
        reason = tr("记录没有时间");
        break;
    case Problem::BadRecordLength:
        reason = tr("记录长度不合理");
        break;
    case Problem::RecordCut:
        reason = tr("记录在录制时被截短");
        break;
    case Problem::BadTime:
        reason = tr("时间超出范围");
        break;
    case Problem::TimeBackwards:
        reason = tr("时间倒退");
        break;
    case Problem::TimeJump:
        reason = tr("时间跳变超过一天");
        break;
    }
    if (m_records == 0)
        return tr("录制文件从字节 %1 起损坏（%2），之前没有可回放的记录")
            .arg(m_problemOffset)
            .arg(reason);
    return tr("录制文件从字节 %1 起损坏（%2），只回放之前的 %3 条记录")
        .arg(m_problemOffset)
        .arg(reason)
        .arg(m_records);
}
