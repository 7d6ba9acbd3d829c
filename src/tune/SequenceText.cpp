#include "SequenceText.h"

#include "SendSequence.h"
#include "TuneText.h"

#include <QStringList>

namespace SequenceText {

Split takeLoop(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    int at = -1;
    int loops = 1;
    for (int i = 0; i < lines.size(); ++i) {
        QStringList w;
        QString why;
        if (!TuneText::split(lines.at(i), &w, &why) || w.value(0) != QLatin1String("loop"))
            continue;
        if (at >= 0)
            return {text, std::nullopt};
        qint64 passes = 0;
        if (w.size() == 2 && w.at(1) == QLatin1String("forever"))
            loops = SendSequence::kForever;
        else if (w.size() == 2 && TuneText::count(w.at(1), SendSequence::kMaxLoops, &passes)
            && passes >= 1)
            loops = int(passes);
        else
            return {text, std::nullopt};
        at = i;
    }
    if (at < 0)
        return {text, std::nullopt};
    lines.removeAt(at);
    return {lines.join(QLatin1Char('\n')), loops};
}

QString withLoop(const QString &steps, int loops)
{
    if (loops == 1)
        return steps;
    QString out = steps;
    if (!out.isEmpty() && !out.endsWith(QLatin1Char('\n')))
        out += QLatin1Char('\n');
    return out
        + (loops == SendSequence::kForever ? QStringLiteral("loop forever\n")
                                           : QStringLiteral("loop %1\n").arg(loops));
}

} // namespace SequenceText
