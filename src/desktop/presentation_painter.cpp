#include "presentation_painter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

#include "rotaxis/animation.h"
#include "rotaxis/engine/decomposition_show.h"
#include "rotaxis/engine/presentation_scene.h"

using namespace rotaxis;

namespace {

QColor Colour(const Rgb& rgb) { return QColor(rgb.red, rgb.green, rgb.blue); }

// The colours of each kind of stroke. The program's palette keeps the picture's red
// axes and blue boxes and darkens PQ, whose green has a contrast of only
// 2.8 : 1 against white, to 5 : 1. The colour-blind palette takes the
// Okabe-Ito colours, each at least 3 : 1 against white.
struct Palette {
    QColor axes, box, startBox, currentBox, axisPQ, turnedBox, text;
};

Palette PaletteOf(PresentationLook::Palette palette) {
    if (palette == PresentationLook::Palette::ColourBlind) {
        // The turned box, dashed, in black: no colour of the set is left
        // that stands out on white.
        return {QColor(213, 94, 0),
                QColor(0, 114, 178),
                QColor(0, 114, 178),
                QColor(204, 121, 167),
                QColor(0, 158, 115),
                Qt::black,
                Qt::black};
    }
    return {QColor(255, 0, 0), Colour(kBoxColour),  QColor(0, 0, 140), QColor(230, 120, 0),
            QColor(0, 110, 0), QColor(150, 0, 170), Qt::black};
}

QPolygonF Mapped(const std::vector<PlanePoint>& points, const PlaneToDevice& map, const QPointF& origin) {
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(points.size()));
    for (const PlanePoint& p : points) polygon << origin + QPointF(map.X(p.u), map.Y(p.v));
    return polygon;
}

// The part of the plane that a stroke is cut to before it becomes device
// coordinates, which Qt's painting keeps in a far smaller range than a
// double: the area with as much again on every side, so that the cuts, and
// the arrowheads at them, stay out of sight.
PlaneRect Surroundings(const QRectF& area, const PlaneToDevice& map) {
    return PlaneArea(map, -area.width(), -area.height(), 2 * area.width(), 2 * area.height());
}

// The parts of the stroke in the surroundings, in device coordinates.
std::vector<QPolygonF> Visible(const OutlineStroke& stroke, const PlaneRect& surroundings, const PlaneToDevice& map,
                               const QPointF& origin) {
    std::vector<QPolygonF> parts;
    for (const std::vector<PlanePoint>& piece : ClipPolyline(stroke.points, surroundings))
        parts.push_back(Mapped(piece, map, origin));
    return parts;
}

// A filled arrowhead at the last point of the polyline, pointing along its
// last piece.
void Arrowhead(QPainter& painter, const QPolygonF& line, double size, const QColor& colour) {
    if (line.size() < 2) return;
    const QPointF tip = line.back();
    QPointF along = tip - line[line.size() - 2];
    const double length = std::hypot(along.x(), along.y());
    if (!(length > 0)) return;
    along /= length;
    const QPointF across(-along.y(), along.x());
    const QPointF base = tip - along * size;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(QPolygonF{tip, base + across * (size * 0.45), base - across * (size * 0.45)});
    painter.restore();
}

