#pragma once

#include "rotaxis/types.h"

namespace rotaxis {

// The rotation by angle (radians) about the line through P and Q:
// T(-P) Rz(phi) Ry(theta) Rz(angle) Ry(-theta) Rz(-phi) T(P), taken from left
// to right. Counter-clockwise seen from the end of the axis that lies higher
// in z, so swapping P and Q gives the same matrix.
// An axis with Q.x = P.x, or with Q.z = P.z, raises a FloatingPointFault:
// division by zero, or an invalid operation when Q.y = P.y as well.
TMatrix4 AxisRotation(const TPoint3D& P, const TPoint3D& Q, double angle);

}  // namespace rotaxis
