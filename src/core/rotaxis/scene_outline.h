#pragma once

#include <array>
#include <optional>
#include <vector>

#include "rotaxis/scene_view.h"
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
    TurnedBox,     // an edge of the box as read, turned by the angle of a check
    TurnedArrow,   // an arc about PQ in the sense of that turn
};

// A turn by an angle of one's choice, shown beside the starting box: the
// box as read turned about PQ by `angle` radians, as the axis method turns
// it, so that its corners are those of a hand check of that angle.
struct CheckTurn {
    double angle = 0;
    AxisMethod method = AxisMethod::Classic;
};

// Where a label goes: beside the point it names, on the side away from
// another point (the middle of a box for its corners).
struct LabelAnchor {
    PlanePoint at, awayFrom;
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
// the view's own camera: the axes that the view last drew, and without a
// turn (before any Start, or after one that faulted before turning) nothing
// else. A stroke whose points leave the double range is left out.
struct SceneOutline {
    std::vector<OutlineStroke> strokes;
    std::array<std::optional<PlanePoint>, 3> axisEnds;  // where x, y and z end
    std::optional<PlanePoint> P, Q;
    // The corners A, B, C, D, A', B', C', D' of the box as read and of the
    // box turned by the check, each away from its box's middle; none for a
    // corner the view cannot place.
    std::array<std::optional<LabelAnchor>, 8> startCorners, turnedCorners;
    // Whether the check's turn could be composed for this axis.
    bool checkTurned = false;
};

// With a check, the presentation style adds the box it turns and the sense
// of its turn.
SceneOutline OutlineScene(const SceneView& view, const std::optional<TurnShown>& turn, OutlineStyle style,
                          const std::optional<CheckTurn>& check = std::nullopt);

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
PlaneToDevice PictureMapping(const SceneView& view, double width, double height);

// The visible window that the picture shows, X1..X2 by Y1..Y2, with one
// scale on both axes, as large as fits and centred (letterboxed).
PlaneToDevice LetterboxMapping(const SceneView& view, double width, double height);
// The same with the visible window's sides moved outward as far as it takes
// to hold where the view projects each of `points` (a point that cannot be
// projected is passed over): the decomposition carries the box far from
// where it stood.
PlaneToDevice LetterboxMapping(const SceneView& view, double width, double height, const std::vector<TPoint3D>& points);

// A rectangle of the picture plane.
struct PlaneRect {
    double left = 0, right = 0, bottom = 0, top = 0;
    bool Contains(const PlanePoint& p) const { return p.u >= left && p.u <= right && p.v >= bottom && p.v <= top; }
};

// The part of the picture plane that `map` puts on the device rectangle
// from (x0, y0) to (x1, y1).
PlaneRect PlaneArea(const PlaneToDevice& map, double x0, double y0, double x1, double y1);

// The parts of a stroke that lie in the rectangle, each a polyline of its
// own, in order. The crossings are found in the plane, from the end of each
// segment nearer the rectangle, so that a point far beyond what a device can
// take (Q at 1e300) still gives the line from P its direction. (A segment
// between two such points lies only as exactly as their doubles place it.)
std::vector<std::vector<PlanePoint>> ClipPolyline(const std::vector<PlanePoint>& points, const PlaneRect& rect);

}  // namespace rotaxis
