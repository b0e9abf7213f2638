#include <cmath>

#include "rotaxis/draw3d.h"
#include "rotaxis/floating_point.h"

namespace rotaxis {
namespace {

uint32_t ColorValue(uint8_t red, uint8_t green, uint8_t blue) {
    return red + 256u * green + 65536u * blue;
}

// (P - E) c + E, coordinate by coordinate.
TPoint3D AlongRayFromEye(const TPoint3D& E, const TPoint3D& P, double c) {
    return {StoreDouble((Extended{P.x} - E.x) * c + E.x), StoreDouble((Extended{P.y} - E.y) * c + E.y),
            StoreDouble((Extended{P.z} - E.z) * c + E.z), 0};
}

// The spherical kind's samples of the segment from P1 to P2, at t = 0, 0.05,
// ..., 1: visit(n, sample) for each. The running sum ends at 1 + 2^-52 on the
// 21st sample and passes 1.05 with the next addition. Returns the number of
// samples.
template <typename Visit>
size_t ForEachSample(const TPoint3D& P1, const TPoint3D& P2, Visit&& visit) {
    // 1.05 and 0.05 rounded to 64 bits, as the decimal constants were.
    const Extended end = Extended{105} / 100, step = Extended{1} / 20;
    size_t n = 0;
    for (double t = 0; t <= end; t = StoreDouble(t + step), ++n) {
        visit(n, TPoint3D{StoreDouble((Extended{P2.x} - P1.x) * t + P1.x),
                          StoreDouble((Extended{P2.y} - P1.y) * t + P1.y),
                          StoreDouble((Extended{P2.z} - P1.z) * t + P1.z), 0});
    }
    return n;
}

}  // namespace

void TDraw3D::Line3D(TPoint3D P1, TPoint3D P2, uint8_t red, uint8_t green, uint8_t blue) {
    WithFaultSite([&] { DrawSegment(P1, P2, red, green, blue); },
                  [&] { return FaultSite{.operation = FaultOperation::Segment, .points = {P1, P2}}; });
}

void TDraw3D::DrawSegment(const TPoint3D& P1, const TPoint3D& P2, uint8_t red, uint8_t green, uint8_t blue) {
    const Projection projection = ProjectionOfKind(ProjKind);
    if (projection != Projection::Spherical) {
        TPoint3D A = P1;
        TPoint3D B = P2;
        if (projection == Projection::Central) {
            A = CentralToPlane(P1);
            B = CentralToPlane(P2);
        }
        // Every pixel coordinate is found before anything changes, so a fault
        // leaves the picture and the pen as they were.
        const PlanePoint a = Project(A);
        const PlanePoint b = Project(B);
        const int32_t xA = ScreenX(a.u);
        const int32_t yA = ScreenY(a.v);
        const int32_t xB = ScreenX(b.u);
        const int32_t yB = ScreenY(b.v);
        Image.Canvas.Pen.Color = ColorValue(red, green, blue);
        Image.Canvas.MoveTo(xA, yA);
        Image.Canvas.LineTo(xB, yB);
        return;
    }

    // Spherical kind: the samples carried onto the sphere, joined as a polyline.
    // A fault while carrying a sample keeps the samples stored before it.
    const size_t n = ForEachSample(P1, P2, [this](size_t k, const TPoint3D& sample) {
        Samples[k].x = sample.x;
        Samples[k].y = sample.y;
        Samples[k].z = sample.z;
        const TPoint3D onSphere = CentralToSphere(sample);
        SphereSamples[k].x = onSphere.x;
        SphereSamples[k].y = onSphere.y;
        SphereSamples[k].z = onSphere.z;
    });
    PlanePoint p = Project(SphereSamples[0]);
    Image.Canvas.Pen.Color = ColorValue(red, green, blue);
    const int32_t x0 = ScreenX(p.u);
    const int32_t y0 = ScreenY(p.v);
    Image.Canvas.MoveTo(x0, y0);
    for (size_t k = 1; k < n; ++k) {
        p = Project(SphereSamples[k]);
        const int32_t x = ScreenX(p.u);
        const int32_t y = ScreenY(p.v);
        Image.Canvas.LineTo(x, y);
    }
}

std::vector<PlanePoint> TDraw3D::SegmentInPlane(const TPoint3D& P1, const TPoint3D& P2) const {
    const Projection projection = ProjectionOfKind(ProjKind);
    if (projection == Projection::Central) return {Project(CentralToPlane(P1)), Project(CentralToPlane(P2))};
    if (projection == Projection::Parallel) return {Project(P1), Project(P2)};
    std::vector<PlanePoint> points;
    ForEachSample(P1, P2, [&](size_t, const TPoint3D& sample) { points.push_back(Project(CentralToSphere(sample))); });
    return points;
}

TPoint3D TDraw3D::CentralToPlane(const TPoint3D& P) const {
    const TPoint3D& E = Eye;
    const TPoint3D& d = ViewDir;
    const double numerator = StoreDouble((-Extended{d.x} * E.x - Extended{d.y} * E.y) - Extended{d.z} * E.z);
    const Extended denominator =
        ((Extended{P.x} - E.x) * d.x + (Extended{P.y} - E.y) * d.y) + (Extended{P.z} - E.z) * d.z;
    const double c =
        WithFaultSite([&] { return StoreDouble(Quotient(numerator, denominator)); },
                      [&] { return FaultSite{.operation = FaultOperation::CentralProjection, .points = {P}}; });
    return AlongRayFromEye(E, P, c);
}

TPoint3D TDraw3D::CentralToSphere(const TPoint3D& P) const {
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
