#pragma once

#include "rotaxis/types.h"

namespace rotaxis {

// Every partial sum of a product is stored as a double, in the order of k.

// p m: r_j = (((0 + x m[0][j]) + y m[1][j]) + z m[2][j]) + w m[3][j].
TPoint3D TransformPoint(const TPoint3D& p, const TMatrix4& m);

// Every corner times m, corner order kept.
TBox TransformBox(const TBox& b, const TMatrix4& m);

// a b: a point multiplied by the product is moved by a first, then by b.
TMatrix4 MatMul(const TMatrix4& a, const TMatrix4& b);

// The move by +v; v.w is ignored, m[3][3] is 1.
TMatrix4 Translation(const TPoint3D& v);

// Turns the x axis toward the z axis: (1, 0, 0) goes to (cos, 0, sin).
TMatrix4 RotationY(double angle);

// Turns the x axis toward the y axis: (1, 0, 0) goes to (cos, sin, 0).
TMatrix4 RotationZ(double angle);

}  // namespace rotaxis
