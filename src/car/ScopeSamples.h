#pragma once

#include <QStringList>

// The eight sample types of the oscilloscope frame, all little-endian.
namespace ScopeSamples {

enum Type { Int8, UInt8, Int16, UInt16, Int32, UInt32, Float, Double };

// The names of the type box, in type order.
QStringList typeNames();

int sampleSize(int type); // 0 for an unknown type

// Decodes `count` values of `type` from `payload` into `out`.
void decode(const char *payload, int type, int count, double *out);

// The y range the plot starts with for a type.
struct Range {
    double lower;
    double upper;
};
Range defaultRange(int type);

} // namespace ScopeSamples