// A label `gap` beside a point on the line from `from` to it: beyond the
// point along the line, or, for a point on a line that goes on (P and Q),
// across it first. The first place where the whole label fits the area,
// clear of the legend and of the labels placed before (in `taken`), is
// taken; where every place touches one of those labels, the place that
// covers least of them, so that no label is lost. A point outside the area
// gets no label.
void Label(QPainter& painter, const QRectF& area, std::vector<QRectF>& taken, const QString& text,
           const QPointF& at, const QPointF& from, double gap, bool acrossFirst) {
    if (!area.contains(at)) return;
    QPointF along = at - from;
    const double length = std::hypot(along.x(), along.y());
    along = length > 0 ? along / length : QPointF(0, -1);
    const QPointF across(-along.y(), along.x());
    const QRectF box = painter.fontMetrics().boundingRect(text);
    const double half = std::max(box.width(), box.height()) / 2;
    const QPointF beyond[4] = {along, across, -across, -along};
    const QPointF sideways[4] = {across, -across, along, -along};
    std::optional<QRectF> best;
    double bestCovered = 0;
    for (const QPointF& direction : acrossFirst ? sideways : beyond) {
        const QPointF centre = at + direction * (gap + half);
        const QRectF place(centre.x() - box.width() / 2, centre.y() - box.height() / 2, box.width(), box.height());
        // The legend, first of the places taken, is never covered.
        if (!area.contains(place) || (!taken.empty() && place.intersects(taken.front()))) continue;
        double covered = 0;
        for (const QRectF& other : taken) {
            const QRectF common = place.intersected(other);
            covered += common.width() * common.height();
        }
        if (!best || covered < bestCovered) {
            best = place;
            bestCovered = covered;
        }
        if (covered == 0) break;
    }
    if (!best) return;
    painter.drawText(best->adjusted(-box.width(), -box.height(), box.width(), box.height()), Qt::AlignCenter, text);
    taken.push_back(*best);
}

// The last point of the segment from `inside` (in the rectangle) toward
// `outside` that is still in the rectangle.
QPointF WhereItLeaves(const QRectF& rectangle, const QPointF& inside, const QPointF& outside) {
    double in = 0, out = 1;
    for (int halving = 0; halving < 30; ++halving) {
        const double t = (in + out) / 2;
        (rectangle.contains(inside + (outside - inside) * t) ? in : out) = t;
    }
    return inside + (outside - inside) * in;
}

// Where the legend stands: the bottom left corner, with its light ground.
// Measured by the font alone: the painter's own measure is empty while its
// pen is none, as it is after the dots.
QRectF LegendPlace(const QPainter& painter, const QRectF& area, const QString& text) {
    const QRectF place = QFontMetricsF(painter.font()).boundingRect(area, Qt::AlignLeft | Qt::AlignBottom, text);
    const double margin = place.height() / 5;
    return place.adjusted(-margin, 0, margin, 0);
}

// The legend on its light ground, over whatever is drawn there.
void Legend(QPainter& painter, const QRectF& area, const QString& text, const QColor& colour) {
    painter.fillRect(LegendPlace(painter, area, text), QColor(255, 255, 255, 210));
    painter.setPen(colour);
    painter.drawText(area, Qt::AlignLeft | Qt::AlignBottom, text);
}

// The factor's matrix in the top right corner, in a fixed-pitch face so that
// the numbers align, on a light ground.
void MatrixPanel(QPainter& painter, const QRectF& area, const QString& text, const QColor& colour) {
    QFont numbers = painter.font();
    numbers.setFamilies({"DejaVu Sans Mono", "Liberation Mono"});
    numbers.setStyleHint(QFont::TypeWriter);
    numbers.setFixedPitch(true);
    numbers.setPixelSize(std::max(10, painter.font().pixelSize() * 4 / 5));
    painter.save();
    painter.setFont(numbers);
    const QRectF place = painter.boundingRect(area, Qt::AlignRight | Qt::AlignTop, text);
    const double margin = place.height() / 20;
    painter.fillRect(place.adjusted(-margin, -margin, margin, margin), QColor(255, 255, 255, 210));
    painter.setPen(colour);
    painter.drawText(place, Qt::AlignLeft | Qt::AlignTop, text);
    painter.restore();
}

