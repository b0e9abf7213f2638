/*
 * Rounds an angle to 40 significant bits, halves away from zero, and turns magnitudes below 2^-128
 * into zero.
 */
#include "rotaxis/stored_angle.h"

#include <cmath>
#include <cstdint>

namespace rotaxis {

double StoreAngle40(Extended value) {
    if (value == 0) return 0;
    int exponent = 0;
    const Extended fraction = Frexp(Fabs(value), &exponent);  // in [0.5, 1)
    const Extended scaled = Ldexp(fraction, 40);              // in [2^39, 2^40), exact
    uint64_t kept = static_cast<uint64_t>(scaled);
    // Rounding up can carry kept to 2^40, which Ldexp still scales to the right value.
    if (scaled - static_cast<Extended>(kept) >= 0.5) ++kept;
    const Extended magnitude = Ldexp(static_cast<Extended>(kept), exponent - 40);
    if (magnitude < 0x1p-128) return 0;
    const double stored = StoreDouble(magnitude);
    return value < 0 ? -stored : stored;
}

}  // namespace rotaxis
