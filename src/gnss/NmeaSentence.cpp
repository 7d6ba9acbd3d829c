#include "NmeaSentence.h"

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

quint8 NmeaSentence::checksum(const QByteArray &body)
{
    quint8 sum = 0;
    for (char c : body)
        sum ^= quint8(c);
    return sum;
}

std::optional<NmeaSentence> NmeaSentence::parse(const QByteArray &line)
{
    int end = line.size();
    while (end > 0 && (line.at(end - 1) == '\r' || line.at(end - 1) == '\n'))
        --end;
    if (end < 4 || line.at(0) != '$' || line.at(end - 3) != '*')
        return std::nullopt;
    const int hi = hexValue(line.at(end - 2));
    const int lo = hexValue(line.at(end - 1));
    if (hi < 0 || lo < 0)
        return std::nullopt;
    const QByteArray body = line.mid(1, end - 4);
    if (!isBody(body.constData(), body.size()) || checksum(body) != quint8(hi << 4 | lo))
        return std::nullopt;
    return fromFields(body.split(','));
}

bool NmeaSentence::isBody(const char *body, int size)
{
    for (int i = 0; i < size; ++i) {
        const char c = body[i];
        if (c < 0x20 || c > 0x7e || c == '$' || c == '*')
            return false;
    }
    return true;
}

std::optional<NmeaSentence> NmeaSentence::fromFields(QList<QByteArray> fields)
{
    if (fields.isEmpty())
        return std::nullopt;
    NmeaSentence s;
    s.fields = std::move(fields);
    const QByteArray address = s.fields.takeFirst();
    if (address.startsWith('P') && address.size() >= 2) {
        s.talker = "P";
        s.type = address.mid(1);
    } else if (address.size() == 5) {
        s.talker = address.left(2);
        s.type = address.mid(2);
    } else {
        return std::nullopt;
    }
    for (char c : address) {
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return std::nullopt;
    }
    return s;
}

void NmeaReader::feed(const QByteArray &bytes, QVector<NmeaSentence> &out)
{
    for (char c : bytes) {
        if (c == '$') {
            endLine(out);
            m_inLine = true;
            m_line.append(c);
        } else if (c == '\r' || c == '\n') {
            endLine(out);
        } else if (m_inLine && !m_tooLong) {
            if (m_line.size() >= kMaxLine) {
                m_tooLong = true;
                m_line.clear();
            } else {
                m_line.append(c);
            }
        }
    }
}

void NmeaReader::endLine(QVector<NmeaSentence> &out)
{
    if (m_inLine) {
        std::optional<NmeaSentence> s;
        if (!m_tooLong)
            s = NmeaSentence::parse(m_line);
        if (s) {
            ++m_sentences;
            out.append(std::move(*s));
        } else {
            ++m_rejected;
        }
    }
    m_line.clear();
    m_inLine = false;
    m_tooLong = false;
}

void NmeaReader::clear()
{
    m_line.clear();
    m_inLine = false;
    m_tooLong = false;
}
