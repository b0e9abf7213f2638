#pragma once

#include "rotaxis/floating_point.h"

namespace rotaxis {

// The alignment angles of an axis rotation are kept in a 48-bit real: a sign,
// an 8-bit exponent and 40 significant bits. The conversion keeps the 40
// leading bits and adds the first dropped bit (nearest, ties away from zero);
// magnitudes below the format's smallest, 2^-128, become 0. Every 40-bit value
// is exact as a double, so negating the stored angle is exact.
double StoreAngle40(Extended value);

}  // namespace rotaxis
