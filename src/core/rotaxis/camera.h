#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "rotaxis/floating_point.h"
#include "rotaxis/types.h"

namespace rotaxis {

// How a camera projects its segments. Parallel is the axonometric view of the
// two angles; the other two look from an eye on the viewing direction.
enum class Projection { Parallel, Central, Spherical };

// A camera keeps its kind as a byte, where 0 and 1 mean parallel, 2 central
// and anything from 3 on spherical; these read and write it.
inline constexpr Projection ProjectionOfKind(uint8_t kind) {
    return kind <= 1 ? Projection::Parallel : kind == 2 ? Projection::Central : Projection::Spherical;
}
inline constexpr uint8_t KindOfProjection(Projection projection) {
    return projection == Projection::Parallel ? 1 : projection == Projection::Central ? 2 : 3;
}

// The parallel projection: (x, y, z) lands at u = ux x + uy y + uz z,
// v = vx x + vy y + vz z.
struct ProjectionCoefficients {
    double ux{}, vx{}, uy{}, vy{}, uz{}, vz{};
    friend bool operator==(const ProjectionCoefficients&, const ProjectionCoefficients&) = default;
};

// Where the viewer stands and how points of space land on the picture plane.
// Every field is 0 until something sets it. A FloatingPointFault ends an
// operation where it arises, with what was stored before it kept.
struct Camera {
    uint8_t Kind = 0;       // 0, 1 parallel; 2 central onto the picture plane; 3 to 255 spherical
    TPoint3D Eye;           // centre of the central and spherical kinds
    TPoint3D TowardViewer;  // unit vector from the origin toward the viewer, perpendicular to the picture plane
    ProjectionCoefficients Coefficients;

    // The axonometric view from the horizontal angle A (azimuth) and the
    // vertical angle B (elevation), in degrees: the parallel kind, the
    // direction toward the viewer and the coefficients.
    void SetAxonometric(double A, double B);
    // The parallel projection of p by the coefficients, whatever the kind;
    // the other kinds project the point they carry p to.
    PlanePoint Project(const TPoint3D& p) const;

    // The picture-plane points that the segment from P1 to P2 is drawn as, in
    // the kind of Kind: its two ends, or the 21 samples of the spherical kind.
    std::vector<PlanePoint> SegmentInPlane(const TPoint3D& P1, const TPoint3D& P2) const;
    // Where the line from Eye through P meets the plane through the origin
    // perpendicular to TowardViewer (w of the result is 0).
    TPoint3D CentralToPlane(const TPoint3D& P) const;
    // The point at distance |Eye| - 1 from Eye on the ray through P.
    TPoint3D CentralToSphere(const TPoint3D& P) const;
};

// The spherical kind's samples of the segment from P1 to P2, at t = 0, 0.05,
// ..., 1: visit(n, sample) for each, w of the sample 0. The running sum ends
// at 1 + 2^-52 on the 21st sample and passes 1.05 with the next addition.
// Returns the number of samples.
template <typename Visit>
size_t ForEachSphericalSample(const TPoint3D& P1, const TPoint3D& P2, Visit&& visit) {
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

}  // namespace rotaxis
