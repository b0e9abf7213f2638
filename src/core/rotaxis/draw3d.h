#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "rotaxis/picture.h"
#include "rotaxis/types.h"

namespace rotaxis {

// The twelve edges of a box as pairs of corners: the rings A B C D and
// A' B' C' D', then A A' to D D'. With these directions each of A, B, C, D is
// the first (drawn) pixel of two edges and each of A', B', C', D' of one; one
// not-xor pass therefore shows the primed corners and leaves A, B, C, D as
// they were.
inline constexpr int kBoxEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                         {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

// How a view projects its segments. Parallel is the axonometric view of the
// two angles; the other two look from an eye on the viewing direction.
enum class Projection { Parallel, Central, Spherical };

// The view keeps its kind as the byte ProjKind, where 0 and 1 mean parallel,
// 2 central and anything from 3 on spherical; these read and write it.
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

// The view's state without any window: the picture, the projection, the
// mapping of the picture plane to pixels and the drawing of segments and
// boxes. Every field is 0 until something sets it. A FloatingPointFault ends
// an operation where it arises, with what was stored before it kept.
class TDraw3D {
public:
    static constexpr size_t kSampleCapacity = 801;

    Picture Image;

    uint8_t ProjKind = 0;  // 0, 1 parallel; 2 central onto the picture plane; 3 to 255 spherical
    TPoint3D Eye;          // centre of the central and spherical kinds
    TPoint3D ViewDir;      // unit vector from the origin toward the viewer
    double ScaleX = 0;     // pixels per unit of u
    double ScaleY = 0;     // pixels per unit of v
    double OffsetX = 0;    // pixel column of u = 0
    double OffsetY = 0;    // pixel row of v = 0
    TPoint3D AxisX, AxisY, AxisZ, Origin;  // the drawn axes
    ProjectionCoefficients Proj;
    double X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;  // the visible window of the picture plane
    // Scratch storage of the spherical kind, so that drawing allocates nothing;
    // a segment uses entries 0 to 20.
    std::array<TPoint3D, kSampleCapacity> Samples{};
    std::array<TPoint3D, kSampleCapacity> SphereSamples{};

    // The picture: a fresh white W x H picture.
    void SetPictureSize(int32_t W, int32_t H);
    // Every pixel (red, green, blue), written straight into the rows: the
    // canvas and its pen are not involved. The whole picture is marked as
    // changed.
    void FillPicture(uint8_t red, uint8_t green, uint8_t blue);

    // The mapping of the picture plane to pixels: u = X1 to column 0, u = X2 to
    // column W, v = Y2 to row 0, v = Y1 to row H of the picture.
    void SetWindow(double X1, double X2, double Y1, double Y2);
    int32_t ScreenX(double u) const;
    int32_t ScreenY(double v) const;

    // The axonometric view from the horizontal angle A (azimuth) and the
    // vertical angle B (elevation), in degrees.
    void SetView(double A, double B);
    PlanePoint Project(const TPoint3D& p) const;

    // The segment from P1 to P2 in the pen's mode, in the projection kind of
    // ProjKind.
    void Line3D(TPoint3D P1, TPoint3D P2, uint8_t red, uint8_t green, uint8_t blue);
    // The picture-plane points that Line3D joins for that segment: its two
    // ends, or the 21 samples of the spherical kind. Nothing is stored.
    std::vector<PlanePoint> SegmentInPlane(const TPoint3D& P1, const TPoint3D& P2) const;
    // Where the line from Eye through P meets the plane through the origin
    // perpendicular to ViewDir (w of the result is 0).
    TPoint3D CentralToPlane(const TPoint3D& P) const;
    // The point at distance |Eye| - 1 from Eye on the ray through P.
    TPoint3D CentralToSphere(const TPoint3D& P) const;

    // The twelve edges of kBoxEdges.
    void DrawBox(TBox box, uint8_t red, uint8_t green, uint8_t blue);

private:
    // Line3D without the site it adds to a fault.
    void DrawSegment(const TPoint3D& P1, const TPoint3D& P2, uint8_t red, uint8_t green, uint8_t blue);
};

// The x, y and z axes from the origin in red; x and z take the length X2,
// y the length Y2.
void DrawAxes(TDraw3D& view);

}  // namespace rotaxis
