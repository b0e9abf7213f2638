#pragma once

// Plain 3-D vectors and Rodrigues' formula, to check the program's turns
// against a computation of another kind than its matrices.
#include <cmath>

#include "rotaxis/types.h"

namespace rodrigues {

struct Vector {
    double x, y, z;
};

inline Vector Of(const rotaxis::TPoint3D& p) { return {p.x, p.y, p.z}; }
inline Vector Minus(const Vector& a, const Vector& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vector Plus(const Vector& a, const Vector& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vector Times(const Vector& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline double Dot(const Vector& a, const Vector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vector Cross(const Vector& a, const Vector& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// v turned by `angle` counter-clockwise about the unit vector u (the right-hand
// rule), about a line through the origin.
inline Vector Rodrigues(const Vector& v, const Vector& u, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return Plus(Plus(Times(v, c), Times(Cross(u, v), s)), Times(u, Dot(u, v) * (1 - c)));
}

}  // namespace rodrigues
