/*
 * Points are rows multiplied from the left, p * m, so MatMul(a, b) gives the matrix that applies a
 * first and then b. Each term is added in Extended and the sum stored as a double before the next,
 * so the order of the additions is part of the result.
 */
#include "rotaxis/transforms.h"

#include <cmath>

#include "rotaxis/floating_point.h"

namespace rotaxis {
namespace {

constexpr TMatrix4 kIdentity{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

double Cosine(double angle) { return StoreDouble(Cos(Extended{angle})); }
double Sine(double angle) { return StoreDouble(Sin(Extended{angle})); }

}  // namespace

TPoint3D TransformPoint(const TPoint3D& p, const TMatrix4& m) {
    const double in[4] = {p.x, p.y, p.z, p.w};
    double out[4] = {0, 0, 0, 0};
    for (int j = 0; j < 4; ++j) {
        for (int k = 0; k < 4; ++k) out[j] = StoreDouble(out[j] + Extended{in[k]} * m[k][j]);
    }
    return {out[0], out[1], out[2], out[3]};
}

TBox TransformBox(const TBox& b, const TMatrix4& m) {
    TBox result;
    for (size_t i = 0; i < b.size(); ++i) result[i] = TransformPoint(b[i], m);
    return result;
}

TMatrix4 MatMul(const TMatrix4& a, const TMatrix4& b) {
    TMatrix4 c{};
    for (int i = 0; i < 4; ++i) {
        for (int k = 0; k < 4; ++k) {
            for (int j = 0; j < 4; ++j) c[i][j] = StoreDouble(c[i][j] + Extended{a[i][k]} * b[k][j]);
        }
    }
    return c;
}

TMatrix4 Translation(const TPoint3D& v) {
    TMatrix4 m = kIdentity;
    // The offset sits in row 3 and is scaled by p.w: with w = 1, (1, 2, 3) moved by (10, 0, 0)
    // gives (11, 2, 3).
    m[3] = {v.x, v.y, v.z, 1};
    return m;
}

TMatrix4 RotationY(double angle) {
    const double c = Cosine(angle);
    const double s = Sine(angle);
    // A positive angle turns the x axis toward z.
    return {{{c, 0, s, 0}, {0, 1, 0, 0}, {-s, 0, c, 0}, {0, 0, 0, 1}}};
}

TMatrix4 RotationZ(double angle) {
    const double c = Cosine(angle);
    const double s = Sine(angle);
    // A positive angle turns the x axis toward y.
    return {{{c, s, 0, 0}, {-s, c, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
}

}  // namespace rotaxis
