#pragma once

#include <array>
#include <optional>
#include <vector>

#include "rotaxis/draw3d.h"
#include "rotaxis/start_scene.h"
#include "rotaxis/types.h"

namespace rotaxis {

// The steps whose boxes stand in the picture: while step s is on show, the
// starting box (once the first frame has drawn it back) and the trace kept
// before s; when finished, the starting box and the whole trace 7, 15, ..., 95.
std::vector<int> KeptSteps(int step, bool finished);

// The kinds of stroke in a drawing of the scene, each drawn in a style of its own.
enum class StrokeKind {
    Axis,          // from the origin to the end the picture draws
    NegativeAxis,  // the other half, of the same length
    AxisPQ,        // from P to Q
    PQExtension,   // the line PQ beyond P and beyond Q
    StartBox,      // an edge of the box as read
    TraceBox,      // an edge of a position the trace keeps
    CurrentBox,    // an edge of the position on show during a turn
    TurnArrow,     // an arc about PQ in the sense of the turn, ending where it points
};

// One stroke in the picture plane: the points that the picture's segment
// routine joins (2, or 21 for the spherical kind).
struct OutlineStroke {
    StrokeKind kind;
    int axis = -1;  // 0, 1, 2 for x, y, z on the axes
    std::vector<PlanePoint> points;
};

enum class OutlineStyle {
    Plain,         // exactly the lines of the picture
    Presentation,  // with the other halves of the axes, PQ extended, the start, the current box and the arrow
};

// The scene of a view and a turn as strokes in the picture plane, through
// the view's own projection: the axes that the view last drew, and without a
// turn (before any Start, or after one that faulted before turning) nothing
// else. A stroke whose points leave the double range is left out.
struct SceneOutline {
    std::vector<OutlineStroke> strokes;
    std::array<std::optional<PlanePoint>, 3> axisEnds;  // where x, y and z end
    std::optional<PlanePoint> P, Q;
};

SceneOutline OutlineScene(const TDraw3D& view, const std::optional<TurnShown>& turn, OutlineStyle style);

// Where a point of the picture plane lands on a surface of width x height
// device units: x = scaleX u + offsetX, y = offsetY - scaleY v.
struct PlaneToDevice {
    double scaleX = 1, offsetX = 0, scaleY = 1, offsetY = 0;
    double X(double u) const { return scaleX * u + offsetX; }
    double Y(double v) const { return offsetY - scaleY * v; }
};

// The picture's own mapping, its pixels scaled alike in both directions to
// fit the surface and centred, with pixel centres where the picture has
// them: at width x height = the picture's size, a stroke passes through the
// centres of the pixels that the picture sets.
PlaneToDevice PictureMapping(const TDraw3D& view, double width, double height);

// The visible window that the picture shows, X1..X2 by Y1..Y2, with one
// scale on both axes, as large as fits and centred (letterboxed).
PlaneToDevice LetterboxMapping(const TDraw3D& view, double width, double height);

}  // namespace rotaxis
