#include "SendSequence.h"

#include "TuneText.h"

namespace {

using Kind = SequenceStep::Kind;

// Hex words followed by the checksum (sendhex) or the time (waithex).
bool hexRun(const QStringList &words, int from, int to, QByteArray *bytes)
{
    for (int i = from; i < to; ++i)
        if (!TuneText::appendHex(words.at(i), bytes))
            return false;
    return true;
}

QString stepName(Kind kind, bool hex)
{
    switch (kind) {
    case Kind::Send:
        return hex ? QStringLiteral("sendhex") : QStringLiteral("send");
    case Kind::Wait:
        return hex ? QStringLiteral("waithex") : QStringLiteral("wait");
    case Kind::Pause:
        break;
    }
    return QStringLiteral("pause");
}

} // namespace

SequenceStep SequenceStep::send(const QByteArray &bytes, Checksum::Choice checksum)
{
    SequenceStep s;
    s.kind = Kind::Send;
    s.bytes = bytes;
    s.checksum = checksum;
    return s;
}

SequenceStep SequenceStep::sendHex(const QByteArray &bytes, Checksum::Choice checksum)
{
    SequenceStep s = send(bytes, checksum);
    s.hex = true;
    return s;
}

SequenceStep SequenceStep::wait(const QByteArray &pattern, int ms)
{
    SequenceStep s;
    s.kind = Kind::Wait;
    s.bytes = pattern;
    s.ms = ms;
    return s;
}

SequenceStep SequenceStep::waitHex(const QByteArray &pattern, int ms)
{
    SequenceStep s = wait(pattern, ms);
    s.hex = true;
    return s;
}

SequenceStep SequenceStep::pause(int ms)
{
    SequenceStep s;
    s.kind = Kind::Pause;
    s.ms = ms;
    return s;
}

QByteArray SequenceStep::wireBytes() const
{
    return kind == Kind::Send ? checksum.apply(bytes) : QByteArray();
}

QString SequenceStep::text() const
{
    QString t = stepName(kind, hex);
    if (kind != Kind::Pause)
        t += QLatin1Char(' ') + (hex ? TuneText::hexWords(bytes) : TuneText::quoteBytes(bytes));
    if (kind == Kind::Send && checksum.kind != Checksum::Kind::None)
        t += QLatin1Char(' ') + QString::fromLatin1(checksum.key());
    if (kind != Kind::Send)
        t += QLatin1Char(' ') + TuneText::durationText(ms);
    return t;
}

