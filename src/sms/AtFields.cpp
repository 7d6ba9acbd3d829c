#include "AtFields.h"

namespace At {

QByteArray prefix(const QByteArray &line)
{
    if (line.size() < 2 || (line.at(0) != '+' && line.at(0) != '*'))
        return QByteArray();
    const int colon = line.indexOf(':');
    if (colon < 2)
        return QByteArray();
    const QByteArray name = line.left(colon);
    for (int i = 1; i < name.size(); ++i) {
        const char c = name.at(i);
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ' '))
            return QByteArray();
    }
    return name.trimmed();
}

AtFields fields(const QByteArray &line)
{
    const QByteArray p = prefix(line);
    const QByteArray rest = p.isEmpty() ? line : line.mid(line.indexOf(':') + 1);
    AtFields out;
    AtField cur;
    bool inQuotes = false;
    QByteArray raw;
    const auto finish = [&] {
        const QByteArray t = raw.trimmed();
        if (t.size() >= 2 && t.startsWith('"') && t.endsWith('"')) {
            cur.text = t.mid(1, t.size() - 2);
            cur.quoted = true;
        } else {
            cur.text = t;
        }
        out.append(cur);
        cur = AtField();
        raw.clear();
    };
    for (char c : rest) {
        if (c == '"')
            inQuotes = !inQuotes;
        if (c == ',' && !inQuotes)
            finish();
        else
            raw.append(c);
    }
    finish();
    return out;
}

bool toInt(const AtField &field, int *out)
{
    const QByteArray &t = field.text;
    const int start = t.startsWith('+') || t.startsWith('-') ? 1 : 0;
    if (t.size() <= start || t.size() - start > 9)
        return false;
    for (int i = start; i < t.size(); ++i) {
        if (t.at(i) < '0' || t.at(i) > '9')
            return false;
    }
    *out = t.toInt();
    return true;
}

} // namespace At
