/*
 * Builds the matrix that turns points about the line through P and Q. The axis is moved to the
 * origin and aligned with z by two angles, the turn is made about z, and the first three steps are
 * undone in reverse. AxisAlignment finds the angles, AxisRotationFactor makes one factor from
 * them, and AxisRotation multiplies the seven.
 */
#include "rotaxis/axis_rotation.h"

#include <cmath>
#include <numbers>

#include "rotaxis/floating_point.h"
#include "rotaxis/stored_angle.h"
#include "rotaxis/transforms.h"

namespace rotaxis {
namespace {

// The alignment angle that `operation` finds could not be found for the
// axis direction (dx, dy, dz).
FaultSite AlignmentSite(FaultOperation operation, Extended dx, Extended dy, Extended dz) {
    return {.operation = operation,
            .numbers = {static_cast<double>(dx), static_cast<double>(dy), static_cast<double>(dz)}};
}

}  // namespace

// The coordinates are widened to Extended before they are subtracted, so the differences are not
// first rounded to double.
double ClassicPhi(const TPoint3D& P, const TPoint3D& Q) {
    const Extended dx = Extended{Q.x} - P.x;
    const Extended dy = Extended{Q.y} - P.y;
    const Extended dz = Extended{Q.z} - P.z;
    // Rz(phi) carries the axis into the x-z plane, on the side of positive x.
    const Extended slope = Atan(WithFaultSite([&] { return Quotient(dy, dx); },
                                              [&] { return AlignmentSite(FaultOperation::AxisPhi, dx, dy, dz); }));
    // The arctangent cannot tell (dx, dy) from (-dx, -dy), so the sign of dx decides. For (1, 1)
    // the slope is pi/4 and phi is -pi/4; for (-1, 1) it is -pi/4 and phi is 5 pi/4, which
    // completes the direction's 3 pi/4 to a whole turn.
    return StoreAngle40(dx > 0 ? -slope : std::numbers::pi_v<Extended> - slope);
}

AlignmentAngles AxisAlignment(const TPoint3D& P, const TPoint3D& Q) {
    const Extended dx = Extended{Q.x} - P.x;
    const Extended dy = Extended{Q.y} - P.y;
    const Extended dz = Extended{Q.z} - P.z;
    const Extended r = SquareRoot(dx * dx + dy * dy);
    const double phi = ClassicPhi(P, Q);
    // Ry(theta) then carries it onto the z axis.
    const double theta = StoreAngle40(Atan(WithFaultSite(
        [&] { return Quotient(r, dz); }, [&] { return AlignmentSite(FaultOperation::AxisTheta, dx, dy, dz); })));
    return {phi, theta};
}

AlignmentAngles AxisAlignment(const TPoint3D& P, const TPoint3D& Q, AxisMethod method) {
    if (method == AxisMethod::Classic) return AxisAlignment(P, Q);
    Extended dx = Extended{Q.x} - P.x;
    Extended dy = Extended{Q.y} - P.y;
    Extended dz = Extended{Q.z} - P.z;
    // Equal points leave the axis without a direction, so this is raised as a fault before any
    // angle is computed.
    if (dx == 0 && dy == 0 && dz == 0) {
        FloatingPointFault fault(FloatingPointFault::Kind::InvalidOperation);
        fault.AddSite({FaultOperation::AxisDirection});
        throw fault;
    }
    // Turning the direction upward keeps theta between 0 and pi/2, as r is not negative. With dz =
    // 0 nothing is flipped, so the order of P and Q decides the sense of the turn.
    if (dz < 0) dx = -dx, dy = -dy, dz = -dz;
    const Extended r = SquareRoot(dx * dx + dy * dy);
    // No quotient is formed, so zero differences are allowed: (0, 2, 0) gives phi = -pi/2 and
    // theta = pi/2.
    return {StoreAngle40(-Atan2(dy, dx)), StoreAngle40(Atan2(r, dz))};
}

std::array<TMatrix4, 7> AxisRotationFactors(const TPoint3D& P, const AlignmentAngles& aligned, double angle) {
    std::array<TMatrix4, 7> factors;
    for (int index = 0; index < 7; ++index) factors[index] = AxisRotationFactor(index, 1, P, aligned, angle);
    return factors;
}

// `t` scales the factor's angle or offset, so values between 0 and 1 give a part of that move. An
// index outside 0 to 5 gives the move back to P.
TMatrix4 AxisRotationFactor(int index, double t, const TPoint3D& P, const AlignmentAngles& aligned, double angle) {
    // Negating a stored angle or a coordinate is exact, and so is a product
    // with t = 1: the whole factor is the one the turn composes.
    switch (index) {
        case 0:
            return Translation({-P.x * t, -P.y * t, -P.z * t, 0});
        case 1:
            return RotationZ(aligned.phi * t);
        case 2:
            return RotationY(aligned.theta * t);
        case 3:
            return RotationZ(angle * t);
        case 4:
            return RotationY(-aligned.theta * t);
        case 5:
            return RotationZ(-aligned.phi * t);
        default:
            return Translation({P.x * t, P.y * t, P.z * t, 0});
    }
}

TMatrix4 AxisRotation(const TPoint3D& P, const TPoint3D& Q, double angle) {
    return AxisRotation(P, Q, angle, AxisMethod::Classic);
}

TMatrix4 AxisRotation(const TPoint3D& P, const TPoint3D& Q, double angle, AxisMethod method) {
    const std::array<TMatrix4, 7> factors = AxisRotationFactors(P, AxisAlignment(P, Q, method), angle);
    TMatrix4 W = factors[0];
    // Points are row vectors, so the factor applied next is multiplied on the right; reversing the
    // order would give another transformation.
    for (size_t i = 1; i < factors.size(); ++i) W = MatMul(W, factors[i]);
    return W;
}

}  // namespace rotaxis