DrawingLayer LayerOf(StrokeKind kind) {
    switch (kind) {
        case StrokeKind::Axis:
        case StrokeKind::NegativeAxis:
            return DrawingLayer::Axes;
        case StrokeKind::AxisPQ:
        case StrokeKind::PQExtension:
        case StrokeKind::TurnArrow:
            return DrawingLayer::AxisPQ;
        case StrokeKind::StartBox:
            return DrawingLayer::StartBox;
        case StrokeKind::TraceBox:
            return DrawingLayer::Trace;
        case StrokeKind::CurrentBox:
            return DrawingLayer::CurrentBox;
        case StrokeKind::TurnedBox:
        case StrokeKind::TurnedArrow:
            return DrawingLayer::TurnedBox;
    }
    return DrawingLayer::Labels;
}

// Whether the painting that asks for `only` paints `layer`.
bool Paints(std::optional<DrawingLayer> only, DrawingLayer layer) { return !only || *only == layer; }

void PaintPlain(QPainter& painter, const QRectF& area, const TDraw3D& view, const std::optional<TurnShown>& turn,
                std::optional<DrawingLayer> only) {
    const SceneOutline outline = OutlineScene(view, turn, OutlineStyle::Plain);
    const PlaneToDevice map = PictureMapping(view, area.width(), area.height());
    const double scale = std::min(area.width(), area.height()) / kPictureSize;
    const PlaneRect surroundings = Surroundings(area, map);
    for (const OutlineStroke& stroke : outline.strokes) {
        if (!Paints(only, LayerOf(stroke.kind))) continue;
        const QColor colour = stroke.kind == StrokeKind::Axis     ? QColor(255, 0, 0)
                              : stroke.kind == StrokeKind::AxisPQ ? Colour(kAxisPQColour)
                                                                  : Colour(kBoxColour);
        painter.setPen(QPen(colour, scale, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        for (const QPolygonF& part : Visible(stroke, surroundings, map, area.topLeft())) painter.drawPolyline(part);
    }
}

QString PaintPresentation(QPainter& painter, const QRectF& area, const TDraw3D& view,
                          const std::optional<TurnShown>& turn, const PresentationLook& look,
                          const StageCaption* caption, const CheckShown* check, std::optional<DrawingLayer> only) {
    const Palette colours = PaletteOf(look.palette);
    const double scale = std::min(area.width(), area.height()) / PresentationLook::kDesignSide;
    QFont font = painter.font();
    // Smaller letters than 12 pixels cannot be read.
    font.setPixelSize(static_cast<int>(std::max(12.0, 18 * scale)));
    painter.setFont(font);
    const QRectF legendArea = area.adjusted(font.pixelSize() / 2.0, 0, 0, -font.pixelSize() / 2.0);
    QString legend = caption ? caption->legend : LegendOf(turn);
    if (!turn) {
        if (Paints(only, DrawingLayer::Legend)) Legend(painter, legendArea, legend, colours.text);
        return legend;
    }

    if (!look.turnedBox) check = nullptr;
    const SceneOutline outline =
        OutlineScene(view, turn, OutlineStyle::Presentation,
                     check ? std::optional(CheckTurnOf(check->degrees, check->method)) : std::nullopt);
    if (check) legend += "\n" + QString::fromStdString(CheckTurnLegend(check->degrees, outline.checkTurned));
    const double w =
        std::max(1.0, std::clamp(look.lineWidth, PresentationLook::kThinnest, PresentationLook::kThickest) * scale);
    // The visible window stands above the legend, which then covers none of
    // it, and a dot's width inside the other edges, so that the dot of a
    // point at its edge (P of the initial scene) is whole.
    const QRectF legendPlace = LegendPlace(painter, legendArea, legend);
    const double dot = w * 1.5 + 2 * scale, inset = dot + 1;
    // A drawing too small for the legend and the margins keeps one pixel.
    PlaneToDevice map = LetterboxMapping(view, std::max(1.0, area.width() - 2 * inset),
                                         std::max(1.0, legendPlace.top() - area.top() - 2 * inset),
                                         caption ? caption->framed : std::vector<TPoint3D>{});
    map.offsetX += inset;
    map.offsetY += inset;
    const double dashed = std::max(1.0, w / 2);
    painter.setRenderHint(QPainter::Antialiasing);

    struct Pen {
        QColor colour;
        double width;
        bool dashed = false;
    };
    const auto penOf = [&](StrokeKind kind) -> Pen {
        switch (kind) {
            case StrokeKind::Axis:
                return {colours.axes, w * 0.8};
            case StrokeKind::NegativeAxis:
                return {colours.axes, dashed, true};
            case StrokeKind::AxisPQ:
                return {colours.axisPQ, w * 1.2};
            case StrokeKind::PQExtension:
                return {colours.axisPQ, dashed, true};
            case StrokeKind::StartBox:
                return {colours.startBox, w * 1.4};
            // Two pixels at the first width: thinner, thirteen boxes blur.
            case StrokeKind::TraceBox:
                return {colours.box, std::max(1.0, w * 2 / 3)};
            case StrokeKind::CurrentBox:
                return {colours.currentBox, w};
            case StrokeKind::TurnArrow:
                return {colours.axisPQ, w * 0.8};
            case StrokeKind::TurnedBox:
                return {colours.turnedBox, w, true};
            case StrokeKind::TurnedArrow:
                return {colours.turnedBox, w * 0.8};
        }
        return {colours.text, w};
    };
    // Dashes a line width long are specks; these are as long as an
    // arrowhead is wide.
    const auto qPenOf = [&](const Pen& pen) {
        QPen drawn(pen.colour, pen.width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
        if (pen.dashed) drawn.setDashPattern({3 * w / pen.width, 2 * w / pen.width});
        return drawn;
    };
    // Back to front: the trace under the start, the current box over both,
    // the axis and its arrow on top.
    constexpr StrokeKind kOrder[] = {StrokeKind::NegativeAxis, StrokeKind::Axis,      StrokeKind::TraceBox,
                                     StrokeKind::StartBox,     StrokeKind::TurnedBox, StrokeKind::CurrentBox,
                                     StrokeKind::PQExtension,  StrokeKind::AxisPQ,    StrokeKind::TurnArrow,
                                     StrokeKind::TurnedArrow};
    const double head = 3 * w + 6 * scale;
    const PlaneRect surroundings = Surroundings(area, map);
    for (const StrokeKind kind : kOrder) {
        const Pen pen = penOf(kind);
        painter.setPen(qPenOf(pen));
        if ((kind == StrokeKind::TraceBox && !look.trace) || !Paints(only, LayerOf(kind))) continue;
        for (const OutlineStroke& stroke : outline.strokes) {
            if (stroke.kind != kind) continue;
            const std::vector<QPolygonF> parts = Visible(stroke, surroundings, map, area.topLeft());
            for (const QPolygonF& line : parts) {
                if (line.size() == 2) {
                    painter.drawLine(line[0], line[1]);
                } else {
                    painter.drawPolyline(line);
                }
            }
            if ((kind == StrokeKind::Axis || kind == StrokeKind::TurnArrow || kind == StrokeKind::TurnedArrow) &&
                !parts.empty())
                Arrowhead(painter, parts.back(), head, pen.colour);
        }
    }

    const auto device = [&](const PlanePoint& p) { return area.topLeft() + QPointF(map.X(p.u), map.Y(p.v)); };
    QPointF origin = area.center();
    for (const OutlineStroke& stroke : outline.strokes) {
        if (stroke.kind != StrokeKind::Axis) continue;
        origin = device(stroke.points.front());
        break;
    }
    if (outline.P && outline.Q && Paints(only, DrawingLayer::AxisPQ)) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colours.axisPQ);
        for (const PlanePoint& p : {*outline.P, *outline.Q})
            if (surroundings.Contains(p)) painter.drawEllipse(device(p), dot, dot);
        painter.setBrush(Qt::NoBrush);
    }
    const bool labels = Paints(only, DrawingLayer::Labels);
    // Where labels stand already; the legend's place first.
    std::vector<QRectF> labelled{legendPlace};
    if (look.labels && labels) {
        painter.setPen(colours.text);
        const char* const names[3] = {"x", "y", "z"};
        for (int axis = 0; axis < 3; ++axis) {
            if (!outline.axisEnds[axis]) continue;
            const QPointF end = device(*outline.axisEnds[axis]);
            const QRectF inside = area.adjusted(head, head, -head, -head);
            if (inside.contains(end) || !inside.contains(origin)) {
                Label(painter, area, labelled, names[axis], end, origin, head / 2, false);
            } else {
                // The axis runs out of the picture: its letter stands beside
                // it where it leaves.
                Label(painter, area, labelled, names[axis], WhereItLeaves(inside, origin, end), origin, head / 2,
                      true);
            }
        }
        if (outline.P && outline.Q) {
            Label(painter, area, labelled, "P", device(*outline.P), device(*outline.Q), w * 2 + 4 * scale, true);
            Label(painter, area, labelled, "Q", device(*outline.Q), device(*outline.P), w * 2 + 4 * scale, true);
        }
    }
    if (look.cornerLabels && labels) {
        const std::pair<const std::array<std::optional<LabelAnchor>, 8>&, QColor> boxes[] = {
            {outline.startCorners, colours.startBox}, {outline.turnedCorners, colours.turnedBox}};
        for (const auto& [corners, colour] : boxes) {
            painter.setPen(colour);
            for (size_t i = 0; i < corners.size(); ++i) {
                if (!corners[i]) continue;
                Label(painter, area, labelled, QString::fromUtf8(kCornerNames[i]), device(corners[i]->at),
                      device(corners[i]->awayFrom), w + 2 * scale, false);
            }
        }
    }

    if (!Paints(only, DrawingLayer::Legend)) return legend;
    Legend(painter, legendArea, legend, colours.text);
    if (caption && !caption->matrix.isEmpty()) {
        const double margin = font.pixelSize() / 2.0;
        MatrixPanel(painter, area.adjusted(margin, margin, -margin, -margin), caption->matrix, colours.text);
    }
    return legend;
}

}  // namespace

