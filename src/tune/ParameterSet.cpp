#include "ParameterSet.h"

#include "TuneText.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSet>

#include <cmath>

namespace {

struct KeyValue {
    QString key;
    QString value;
};

// "key=value" words after the keyword; each key once, each one known.
bool keyValues(
    const QStringList &words, const QStringList &known, QVector<KeyValue> *out, QString *error)
{
    out->clear();
    for (int i = 1; i < words.size(); ++i) {
        const int eq = words.at(i).indexOf(QLatin1Char('='));
        if (eq <= 0) {
            *error = ParameterSet::tr("应是 名称=值：%1").arg(words.at(i));
            return false;
        }
        const KeyValue kv {words.at(i).left(eq), words.at(i).mid(eq + 1)};
        if (!known.contains(kv.key)) {
            *error = ParameterSet::tr("不认识的项：%1（可用 %2）")
                         .arg(kv.key, known.join(QLatin1Char(' ')));
            return false;
        }
        for (const KeyValue &o : *out)
            if (o.key == kv.key) {
                *error = ParameterSet::tr("%1 写了两次").arg(kv.key);
                return false;
            }
        *out << kv;
    }
    return true;
}

const QString *find(const QVector<KeyValue> &kvs, const char *key)
{
    for (const KeyValue &kv : kvs)
        if (kv.key == QLatin1String(key))
            return &kv.value;
    return nullptr;
}

bool number(const QString &text, double *v)
{
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double d = c.toDouble(text, &ok);
    if (!ok || !std::isfinite(d))
        return false;
    *v = d;
    return true;
}

QString numberText(double v)
{
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

bool fixedBytes(const QString &text, QByteArray *bytes)
{
    bytes->clear();
    return text == QLatin1String("none") || TuneText::appendHex(text, bytes);
}

QString fixedText(const QByteArray &bytes)
{
    return bytes.isEmpty() ? QStringLiteral("none") : QString::fromLatin1(bytes.toHex().toUpper());
}

bool parseFrame(const QVector<KeyValue> &kvs, ParameterFrame *frame, QString *error)
{
    if (const QString *v = find(kvs, "header"); v && !fixedBytes(*v, &frame->header)) {
        *error = ParameterSet::tr("header 应是成对的十六进制数字或 none");
        return false;
    }
    if (const QString *v = find(kvs, "footer"); v && !fixedBytes(*v, &frame->footer)) {
        *error = ParameterSet::tr("footer 应是成对的十六进制数字或 none");
        return false;
    }
    if (const QString *v = find(kvs, "idbytes")) {
        qint64 n = 0;
        if (!TuneText::count(*v, 4, &n) || n == 3) {
            *error = ParameterSet::tr("idbytes 应是 0、1、2 或 4");
            return false;
        }
        frame->idBytes = int(n);
    }
    if (const QString *v = find(kvs, "idorder");
        v && !ByteOrders::fromKey(v->toLatin1(), &frame->idOrder)) {
        *error = ParameterSet::tr("idorder 应是 le 或 be");
        return false;
    }
    if (const QString *v = find(kvs, "checksum");
        v && !Checksum::Choice::fromKey(v->toLatin1(), &frame->checksum)) {
        *error = ParameterSet::tr("不认识的校验：%1").arg(*v);
        return false;
    }
    if (const QString *v = find(kvs, "covers")) {
        if (*v != QLatin1String("all") && *v != QLatin1String("body")) {
            *error = ParameterSet::tr("covers 应是 all 或 body");
            return false;
        }
        frame->checksumCoversHeader = *v == QLatin1String("all");
    }
    *error = frame->problem();
    return error->isEmpty();
}

bool parseParameter(const QVector<KeyValue> &kvs, TuneParameter *p, QString *error)
{
    for (const char *needed : {"name", "id", "type", "min", "max"})
        if (!find(kvs, needed)) {
            *error = ParameterSet::tr("缺少 %1=").arg(QLatin1String(needed));
            return false;
        }
    if (!TuneText::unquoteText(*find(kvs, "name"), &p->name, error))
        return false;
    qint64 id = 0;
    if (!TuneText::count(*find(kvs, "id"), 0xFFFFFFFFll, &id)) {
        *error = ParameterSet::tr("id 应是 0 到 4294967295 的整数");
        return false;
    }
    p->id = quint32(id);
    if (!TuneParameter::typeFromKey(find(kvs, "type")->toLatin1(), &p->type)) {
        *error = ParameterSet::tr("type 应是 int8 uint8 int16 uint16 int32 uint32 float 之一");
        return false;
    }
    if (const QString *v = find(kvs, "order");
        v && !ByteOrders::fromKey(v->toLatin1(), &p->order)) {
        *error = ParameterSet::tr("order 应是 le 或 be");
        return false;
    }
    const struct {
        const char *key;
        double *target;
    } numbers[] = {{"min", &p->min}, {"max", &p->max}, {"step", &p->step}, {"value", &p->value}};
    for (const auto &n : numbers) {
        const QString *v = find(kvs, n.key);
        if (v && !number(*v, n.target)) {
            *error = ParameterSet::tr("%1 应是一个数：%2").arg(QLatin1String(n.key), *v);
            return false;
        }
    }
    if (!find(kvs, "step"))
        p->step = 1;
    if (!find(kvs, "value"))
        p->value = p->normalized(0);
    *error = p->problem();
    return error->isEmpty();
}

// Ids the frame cannot carry, or that two parameters share; at: which one.
QString idProblem(const ParameterSet &set, int *at)
{
    if (set.frame.idBytes == 0)
        return QString();
    QSet<quint32> ids;
    for (int i = 0; i < set.parameters.size(); ++i) {
        const TuneParameter &p = set.parameters.at(i);
        *at = i;
        if (p.id > set.frame.maxId())
            return ParameterSet::tr("%1：编号 %2 超出帧里 %3 字节编号的范围")
                .arg(p.name)
                .arg(p.id)
                .arg(set.frame.idBytes);
        if (ids.contains(p.id))
            return ParameterSet::tr("%1：编号 %2 已被另一个参数使用").arg(p.name).arg(p.id);
        ids.insert(p.id);
    }
    return QString();
}

} // namespace

QString ParameterSet::problem() const
{
    if (parameters.size() > kMaxParameters)
        return tr("最多 %1 个参数").arg(kMaxParameters);
    QString why = frame.problem();
    if (!why.isEmpty())
        return why;
    for (const TuneParameter &p : parameters) {
        why = p.problem();
        if (!why.isEmpty())
            return why;
    }
    int at = 0;
    return idProblem(*this, &at);
}

std::optional<ParameterSet> ParameterSet::parse(const QByteArray &fileBytes, QString *error)
{
    if (fileBytes.size() > kMaxFileBytes) {
        *error = tr("文件太大（最多 %1 字节）").arg(kMaxFileBytes);
        return std::nullopt;
    }
    QStringList lines;
    if (!TuneText::lines(fileBytes, QLatin1String(kMagic), kVersion, &lines, error))
        return std::nullopt;

    ParameterSet set;
    int frameLine = 0;
    QVector<int> paramLines;
    for (int n = 0; n < lines.size(); ++n) {
        const int lineNo = n + 2;
        if (TuneText::isBlank(lines.at(n)))
            continue;
        const auto fail = [&](const QString &reason) {
            *error = TuneText::atLine(lineNo, reason);
            return std::nullopt;
        };
        QStringList words;
        QVector<KeyValue> kvs;
        QString why;
        if (!TuneText::split(lines.at(n), &words, &why))
            return fail(why);
        if (words.first() == QLatin1String("frame")) {
            if (frameLine)
                return fail(tr("frame 只能有一行（第 %1 行已经有了）").arg(frameLine));
            static const QStringList known {QStringLiteral("header"), QStringLiteral("idbytes"),
                QStringLiteral("idorder"), QStringLiteral("checksum"), QStringLiteral("covers"),
                QStringLiteral("footer")};
            if (!keyValues(words, known, &kvs, &why) || !parseFrame(kvs, &set.frame, &why))
                return fail(why);
            frameLine = lineNo;
        } else if (words.first() == QLatin1String("param")) {
            if (set.parameters.size() == kMaxParameters)
                return fail(tr("最多 %1 个参数").arg(kMaxParameters));
            static const QStringList known {QStringLiteral("name"), QStringLiteral("id"),
                QStringLiteral("type"), QStringLiteral("order"), QStringLiteral("min"),
                QStringLiteral("max"), QStringLiteral("step"), QStringLiteral("value")};
            TuneParameter p;
            if (!keyValues(words, known, &kvs, &why) || !parseParameter(kvs, &p, &why))
                return fail(why);
            set.parameters << p;
            paramLines << lineNo;
        } else {
            return fail(tr("不认识的行：%1（可用 frame param）").arg(words.first()));
        }
    }
    // Ids against the frame, which may come after the parameters.
    int at = 0;
    const QString why = idProblem(set, &at);
    if (!why.isEmpty()) {
        *error = TuneText::atLine(paramLines.at(at), why);
        return std::nullopt;
    }
    return set;
}

QByteArray ParameterSet::format() const
{
    QString out = QStringLiteral("%1 %2\n").arg(QLatin1String(kMagic)).arg(kVersion);
    out += QStringLiteral("frame header=%1 idbytes=%2 idorder=%3 checksum=%4 covers=%5 footer=%6\n")
               .arg(fixedText(frame.header))
               .arg(frame.idBytes)
               .arg(QLatin1String(ByteOrders::key(frame.idOrder)),
                   QString::fromLatin1(frame.checksum.key()),
                   frame.checksumCoversHeader ? QStringLiteral("all") : QStringLiteral("body"),
                   fixedText(frame.footer));
    for (const TuneParameter &p : parameters)
        out += QStringLiteral(
            "param name=%1 id=%2 type=%3 order=%4 min=%5 max=%6 step=%7 value=%8\n")
                   .arg(TuneText::quoteText(p.name))
                   .arg(p.id)
                   .arg(QLatin1String(TuneParameter::typeKey(p.type)),
                       QLatin1String(ByteOrders::key(p.order)), numberText(p.min),
                       numberText(p.max), numberText(p.step), numberText(p.value));
    return out.toUtf8();
}

std::optional<ParameterSet> ParameterSet::readFile(const QString &path, QString *error)
{
    QByteArray bytes;
    if (!TuneText::readFile(path, kMaxFileBytes, &bytes, error))
        return std::nullopt;
    return parse(bytes, error);
}

bool ParameterSet::writeFile(const QString &path, QString *error) const
{
    return TuneText::writeFile(path, format(), error);
}

QString ParameterSet::fileBeside(const QString &settingsFile)
{
    const QFileInfo info(settingsFile);
    const QString base
        = info.completeBaseName().isEmpty() ? info.fileName() : info.completeBaseName();
    return info.dir().filePath(base + QStringLiteral(".params.txt"));
}
