#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "rotaxis/camera.h"
#include "rotaxis/floating_point.h"
#include "rotaxis/vector_ops.h"

namespace rotaxis {
namespace {

const Extended kPi = std::numbers::pi_v<Extended>;
const Extended kOneDegree = Extended{1} / 180;

Extended Radians(double degrees) { return (kPi * degrees) * kOneDegree; }

// The cosine of the angle between e1 and e2: dot / |e1| / |e2|.
double CosineBetween(const TPoint3D& e1, const TPoint3D& e2) {
    return StoreDouble(Quotient(Quotient(VecDot(e1, e2), VecLen(e1)), VecLen(e2)));
}

// The sine belonging to a cosine. Where the exact cosine is +-1, rounding can
// carry t just beyond it; the radicand is then taken as 0, which gives the
// exact view at 90, 180 and 270 degrees.
Extended SineFromCosine(double t) { return SquareRoot(std::max(1 - Extended{t} * t, Extended{0})); }

// (P - E) c + E, coordinate by coordinate.
TPoint3D AlongRayFromEye(const TPoint3D& E, const TPoint3D& P, double c) {
    return {StoreDouble((Extended{P.x} - E.x) * c + E.x), StoreDouble((Extended{P.y} - E.y) * c + E.y),
            StoreDouble((Extended{P.z} - E.z) * c + E.z), 0};
}

}  // namespace

// The projection is built from the picture plane n . p = 1, which touches the
// unit sphere at n, the direction toward the viewer: the axes' intercepts with it give the
// angles between the axes' images and how much each axis is shortened. This
// holds for a horizontal angle up to 90; larger angles are reduced by up to
// two quarter turns and the coefficients turned back afterwards.
void Camera::SetAxonometric(double A, double B) {
    Kind = KindOfProjection(Projection::Parallel);
    double a = A;
    if (a > 90) a = StoreDouble(Extended{a} - 90);
    if (a > 90) a = StoreDouble(Extended{a} - 90);
    a = StoreDouble(Radians(a));
    const double b = StoreDouble(Radians(B));

    const Extended cosB = Cos(Extended{b});
    TPoint3D n;
    n.x = StoreDouble(cosB * Cos(Extended{a}));
    n.y = StoreDouble(cosB * Sin(Extended{a}));
    n.z = StoreDouble(Sin(Extended{b}));
    TowardViewer.x = n.x;
    TowardViewer.y = n.y;
    TowardViewer.z = n.z;

    // Where the axis `axis` meets the picture plane: 1 / its component.
    auto intercept = [A, B](char axis, double component) {
        return WithFaultSite([component] { return StoreDouble(Quotient(1, component)); },
                             [&] {
                                 return FaultSite{.operation = FaultOperation::ViewIntercept,
                                                  .axis = axis,
                                                  .numbers = {component, A, B}};
                             });
    };
    const TPoint3D Ix{intercept('x', n.x), 0, 0, 0};
    const TPoint3D Iy{0, intercept('y', n.y), 0, 0};
    const TPoint3D Iz{0, 0, intercept('z', n.z), 0};
    const TPoint3D O{};

    const double t1 = CosineBetween(VecSub(n, Ix), VecSub(n, Iz));
    const double t2 = CosineBetween(VecSub(n, Iy), VecSub(n, Iz));
    const double t3 = CosineBetween(VecSub(Ix, O), VecSub(Ix, n));
    const double t4 = CosineBetween(VecSub(Iy, O), VecSub(Iy, n));

    Coefficients.ux = StoreDouble(SineFromCosine(t1) * -Extended{t3});
    Coefficients.vx = StoreDouble(Extended{t3} * t1);
    Coefficients.uy = StoreDouble(SineFromCosine(t2) * t4);
    Coefficients.vy = StoreDouble(Extended{t4} * t2);
    Coefficients.uz = 0;
    Coefficients.vz = StoreDouble(cosB);

    if (!(A > 90)) return;

    const Extended fullA = Radians(A);
    const Extended fullB = Radians(B);
    TowardViewer.x = StoreDouble(Cos(fullB) * Cos(fullA));
    TowardViewer.y = StoreDouble(Cos(fullB) * Sin(fullA));
    TowardViewer.z = StoreDouble(Sin(fullB));

    if (A >= 270) {
        // The reduced angle was A - 180, whose coefficients are those of 360 - A.
        Coefficients.ux = -Coefficients.ux;
        Coefficients.vy = -Coefficients.vy;
        return;
    }
    // A quarter turn carries the coefficients of an angle to those of angle + 90.
    double remaining = A;
    do {
        remaining = StoreDouble(Extended{remaining} - 90);
        std::swap(Coefficients.ux, Coefficients.uy);
        std::swap(Coefficients.vx, Coefficients.vy);
        Coefficients.ux = -Coefficients.ux;
        Coefficients.vx = -Coefficients.vx;
    } while (remaining > 90);
}

PlanePoint Camera::Project(const TPoint3D& p) const {
    const ProjectionCoefficients& c = Coefficients;
    return {StoreDouble((Extended{c.ux} * p.x + Extended{c.uy} * p.y) + Extended{c.uz} * p.z),
            StoreDouble((Extended{c.vx} * p.x + Extended{c.vy} * p.y) + Extended{c.vz} * p.z)};
}

std::vector<PlanePoint> Camera::SegmentInPlane(const TPoint3D& P1, const TPoint3D& P2) const {
    const Projection projection = ProjectionOfKind(Kind);
    if (projection == Projection::Central) return {Project(CentralToPlane(P1)), Project(CentralToPlane(P2))};
    if (projection == Projection::Parallel) return {Project(P1), Project(P2)};
    std::vector<PlanePoint> points;
    ForEachSphericalSample(P1, P2,
                           [&](size_t, const TPoint3D& sample) { points.push_back(Project(CentralToSphere(sample))); });
    return points;
}

TPoint3D Camera::CentralToPlane(const TPoint3D& P) const {
    const TPoint3D& E = Eye;
    const TPoint3D& d = TowardViewer;
    const double numerator = StoreDouble((-Extended{d.x} * E.x - Extended{d.y} * E.y) - Extended{d.z} * E.z);
    const Extended denominator =
        ((Extended{P.x} - E.x) * d.x + (Extended{P.y} - E.y) * d.y) + (Extended{P.z} - E.z) * d.z;
    const double c =
        WithFaultSite([&] { return StoreDouble(Quotient(numerator, denominator)); },
                      [&] { return FaultSite{.operation = FaultOperation::CentralProjection, .points = {P}}; });
    return AlongRayFromEye(E, P, c);
}

TPoint3D Camera::CentralToSphere(const TPoint3D& P) const {
    const TPoint3D& E = Eye;
    const double radius =
        StoreDouble(SquareRoot((Extended{E.x} * E.x + Extended{E.y} * E.y) + Extended{E.z} * E.z) - 1);
    const Extended dx = Extended{E.x} - P.x;
    const Extended dy = Extended{E.y} - P.y;
    const Extended dz = Extended{E.z} - P.z;
    const Extended distance = SquareRoot((dx * dx + dy * dy) + dz * dz);
    const double c =
        WithFaultSite([&] { return StoreDouble(Quotient(radius, distance)); },
                      [&] { return FaultSite{.operation = FaultOperation::SphericalProjection, .points = {P}}; });
    return AlongRayFromEye(E, P, c);
}

}  // namespace rotaxis
