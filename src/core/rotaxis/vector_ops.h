#pragma once

#include "rotaxis/types.h"

namespace rotaxis {

// These read and write x, y and z only; the w of VecSub's result is 0.

// The vector from a to b: b - a.
TPoint3D VecSub(const TPoint3D& a, const TPoint3D& b);

// (a.x b.x + a.y b.y) + a.z b.z, summed in extended precision.
double VecDot(const TPoint3D& a, const TPoint3D& b);

// The square root of (x^2 + y^2) + z^2, in extended precision.
double VecLen(const TPoint3D& a);

}  // namespace rotaxis