std::optional<SendSequence> SendSequence::parse(const QByteArray &fileBytes, QString *error)
{
    QStringList lines;
    if (fileBytes.size() > kMaxFileBytes) {
        *error = tr("文件太大（最多 %1 字节）").arg(kMaxFileBytes);
        return std::nullopt;
    }
    if (!TuneText::lines(fileBytes, QLatin1String(kMagic), kVersion, &lines, error))
        return std::nullopt;

    SendSequence seq;
    int loopLine = 0;
    for (int n = 0; n < lines.size(); ++n) {
        const int lineNo = n + 2;
        if (TuneText::isBlank(lines.at(n)))
            continue;
        const auto fail = [&](const QString &reason) {
            *error = TuneText::atLine(lineNo, reason);
            return std::nullopt;
        };
        QStringList w;
        QString why;
        if (!TuneText::split(lines.at(n), &w, &why))
            return fail(why);
        const QString &keyword = w.first();

        if (keyword == QLatin1String("loop")) {
            if (loopLine)
                return fail(tr("loop 只能有一行（第 %1 行已经有了）").arg(loopLine));
            qint64 passes = 0;
            if (w.size() == 2 && w.at(1) == QLatin1String("forever"))
                seq.loops = kForever;
            else if (w.size() == 2 && TuneText::count(w.at(1), kMaxLoops, &passes) && passes >= 1)
                seq.loops = int(passes);
            else
                return fail(tr("应是 loop 次数（1 到 %1）或 loop forever").arg(kMaxLoops));
            loopLine = lineNo;
            continue;
        }

        SequenceStep step;
        step.line = lineNo;
        if (keyword == QLatin1String("send") || keyword == QLatin1String("sendhex")) {
            step.kind = Kind::Send;
            step.hex = keyword == QLatin1String("sendhex");
            int end = w.size();
            // The last word is a checksum when it is not a byte or the text.
            if (end > 2 && !TuneText::appendHex(w.last(), &step.bytes)) {
                if (!Checksum::Choice::fromKey(w.last().toLatin1(), &step.checksum)
                    || w.last() != QString::fromLatin1(w.last().toLatin1()))
                    return fail(tr("不认识的校验：%1（可用 sum8 xor8 crc8 crc16modbus "
                                   "crc16ccitt crc16xmodem crc32，可加 :le 或 :be）")
                                    .arg(w.last()));
                --end;
            }
            step.bytes.clear();
            if (step.hex) {
                if (end < 2 || !hexRun(w, 1, end, &step.bytes))
                    return fail(tr("sendhex 后面应是成对的十六进制数字，最后可跟校验"));
            } else {
                if (end != 2)
                    return fail(tr("应是 send \"文字\"，后面可跟校验"));
                if (!TuneText::unquoteBytes(w.at(1), &step.bytes, &why))
                    return fail(why);
            }
            if (step.bytes.isEmpty())
                return fail(tr("没有要发送的字节"));
            if (step.bytes.size() > kMaxSendBytes)
                return fail(tr("一步最多发送 %1 字节").arg(kMaxSendBytes));
        } else if (keyword == QLatin1String("wait") || keyword == QLatin1String("waithex")) {
            step.kind = Kind::Wait;
            step.hex = keyword == QLatin1String("waithex");
            if (w.size() < 3 || !TuneText::duration(w.last(), kMaxMs, &step.ms))
                return fail(
                    tr("%1 的最后应是等待时间（如 500、500ms 或 2s，最多 24 小时）").arg(keyword));
            if (step.hex) {
                if (!hexRun(w, 1, w.size() - 1, &step.bytes))
                    return fail(tr("waithex 后面应是成对的十六进制数字，然后是等待时间"));
            } else {
                if (w.size() != 3)
                    return fail(tr("应是 wait \"文字\" 时间"));
                if (!TuneText::unquoteBytes(w.at(1), &step.bytes, &why))
                    return fail(why);
            }
            if (step.bytes.isEmpty())
                return fail(tr("等待的内容是空的"));
            if (step.bytes.size() > kMaxPatternBytes)
                return fail(tr("等待的内容最多 %1 字节").arg(kMaxPatternBytes));
            if (step.ms == 0)
                return fail(tr("等待时间不能是 0"));
        } else if (keyword == QLatin1String("pause")) {
            if (w.size() != 2 || !TuneText::duration(w.at(1), kMaxMs, &step.ms))
                return fail(tr("应是 pause 时间（如 200、200ms 或 2s，最多 24 小时）"));
        } else {
            return fail(
                tr("不认识的步骤：%1（可用 send sendhex wait waithex pause loop）").arg(keyword));
        }
        if (seq.steps.size() == kMaxSteps)
            return fail(tr("最多 %1 步").arg(kMaxSteps));
        seq.steps << step;
    }
    if (seq.steps.isEmpty()) {
        *error = tr("文件里没有步骤");
        return std::nullopt;
    }
    return seq;
}

QByteArray SendSequence::format() const
{
    QString out = QStringLiteral("%1 %2\n").arg(QLatin1String(kMagic)).arg(kVersion);
    for (const SequenceStep &s : steps)
        out += s.text() + QLatin1Char('\n');
    if (loops == kForever)
        out += QLatin1String("loop forever\n");
    else if (loops != 1)
        out += QStringLiteral("loop %1\n").arg(loops);
    return out.toUtf8();
}

std::optional<SendSequence> SendSequence::readFile(const QString &path, QString *error)
{
    QByteArray bytes;
    if (!TuneText::readFile(path, kMaxFileBytes, &bytes, error))
        return std::nullopt;
    return parse(bytes, error);
}

bool SendSequence::writeFile(const QString &path, QString *error) const
{
    return TuneText::writeFile(path, format(), error);
}
