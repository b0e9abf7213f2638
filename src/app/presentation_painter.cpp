/*
 * Paints the outline of the scene into a rectangle of any QPainter, in a plain or a presentation
 * style. PaintScene fills the background and hands over to the painter of the chosen style. Both
 * styles get their strokes from OutlineScene in plane coordinates and carry them to device
 * coordinates through a mapping made for the area's size. The presentation then adds arrowheads,
 * points, labels and a legend, where later painting covers earlier. Pens, brushes, fonts and hints
 * set on the way are undone by the restore at the end of PaintScene.
 */
#include "presentation_painter.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

#include "rotaxis/animation.h"

using namespace rotaxis;

namespace {

QColor Colour(const Rgb& rgb) { return QColor(rgb.red, rgb.green, rgb.blue); }

// The colours of each kind of stroke. The program's palette keeps the picture's red
// axes and blue boxes and darkens PQ, whose green has a contrast of only
// 2.8 : 1 against white, to 5 : 1. The colour-blind palette takes the
// Okabe-Ito colours, each at least 3 : 1 against white.
struct Palette {
    // PaletteOf fills these by position, so a change of order here must be made in both of its
    // lists too.
    QColor axes, box, startBox, currentBox, axisPQ, text;
};

Palette PaletteOf(PresentationLook::Palette palette) {
    if (palette == PresentationLook::Palette::ColourBlind) {
        // The box and the start box share one blue here, so only the stroke's width tells them
        // apart: the start box is drawn at 1.4 times the line width, the trace at half of it.
        return {QColor(213, 94, 0), QColor(0, 114, 178), QColor(0, 114, 178), QColor(204, 121, 167),
                QColor(0, 158, 115), Qt::black};
    }
    return {QColor(255, 0, 0), Colour(kBoxColour), QColor(0, 0, 140), QColor(230, 120, 0), QColor(0, 110, 0),
            Qt::black};
}

// The mapping knows only the size of the area, so the area's top left corner is added as `origin`
// to each point.
QPolygonF Mapped(const std::vector<PlanePoint>& points, const PlaneToDevice& map, const QPointF& origin) {
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(points.size()));
    for (const PlanePoint& p : points) polygon << origin + QPointF(map.X(p.u), map.Y(p.v));
    return polygon;
}

// A filled arrowhead at the last point of the polyline, pointing along its
// last piece.
void Arrowhead(QPainter& painter, const QPolygonF& line, double size, const QColor& colour) {
    // A single point has no last piece to give a direction.
    if (line.size() < 2) return;
    const QPointF tip = line.back();
    QPointF along = tip - line[line.size() - 2];
    const double length = std::hypot(along.x(), along.y());
    // Written as a negation so that a NaN length returns as well as zero; either would spoil the
    // division below.
    if (!(length > 0)) return;
    along /= length;
    const QPointF across(-along.y(), along.x());
    // For a line from (0, 0) to (10, 0) and size 10, the tip is (10, 0), the base is (0, 0) and
    // the other two corners are (0, 4.5) and (0, -4.5).
    const QPointF base = tip - along * size;
    // The caller sets its pen once for a kind and then draws several strokes with it. Without this
    // save and its restore, the strokes after the first arrowhead would be drawn with no pen.
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(QPolygonF{tip, base + across * (size * 0.45), base - across * (size * 0.45)});
    painter.restore();
}

// A label beside a point, pushed away from `from` so that it clears the line
// that ends there, and kept inside the area when the point is near its edge.
void Label(QPainter& painter, const QRectF& area, const QString& text, const QPointF& at, const QPointF& from,
           double gap) {
    QPointF away = at - from;
    const double length = std::hypot(away.x(), away.y());
    // When the two points coincide there is no direction to push in, so the label goes up and to
    // the right; device y grows downward.
    away = length > 0 ? away / length : QPointF(1, -1) / std::sqrt(2.0);
    const QRectF box = painter.fontMetrics().boundingRect(text);
    // The text is treated as a square of its longer side, so the gap does not depend on the
    // direction of the push.
    const double half = std::max(box.width(), box.height()) / 2;
    QPointF centre = at + away * (gap + half);
    // std::clamp needs its lower bound not to exceed its upper one, which this test ensures. In an
    // area from 0 to 100 with half = 10, a centre at 98 moves to 90; in an area too small the
    // label stays where it fell.
    if (area.width() > 4 * half && area.height() > 4 * half) {
        centre.setX(std::clamp(centre.x(), area.left() + half, area.right() - half));
        centre.setY(std::clamp(centre.y(), area.top() + half, area.bottom() - half));
    }
    // The rectangle is twice the text's size around the centre, which leaves the centred text room
    // on each side.
    painter.drawText(QRectF(centre.x() - box.width(), centre.y() - box.height(), 2 * box.width(), 2 * box.height()),
                     Qt::AlignCenter, text);
}