QString LegendOf(const std::optional<TurnShown>& turn) {
    if (!turn) return "No turn to show";
    if (!turn->staticSceneFault.empty()) {
        return QString("No turn: %1 while drawing the axes, the box and PQ")
            .arg(QString::fromStdString(turn->staticSceneFault));
    }
    if (!turn->M) return "No turn: M cannot be composed for this axis";
    return QString::fromUtf8("step %1 of %2 \u00b7 %3\u00b0")
        .arg(turn->step)
        .arg(kFrameCount)
        .arg(StepDegrees(turn->step), 0, 'f', 1);
}

const char* LayerId(DrawingLayer layer) {
    switch (layer) {
        case DrawingLayer::Background:
            return "background";
        case DrawingLayer::Axes:
            return "axes";
        case DrawingLayer::Trace:
            return "trace";
        case DrawingLayer::StartBox:
            return "start-box";
        case DrawingLayer::TurnedBox:
            return "turned-box";
        case DrawingLayer::CurrentBox:
            return "current-box";
        case DrawingLayer::AxisPQ:
            return "axis-pq";
        case DrawingLayer::Labels:
            return "labels";
        case DrawingLayer::Legend:
            return "legend";
    }
    return "";
}

QString PaintScene(QPainter& painter, const QRectF& area, const TDraw3D& view, const std::optional<TurnShown>& turn,
                   const PresentationLook& look, const StageCaption* caption, const CheckShown* check,
                   std::optional<DrawingLayer> only) {
    painter.save();
    if (Paints(only, DrawingLayer::Background)) painter.fillRect(area, Colour(kBackground));
    QString legend;
    if (look.style == OutlineStyle::Plain) {
        PaintPlain(painter, area, view, turn, only);
    } else {
        legend = PaintPresentation(painter, area, view, turn, look, caption, check, only);
    }
    painter.restore();
    return legend;
}
