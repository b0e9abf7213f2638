/*
 * Draws a box by its edges and the three axes as red lines from the origin, all through Line3D.
 */
#include "rotaxis/draw3d.h"

namespace rotaxis {

void TDraw3D::DrawBox(TBox box, uint8_t red, uint8_t green, uint8_t blue) {
    for (const auto& edge : kBoxEdges) Line3D(box[edge[0]], box[edge[1]], red, green, blue);
}

// Fills the view's own end points before drawing from them: X2 = 4 and Y2 = 3 give (4, 0, 0), (0,
// 3, 0) and (0, 0, 4).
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
