#include "rotaxis/axis_rotation.h"

#include <cmath>
#include <numbers>

#include "rotaxis/floating_point.h"
#include "rotaxis/stored_angle.h"
#include "rotaxis/transforms.h"

namespace rotaxis {

TMatrix4 AxisRotation(const TPoint3D& P, const TPoint3D& Q, double angle) {
    const Extended dx = Extended{Q.x} - P.x;
    const Extended dy = Extended{Q.y} - P.y;
    const Extended dz = Extended{Q.z} - P.z;
    const Extended r = SquareRoot(dx * dx + dy * dy);

    TPoint3D v{-P.x, -P.y, -P.z, 0};
    TMatrix4 W = Translation(v);

    // Rz(phi) carries the axis into the x-z plane, on the side of positive x.
    const Extended slope = std::atan(Quotient(dy, dx));
    double phi = StoreAngle40(dx > 0 ? -slope : std::numbers::pi_v<Extended> - slope);
    W = MatMul(W, RotationZ(phi));

    // Ry(theta) then carries it onto the z axis.
    double theta = StoreAngle40(std::atan(Quotient(r, dz)));
    W = MatMul(W, RotationY(theta));

    W = MatMul(W, RotationZ(angle));

    theta = -theta;
    W = MatMul(W, RotationY(theta));
    phi = -phi;
    W = MatMul(W, RotationZ(phi));
    v = {-v.x, -v.y, -v.z, 0};
    return MatMul(W, Translation(v));
}

}  // namespace rotaxis
