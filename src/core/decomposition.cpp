#include "rotaxis/decomposition.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "rotaxis/animation.h"
#include "rotaxis/floating_point.h"
#include "rotaxis/transforms.h"

namespace rotaxis {
namespace {

// Rodrigues' formula for row vectors, p' = p R: cos I - sin [u]x + (1 - cos) u u^T,
// in extended precision, between the moves to and from P.
TMatrix4 Rodrigues(const Decomposition& d) {
    Extended ux = d.dx, uy = d.dy, uz = d.dz;
    if (uz < 0) ux = -ux, uy = -uy, uz = -uz;
    const Extended length = Sqrt(ux * ux + uy * uy + uz * uz);
    ux /= length, uy /= length, uz /= length;
    const Extended c = Cos(Extended{d.angle}), s = Sin(Extended{d.angle}), t = 1 - c;
    const Extended column[3][3] = {{c + t * ux * ux, t * ux * uy - s * uz, t * ux * uz + s * uy},
                                   {t * uy * ux + s * uz, c + t * uy * uy, t * uy * uz - s * ux},
                                   {t * uz * ux - s * uy, t * uz * uy + s * ux, c + t * uz * uz}};
    TMatrix4 R{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) R[i][j] = static_cast<double>(column[j][i]);  // rows for row vectors
    R[3][3] = 1;
    return MatMul(MatMul(Translation({-d.P.x, -d.P.y, -d.P.z, 0}), R), Translation({d.P.x, d.P.y, d.P.z, 0}));
}

double LargestDifference(const TMatrix4& a, const TMatrix4& b) {
    double largest = 0;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) largest = std::max(largest, std::fabs(a[i][j] - b[i][j]));
    return largest;
}

}  // namespace

double TurnRadians(double degrees) { return std::fmod(degrees, 360.0) / (180 / std::numbers::pi); }

Decomposition Decompose(const TPoint3D& P, const TPoint3D& Q, double angle, AxisMethod method) {
    Decomposition d;
    d.P = P;
    d.Q = Q;
    d.angle = angle;
    d.method = method;
    d.dx = static_cast<double>(Extended{Q.x} - P.x);
    d.dy = static_cast<double>(Extended{Q.y} - P.y);
    d.dz = static_cast<double>(Extended{Q.z} - P.z);
    d.r = static_cast<double>(Sqrt(Extended{d.dx} * d.dx + Extended{d.dy} * d.dy));
    if (d.dx != 0 || d.dy != 0 || d.dz != 0) d.rodrigues = Rodrigues(d);
    try {
        d.aligned = AxisAlignment(P, Q, method);
    } catch (const FloatingPointFault& fault) {
        d.fault = fault;
        if (method == AxisMethod::Classic && d.rodrigues) d.byAtan2 = AxisAlignment(P, Q, AxisMethod::Atan2);
        // T(-P) needs no angle; Rz(phi) only phi, which the classic method
        // still finds for an axis parallel to the x-y plane.
        d.formed = 1;
        if (method == AxisMethod::Classic) {
            try {
                d.reached.phi = ClassicPhi(P, Q);
                d.formed = 2;
            } catch (const FloatingPointFault&) {
                // Rz(phi) is the factor that fails.
            }
        }
        return d;
    }
    // Past the angles only coordinates beyond the double range can fault,
    // as the turn itself would.
    try {
        d.factors = AxisRotationFactors(P, *d.aligned, angle);
        d.M = AxisRotation(P, Q, angle, method);
        const TPoint3D direction{d.dx, d.dy, d.dz, 0};
        d.afterPhi = TransformPoint(direction, (*d.factors)[1]);
        d.afterTheta = TransformPoint(*d.afterPhi, (*d.factors)[2]);
        if (d.rodrigues) d.largestDifference = LargestDifference(*d.M, *d.rodrigues);
        TMatrix4 power = *d.M;
        for (int step = 1; step < kFrameCount; ++step) power = MatMul(power, *d.M);
        TMatrix4 identity{};
        for (int i = 0; i < 4; ++i) identity[i][i] = 1;
        d.drift = LargestDifference(power, identity);
        d.formed = 7;
        d.reached = *d.aligned;
    } catch (const FloatingPointFault& fault) {
        // Whatever failed inside, it is one of the products.
        d.fault.emplace(fault.kind());
        d.fault->AddSite({FaultOperation::AxisFactors});
    }
    return d;
}

DecompositionStage StageOf(const Decomposition& d, const TBox& box, int whole, double t) {
    whole = std::clamp(whole, 0, d.formed);
    if (whole == d.formed) t = 0;
    std::optional<TMatrix4> W;
    const auto apply = [&](const TMatrix4& factor) { W = W ? MatMul(*W, factor) : factor; };
    for (int index = 0; index < whole; ++index) apply(AxisRotationFactor(index, 1, d.P, d.reached, d.angle));
    if (t > 0) apply(AxisRotationFactor(whole, t, d.P, d.reached, d.angle));
    DecompositionStage stage{{d.P.x, d.P.y, d.P.z, 1}, {d.Q.x, d.Q.y, d.Q.z, 1}, box};
    if (!W) return stage;
    stage.P = TransformPoint(stage.P, *W);
    stage.Q = TransformPoint(stage.Q, *W);
    stage.box = TransformBox(box, *W);
    return stage;
}

}  // namespace rotaxis
