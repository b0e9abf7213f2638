#pragma once

#include <QRectF>
#include <QString>
#include <optional>
#include <vector>

#include "rotaxis/engine/presentation_look.h"
#include "rotaxis/scene_outline.h"

class QPainter;

// What the decomposition puts over the scene: its legend in place of the
// step's, and the matrix of the factor on show in a panel (empty: none).
struct StageCaption {
    QString legend;
    QString matrix;
    std::vector<rotaxis::TPoint3D> framed;  // points the picture must hold
};

// The box turned by the hand-check angle, shown beside the starting box.
struct CheckShown {
    double degrees = 0;
    rotaxis::AxisMethod method = rotaxis::AxisMethod::Classic;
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

// Paints the scene of the view and the turn into `area` with QPainter:
//  - plain: the picture's own lines and colours, 1 pixel wide at its
//    500 x 500 scale, through the picture's mapping stretched to the area;
//  - presentation: the visible window letterboxed into the area, antialiased,
//    with arrowheads, labels, the other halves of the axes, PQ extended, the
//    sense of the turn and a legend of the step.
// Without a turn (before the first Start, or after one that faulted before
// it read the box) the plain style draws the axes the view last drew, and
// the presentation only says that there is no turn to show.
// With a caption (the presentation style only), the turn is a stage of
// the decomposition and the caption says what it is. With a check and the
// look's turned box, the presentation style adds the box it turns, in a
// colour and dashes of its own, and a line of the legend.
// With `only`, paints that layer alone. Returns the legend; none in the
// plain style.
QString PaintScene(QPainter& painter, const QRectF& area, const rotaxis::TDraw3D& view,
                   const std::optional<rotaxis::TurnShown>& turn, const PresentationLook& look,
                   const StageCaption* caption = nullptr, const CheckShown* check = nullptr,
                   std::optional<DrawingLayer> only = std::nullopt);

// The legend: the step on show, "step 37 of 100 · 133.2°", or why there is
// no turn to show.
QString LegendOf(const std::optional<rotaxis::TurnShown>& turn);
