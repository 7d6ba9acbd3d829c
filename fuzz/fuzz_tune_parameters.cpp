// The parameter panel's file as read at start: any bytes. A set that reads
// has no problem, writes back as text that reads as the same set, and every
// parameter's frame has the length its template and type give, at the
// range's ends and at the stored value. A file that does not read says why.
#include "FuzzCheck.h"
#include "ParameterSet.h"

#include <cfloat>
#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray raw(reinterpret_cast<const char *>(data), int(size));
    if (!raw.startsWith("marlune-") && size > 0 && data[0] & 1)
        raw = "marlune-parameters 1\n" + raw.mid(1);

    QString error;
    const std::optional<ParameterSet> set = ParameterSet::parse(raw, &error);
    if (!set) {
        FUZZ_CHECK(!error.isEmpty());
        return 0;
    }
    FUZZ_CHECK(set->problem().isEmpty());
    FUZZ_CHECK(set->parameters.size() <= ParameterSet::kMaxParameters);
    const ParameterFrame &f = set->frame;
    for (const TuneParameter &p : set->parameters) {
        const int length = f.header.size() + f.idBytes + p.size() + Checksum::size(f.checksum.kind)
            + f.footer.size();
        for (double v :
            {p.min, p.max, p.value, -p.value, double(NAN), double(INFINITY), -double(INFINITY)}) {
            FUZZ_CHECK(f.encode(p, v).size() == length);
            const double n = p.normalized(v);
            if (TuneParameter::isInteger(p.type)) {
                FUZZ_CHECK(n >= p.min && n <= p.max && std::floor(n) == n);
            } else {
                // Within the range, or its nearest float when it holds none.
                const float f = float(n);
                FUZZ_CHECK(double(f) == n);
                FUZZ_CHECK((n >= p.min && n <= p.max) || double(std::nextafter(f, FLT_MAX)) > p.max
                    || double(std::nextafter(f, -FLT_MAX)) < p.min);
            }
        }
        FUZZ_CHECK(p.positionOf(p.value) >= 0 && p.positionOf(p.value) <= p.positions());
        FUZZ_CHECK(p.positions() <= TuneParameter::kMaxPositions);
        for (int pos : {0, 1, p.positions() / 2, p.positions()})
            FUZZ_CHECK(std::isfinite(p.valueAt(pos)));
    }
    const QByteArray text = set->format();
    const std::optional<ParameterSet> again = ParameterSet::parse(text, &error);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(again->format() == text);
    return 0;
}
