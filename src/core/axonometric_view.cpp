#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "rotaxis/draw3d.h"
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

}  // namespace

// The projection is built from the picture plane n . p = 1, which touches the
// unit sphere at the view direction n: the axes' intercepts with it give the
// angles between the axes' images and how much each axis is shortened. This
// holds for a horizontal angle up to 90; larger angles are reduced by up to
// two quarter turns and the coefficients turned back afterwards.
void TDraw3D::SetView(double A, double B) {
    ProjKind = KindOfProjection(Projection::Parallel);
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
    ViewDir.x = n.x;
    ViewDir.y = n.y;
    ViewDir.z = n.z;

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

    Proj.ux = StoreDouble(SineFromCosine(t1) * -Extended{t3});
    Proj.vx = StoreDouble(Extended{t3} * t1);
    Proj.uy = StoreDouble(SineFromCosine(t2) * t4);
    Proj.vy = StoreDouble(Extended{t4} * t2);
    Proj.uz = 0;
    Proj.vz = StoreDouble(cosB);

    if (!(A > 90)) return;

    const Extended fullA = Radians(A);
    const Extended fullB = Radians(B);
    ViewDir.x = StoreDouble(Cos(fullB) * Cos(fullA));
    ViewDir.y = StoreDouble(Cos(fullB) * Sin(fullA));
    ViewDir.z = StoreDouble(Sin(fullB));

    if (A >= 270) {
        // The reduced angle was A - 180, whose coefficients are those of 360 - A.
        Proj.ux = -Proj.ux;
        Proj.vy = -Proj.vy;
        return;
    }
    // A quarter turn carries the coefficients of an angle to those of angle + 90.
    double remaining = A;
    do {
        remaining = StoreDouble(Extended{remaining} - 90);
        std::swap(Proj.ux, Proj.uy);
        std::swap(Proj.vx, Proj.vy);
        Proj.ux = -Proj.ux;
        Proj.vx = -Proj.vx;
    } while (remaining > 90);
}

PlanePoint TDraw3D::Project(const TPoint3D& p) const {
    return {StoreDouble((Extended{Proj.ux} * p.x + Extended{Proj.uy} * p.y) + Extended{Proj.uz} * p.z),
            StoreDouble((Extended{Proj.vx} * p.x + Extended{Proj.vy} * p.y) + Extended{Proj.vz} * p.z)};
}

}  // namespace rotaxis
