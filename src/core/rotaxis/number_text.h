#pragma once

#include <string>
#include <string_view>

#include "rotaxis/types.h"

namespace rotaxis {

// The number in a field's text. Never rejects a text: after optional leading
// blanks and one sign, digits with an optional point and an optional exponent
// give their value; any other text gives the mantissa digits read before its
// first bad character, run together, without sign, point or exponent
// ("2.5x" is 25, "-3 " is 3). A value beyond the double range is a
// FloatingPointFault (overflow); one too small becomes 0 or subnormal.
double TextToNumber(std::string_view text);

// x with the given number of decimals, rounded half away from zero on the
// digits of its 18-significant-digit form (17 decimals below 10), "-" for
// every negative value, padded with blanks on the left to width. From 2^120
// on: two significant digits in scientific form, " 1.3E+0036".
std::string FormatFixed(double x, int width, int decimals);

// A number as a learner reads it in an explanation: the shortest text that
// reads back to the same double, whatever the locale.
std::string NumberForReading(double x);

// "(x, y, z)" with each coordinate as NumberForReading writes it.
std::string PointForReading(const TPoint3D& p);

}  // namespace rotaxis