void PaintPlain(QPainter& painter, const QRectF& area, const TDraw3D& view, const std::optional<TurnShown>& turn) {
    const SceneOutline outline = OutlineScene(view, turn, OutlineStyle::Plain);
    const PlaneToDevice map = PictureMapping(view, area.width(), area.height());
    // Line width grows with the picture: an area whose shorter side is twice kPictureSize gets
    // strokes two units wide.
    const double scale = std::min(area.width(), area.height()) / kPictureSize;
    for (const OutlineStroke& stroke : outline.strokes) {
        const QColor colour = stroke.kind == StrokeKind::Axis     ? QColor(255, 0, 0)
                              : stroke.kind == StrokeKind::AxisPQ ? Colour(kAxisPQColour)
                                                                   : Colour(kBoxColour);
        painter.setPen(QPen(colour, scale, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.drawPolyline(Mapped(stroke.points, map, area.topLeft()));
    }
}

void PaintPresentation(QPainter& painter, const QRectF& area, const TDraw3D& view,
                       const std::optional<TurnShown>& turn, const PresentationLook& look) {
    const Palette colours = PaletteOf(look.palette);
    QFont font = painter.font();
    // A height of 1080 gives 36 pixels. Heights below 360 keep the smallest size of 12, and those
    // above 1440 the largest of 48.
    font.setPixelSize(static_cast<int>(std::clamp(area.height() / 30, 12.0, 48.0)));
    painter.setFont(font);
    // Keeps the legend half a letter height away from the left and bottom edges.
    const QRectF legendArea = area.adjusted(font.pixelSize() / 2.0, 0, 0, -font.pixelSize() / 2.0);
    if (!turn) {
        painter.setPen(colours.text);
        painter.drawText(legendArea, Qt::AlignLeft | Qt::AlignBottom, LegendOf(turn));
        return;
    }

    const SceneOutline outline = OutlineScene(view, turn, OutlineStyle::Presentation);
    const PlaneToDevice map = LetterboxMapping(view, area.width(), area.height());
    const double w = std::clamp(look.lineWidth, PresentationLook::kThinnest, PresentationLook::kThickest);
    // Dashed lines take a third of the line width but never less than one unit: w = 6 gives 2, and
    // w = 2 gives 1 instead of 0.67.
    const double thin = std::max(1.0, w / 3);
    painter.setRenderHint(QPainter::Antialiasing);

    struct Pen {
        QColor colour;
        double width;
        Qt::PenStyle style = Qt::SolidLine;
    };
    // Widths are multiples of w, so one setting scales the whole drawing and keeps the ranking of
    // the strokes. The return after the switch serves a kind that has no case.
    const auto penOf = [&](StrokeKind kind) -> Pen {
        switch (kind) {
            case StrokeKind::Axis: return {colours.axes, w * 0.8};
            case StrokeKind::NegativeAxis: return {colours.axes, thin, Qt::DashLine};
            case StrokeKind::AxisPQ: return {colours.axisPQ, w * 1.2};
            case StrokeKind::PQExtension: return {colours.axisPQ, thin, Qt::DashLine};
            case StrokeKind::StartBox: return {colours.startBox, w * 1.4};
            case StrokeKind::TraceBox: return {colours.box, std::max(1.0, w * 0.5)};
            case StrokeKind::CurrentBox: return {colours.currentBox, w};
            case StrokeKind::TurnArrow: return {colours.axisPQ, w * 0.8};
        }
        return {colours.text, w};
    };
    // Back to front: the trace under the start, the current box over both,
    // the axis and its arrow on top.
    constexpr StrokeKind kOrder[] = {StrokeKind::NegativeAxis, StrokeKind::Axis,       StrokeKind::TraceBox,
                                      StrokeKind::StartBox,     StrokeKind::CurrentBox, StrokeKind::PQExtension,
                                      StrokeKind::AxisPQ,       StrokeKind::TurnArrow};
    const double head = 3 * w + 6;
    // One pass over the strokes for each kind makes the stacking independent of their order in the
    // outline. A kind missing from kOrder would not be drawn at all.
    for (const StrokeKind kind : kOrder) {
        const Pen pen = penOf(kind);
        painter.setPen(QPen(pen.colour, pen.width, pen.style, Qt::SquareCap, Qt::MiterJoin));
        for (const OutlineStroke& stroke : outline.strokes) {
            if (stroke.kind != kind) continue;
            const QPolygonF line = Mapped(stroke.points, map, area.topLeft());
            if (line.size() == 2) {
                painter.drawLine(line[0], line[1]);
            } else {
                painter.drawPolyline(line);
            }
            if (kind == StrokeKind::Axis || kind == StrokeKind::TurnArrow) Arrowhead(painter, line, head, pen.colour);
        }
    }

    const auto device = [&](const PlanePoint& p) { return area.topLeft() + QPointF(map.X(p.u), map.Y(p.v)); };
    // Axis labels are pushed away from this point, the start of the first axis stroke. The middle
    // of the area stands in when the outline has no such stroke.
    QPointF origin = area.center();
    for (const OutlineStroke& stroke : outline.strokes) {
        if (stroke.kind != StrokeKind::Axis) continue;
        origin = device(stroke.points.front());
        break;
    }
    if (outline.P && outline.Q) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colours.axisPQ);
        // The points come after the strokes so that they cover the line's ends. With w = 4 the
        // radius is 8, wider than the line of 4.8.
        for (const PlanePoint& p : {*outline.P, *outline.Q}) painter.drawEllipse(device(p), w * 1.5 + 2, w * 1.5 + 2);
        painter.setBrush(Qt::NoBrush);
    }
    if (look.labels) {
        painter.setPen(colours.text);
        const char* const names[3] = {"x", "y", "z"};
        for (int axis = 0; axis < 3; ++axis) {
            if (outline.axisEnds[axis]) {
                Label(painter, area, names[axis], device(*outline.axisEnds[axis]), origin, head / 2);
            }
        }
        if (outline.P && outline.Q) {
            // Each label is pushed away from the other point, so both end up beyond the ends of
            // the segment and not on it.
            Label(painter, area, "P", device(*outline.P), device(*outline.Q), w * 2 + 4);
            Label(painter, area, "Q", device(*outline.Q), device(*outline.P), w * 2 + 4);
        }
    }

    // The legend last, over anything drawn where it stands.
    painter.setPen(colours.text);
    painter.drawText(legendArea, Qt::AlignLeft | Qt::AlignBottom, LegendOf(turn));
}

}  // namespace

// Tells apart having no turn at all from having one whose axis gave no matrix; only a turn with a
// matrix shows its step and angle.
QString LegendOf(const std::optional<TurnShown>& turn) {
    if (!turn) return "No turn to show";
    if (!turn->M) return "No turn: this axis gives no rotation (F2 shows why)";
    return QString::fromUtf8("step %1 of %2 \u00b7 %3\u00b0")
        .arg(turn->step)
        .arg(kFrameCount)
        .arg(StepDegrees(turn->step), 0, 'f', 1);
}

void PaintScene(QPainter& painter, const QRectF& area, const TDraw3D& view, const std::optional<TurnShown>& turn,
                const PresentationLook& look) {
    painter.save();
    painter.fillRect(area, Colour(kBackground));
    if (look.style == OutlineStyle::Plain) {
        PaintPlain(painter, area, view, turn);
    } else {
        PaintPresentation(painter, area, view, turn, look);
    }
    painter.restore();
}
