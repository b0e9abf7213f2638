#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "rotaxis/camera.h"
#include "rotaxis/picture.h"
#include "rotaxis/pixel_mapping.h"
#include "rotaxis/types.h"

namespace rotaxis {

// The twelve edges of a box as pairs of corners: the rings A B C D and
// A' B' C' D', then A A' to D D'. With these directions each of A, B, C, D is
// the first (drawn) pixel of two edges and each of A', B', C', D' of one; one
// not-xor pass therefore shows the primed corners and leaves A, B, C, D as
// they were.
inline constexpr int kBoxEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                         {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

// The scene as the program shows it, without any window: a picture, the
// camera, the visible window and the pixel mapping set up from it, and the
// drawing of segments, boxes and axes through them onto the picture. Every
// field is 0 until something sets it. A FloatingPointFault ends an
// operation where it arises, with what was stored before it kept.
class SceneView {
public:
    static constexpr size_t kSampleCapacity = 801;

    Picture Image;
    rotaxis::Camera Camera;
    // The visible window as it was last given. The mapping follows it only
    // when a view is set up, so between set-ups the two may differ; the axes
    // take their lengths from the window.
    VisibleWindow Window;
    PixelMapping Mapping;
    TPoint3D AxisX, AxisY, AxisZ, Origin;  // the drawn axes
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

    // The segment from P1 to P2 in the pen's mode, in the camera's kind: the
    // points of Camera.SegmentInPlane joined on the picture.
    void DrawSegment(TPoint3D P1, TPoint3D P2, uint8_t red, uint8_t green, uint8_t blue);
    // The twelve edges of kBoxEdges.
    void DrawBox(TBox box, uint8_t red, uint8_t green, uint8_t blue);

private:
    // DrawSegment without the site it adds to a fault.
    void JoinSegment(const TPoint3D& P1, const TPoint3D& P2, uint8_t red, uint8_t green, uint8_t blue);
};

// The x, y and z axes from the origin in red; x and z take the length X2 of
// the visible window, y the length Y2.
void DrawAxes(SceneView& view);

}  // namespace rotaxis
