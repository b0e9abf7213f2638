#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "rotaxis/decomposition.h"
#include "rotaxis/engine/presentation_look.h"
#include "rotaxis/scene_outline.h"

namespace rotaxis {

// A drawing of the scene as a list of things to paint in device coordinates
// (pixels, y downward), in the order they are painted: every rule of the
// plain and the presentation style is here, so that a front end only paints
// the list with its own means (QPainter, a canvas).

struct DevicePoint {
    double x = 0, y = 0;
};

// A rectangle from (x, y), width and height not negative. Its tests and cut
// follow QRectF's to the last bit, so that the desktop's pictures stay as
// they were when its painter made these decisions.
struct DeviceRect {
    double x = 0, y = 0, width = 0, height = 0;

    double Right() const { return x + width; }
    double Bottom() const { return y + height; }
    DevicePoint Centre() const { return {x + width / 2, y + height / 2}; }
    // Each edge moved by its amount: left, top, right, bottom.
    DeviceRect Adjusted(double left, double top, double right, double bottom) const {
        return {x + left, y + top, width + right - left, height + bottom - top};
    }
    // Edges included; an empty rectangle holds nothing.
    bool Contains(const DevicePoint& p) const;
    bool Contains(const DeviceRect& other) const;
    // Whether the insides overlap: touching edges do not.
    bool Intersects(const DeviceRect& other) const;
    // The common part; empty (0 x 0 at the origin) where there is none.
    DeviceRect Intersected(const DeviceRect& other) const;
};

struct DrawingColour {
    unsigned char red = 0, green = 0, blue = 0, alpha = 255;
    friend bool operator==(const DrawingColour&, const DrawingColour&) = default;
};

// The parts of a drawing, each kind of stroke in one, in the order they are
// painted, so that an SVG can keep each in a group of its own.
enum class DrawingLayer { Background, Axes, Trace, StartBox, TurnedBox, CurrentBox, AxisPQ, Labels, Legend };
inline constexpr DrawingLayer kDrawingLayers[] = {
    DrawingLayer::Background, DrawingLayer::Axes,      DrawingLayer::Trace,
    DrawingLayer::StartBox,   DrawingLayer::TurnedBox, DrawingLayer::CurrentBox,
    DrawingLayer::AxisPQ,     DrawingLayer::Labels,    DrawingLayer::Legend};
// The group's id: "axes", "axis-pq", "start-box", "trace", "turned-box", ...
const char* LayerId(DrawingLayer layer);

// A line through the points, with square caps and mitred joins. Dashed: on
// and off lengths in units of the width, starting with a dash.
struct DrawnLine {
    std::vector<DevicePoint> points;
    DrawingColour colour;
    double width = 1;
    std::vector<double> dashes;
};

// A filled shape without an outline: an arrowhead.
struct FilledPolygon {
    std::vector<DevicePoint> points;
    DrawingColour colour;
};

// A filled circle without an outline: P and Q.
struct FilledDisc {
    DevicePoint centre;
    double radius = 0;
    DrawingColour colour;
};

struct FilledRect {
    DeviceRect rect;
    DrawingColour colour;
};

// The letters of a text: the drawing's own face, or one of fixed pitch in
// which numbers align. Whole pixels, as a font takes them.
struct TextFont {
    enum class Face { Proportional, FixedPitch };
    int pixelSize = 12;
    Face face = Face::Proportional;
    friend bool operator==(const TextFont&, const TextFont&) = default;
};

// A text of one or more lines ('\n') set in `box`: centred both ways, or
// as a block in its bottom left or top left corner. A ground, when there is
// one, is filled first, in the same letters (a panel).
struct PlacedText {
    enum class Align { Centre, BottomLeft, TopLeft };
    std::string utf8;
    DeviceRect box;
    Align align = Align::Centre;
    TextFont font;
    DrawingColour colour;
    std::optional<FilledRect> ground;
};

using DrawingShape = std::variant<DrawnLine, FilledPolygon, FilledDisc, FilledRect, PlacedText>;

struct DrawingItem {
    DrawingLayer layer;
    bool antialiased = false;
    DrawingShape shape;
};

struct PresentationDrawing {
    std::vector<DrawingItem> items;
    // The letters of the labels and the legend, which a painter takes once
    // the background is painted; none in the plain style, which has no text.
    std::optional<TextFont> letters;
    // The legend as the drawing shows it; empty in the plain style.
    std::string legend;
};

// The size a front end gives for a text in its letters.
struct TextSize {
    double width = 0, height = 0;
};
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    // The box that the ink of a one-line text covers: a label is centred on
    // its place by it.
    virtual TextSize Ink(std::string_view utf8, const TextFont& font) const = 0;
    // The box that a text of one or more lines takes set as a block: its
    // widest line's advance by the height of its lines.
    virtual TextSize Block(std::string_view utf8, const TextFont& font) const = 0;
};

// What the decomposition puts over the scene: its legend in place of the
// step's, and the matrix of the factor on show in a panel (empty: none).
// UTF-8.
struct DrawingCaption {
    std::string legend;
    std::string matrix;
    std::vector<rotaxis::TPoint3D> framed;  // points the picture must hold
};

// The box turned by the hand-check angle, shown beside the starting box.
struct CheckShown {
    double degrees = 0;
    rotaxis::AxisMethod method = rotaxis::AxisMethod::Classic;
};

// The drawing of the scene of the view and the turn in `area` of a surface:
//  - plain: the picture's own lines and colours, 1 pixel wide at its
//    500 x 500 scale, through the picture's mapping stretched to the area;
//  - presentation: the visible window letterboxed into the area, antialiased,
//    with arrowheads, labels that keep clear of each other, the other halves
//    of the axes, PQ extended, the sense of the turn and a legend of the step.
// Without a turn (before the first Start, or after one that faulted before
// it read the box) the plain style draws the axes the view last drew, and
// the presentation only says that there is no turn to show.
// With a caption (the presentation style only), the turn is a stage of
// the decomposition and the caption says what it is. With a check and the
// look's turned box, the presentation style adds the box it turns, in a
// colour and dashes of its own, and a line of the legend.
PresentationDrawing DrawScene(const DeviceRect& area, const rotaxis::SceneView& view,
                              const std::optional<rotaxis::TurnShown>& turn, const PresentationLook& look,
                              const TextMeasure& measure, const DrawingCaption* caption = nullptr,
                              const CheckShown* check = nullptr);

// The legend: the step on show, "step 37 of 100 · 133.2°", or why there is
// no turn to show. UTF-8.
std::string TurnLegend(const std::optional<rotaxis::TurnShown>& turn);

// The caption with the first line of the lesson's description, trimmed,
// heading its legend, so that the class sees what the scene is about: the
// window and every drawing exported from it alike. Without a caption the
// legend headed is the turn's; without a heading the caption is as given.
std::optional<DrawingCaption> HeadedCaption(const std::string& description, std::optional<DrawingCaption> caption,
                                            const std::optional<rotaxis::TurnShown>& turn);

// The drawing as JSON for a front end in another language: {"legend",
// "letters": {"pixelSize", "fixedPitch"} or null, "items": [...]}, each item
// {"layer": its group's id, "antialiased", "kind": "line" | "polygon" |
// "disc" | "rect" | "text", ...} with its shape's fields; points as
// [x0, y0, x1, y1, ...], colours as [red, green, blue, alpha 0 to 255].
std::string DrawingJson(const PresentationDrawing& drawing);

}  // namespace rotaxis
