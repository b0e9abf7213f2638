#include "rotaxis/draw3d.h"

namespace rotaxis {

// With these directions each of A, B, C, D is the first (drawn) pixel of two
// edges and each of A', B', C', D' of one; one not-xor pass therefore shows
// the primed corners and leaves A, B, C, D as they were.
void TDraw3D::DrawBox(TBox box, uint8_t red, uint8_t green, uint8_t blue) {
    static constexpr int kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                          {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const auto& edge : kEdges) Line3D(box[edge[0]], box[edge[1]], red, green, blue);
}

void DrawAxes(TDraw3D& view) {
    view.AxisX.x = view.X2;
    view.AxisX.y = 0;
    view.AxisX.z = 0;
    view.AxisY.x = 0;
    view.AxisY.y = view.Y2;
    view.AxisY.z = 0;
    // The z axis takes the length of the x axis.
    view.AxisZ.x = 0;
    view.AxisZ.y = 0;
    view.AxisZ.z = view.X2;
    view.Origin.x = 0;
    view.Origin.y = 0;
    view.Origin.z = 0;
    view.Line3D(view.Origin, view.AxisX, 255, 0, 0);
    view.Line3D(view.Origin, view.AxisY, 255, 0, 0);
    view.Line3D(view.Origin, view.AxisZ, 255, 0, 0);
}

}  // namespace rotaxis
