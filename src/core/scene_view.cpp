/*
 * Fills the picture with one colour and draws 3D segments, box edges and axes into it as pen
 * lines. A segment's points go through the camera, which projects them to plane coordinates, then
 * through the mapping, which gives pixel columns and rows, and last to the canvas pen. Boxes and
 * axes are broken into segments, so the projection kind matters in JoinSegment alone. Spherical
 * segments leave their points in Samples and SphereSamples, which the next such segment
 * overwrites.
 */
#include "rotaxis/scene_view.h"

#include <cstring>

#include "rotaxis/floating_point.h"

namespace rotaxis {
namespace {

uint32_t ColorValue(uint8_t red, uint8_t green, uint8_t blue) {
    // Red takes the lowest byte and blue the third: (255, 0, 0) gives 255, (0, 0, 255) gives
    // 16711680.
    return red + 256u * green + 65536u * blue;
}

}  // namespace

void SceneView::SetPictureSize(int32_t W, int32_t H) { Image.Reset(W, H); }

void SceneView::FillPicture(uint8_t red, uint8_t green, uint8_t blue) {
    // With no rows there is no row 0 to fill or copy from.
    if (Image.Height() > 0) {
        // The first row pixel by pixel, the others as copies of it.
        uint8_t* first = Image.Row(0);
        for (int32_t c = 0; c < Image.Width(); ++c) {
            // Pixels are stored blue first, the reverse of the parameter order.
            first[3 * c] = blue;
            first[3 * c + 1] = green;
            first[3 * c + 2] = red;
        }
        const size_t rowBytes = static_cast<size_t>(Image.Width()) * 3;
        for (int32_t r = 1; r < Image.Height(); ++r) std::memcpy(Image.Row(r), first, rowBytes);
    }
    Image.MarkChanged({0, 0, Image.Width(), Image.Height()});
}

void SceneView::DrawSegment(TPoint3D P1, TPoint3D P2, uint8_t red, uint8_t green, uint8_t blue) {
    // The fault site carries the end points as given, before any projection.
    WithFaultSite([&] { JoinSegment(P1, P2, red, green, blue); },
                  [&] { return FaultSite{.operation = FaultOperation::Segment, .points = {P1, P2}}; });
}

void SceneView::JoinSegment(const TPoint3D& P1, const TPoint3D& P2, uint8_t red, uint8_t green, uint8_t blue) {
    const Projection projection = ProjectionOfKind(Camera.Kind);
    // A straight segment stays straight on a plane, so its two ends are enough; on the sphere it
    // bends and needs samples.
    if (projection != Projection::Spherical) {
        TPoint3D A = P1;
        TPoint3D B = P2;
        if (projection == Projection::Central) {
            A = Camera.CentralToPlane(P1);
            B = Camera.CentralToPlane(P2);
        }
        // Every pixel coordinate is found before anything changes, so a fault
        // leaves the picture and the pen as they were.
        const PlanePoint a = Camera.Project(A);
        const PlanePoint b = Camera.Project(B);
        const int32_t xA = Mapping.Column(a.u);
        const int32_t yA = Mapping.Row(a.v);
        const int32_t xB = Mapping.Column(b.u);
        const int32_t yB = Mapping.Row(b.v);
        Image.Canvas.Pen.Color = ColorValue(red, green, blue);
        Image.Canvas.MoveTo(xA, yA);
        Image.Canvas.LineTo(xB, yB);
        return;
    }

    // Spherical kind: the samples carried onto the sphere, joined as a polyline.
    // A fault while carrying a sample keeps the samples stored before it.
    const size_t n = ForEachSphericalSample(P1, P2, [this](size_t k, const TPoint3D& sample) {
        // Only x, y and z are written, so the point's fourth member keeps its value.
        Samples[k].x = sample.x;
        Samples[k].y = sample.y;
        Samples[k].z = sample.z;
        const TPoint3D onSphere = Camera.CentralToSphere(sample);
        SphereSamples[k].x = onSphere.x;
        SphereSamples[k].y = onSphere.y;
        SphereSamples[k].z = onSphere.z;
    });
    PlanePoint p = Camera.Project(SphereSamples[0]);
    Image.Canvas.Pen.Color = ColorValue(red, green, blue);
    const int32_t x0 = Mapping.Column(p.u);
    const int32_t y0 = Mapping.Row(p.v);
    Image.Canvas.MoveTo(x0, y0);
    for (size_t k = 1; k < n; ++k) {
        // Projection and drawing alternate here, so a fault at a later sample leaves the earlier
        // pieces drawn.
        p = Camera.Project(SphereSamples[k]);
        const int32_t x = Mapping.Column(p.u);
        const int32_t y = Mapping.Row(p.v);
        Image.Canvas.LineTo(x, y);
    }
}

void SceneView::DrawBox(TBox box, uint8_t red, uint8_t green, uint8_t blue) {
    for (const auto& edge : kBoxEdges) DrawSegment(box[edge[0]], box[edge[1]], red, green, blue);
}

void DrawAxes(SceneView& view) {
    // The end points stay in the view after drawing, replacing its earlier axes and origin.
    view.AxisX.x = view.Window.X2;
    view.AxisX.y = 0;
    view.AxisX.z = 0;
    view.AxisY.x = 0;
    view.AxisY.y = view.Window.Y2;
    view.AxisY.z = 0;
    // The z axis takes the length of the x axis.
    view.AxisZ.x = 0;
    view.AxisZ.y = 0;
    view.AxisZ.z = view.Window.X2;
    view.Origin.x = 0;
    view.Origin.y = 0;
    view.Origin.z = 0;
    view.DrawSegment(view.Origin, view.AxisX, 255, 0, 0);
    view.DrawSegment(view.Origin, view.AxisY, 255, 0, 0);
    view.DrawSegment(view.Origin, view.AxisZ, 255, 0, 0);
}

}  // namespace rotaxis
