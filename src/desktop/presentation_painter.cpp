#include "presentation_painter.h"

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>
#include <variant>

using namespace rotaxis;

namespace {

QColor ColourOf(const DrawingColour& colour) { return QColor(colour.red, colour.green, colour.blue, colour.alpha); }
QPointF PointOf(const DevicePoint& point) { return {point.x, point.y}; }
QRectF RectOf(const DeviceRect& rect) { return {rect.x, rect.y, rect.width, rect.height}; }

QPolygonF PolygonOf(const std::vector<DevicePoint>& points) {
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(points.size()));
    for (const DevicePoint& point : points) polygon << PointOf(point);
    return polygon;
}

// The painter's own font at the drawing's size, or a face of fixed pitch
// like it.
QFont FontOf(const QFont& base, const TextFont& letters) {
    QFont font = base;
    if (letters.face == TextFont::Face::FixedPitch) {
        font.setFamilies({"DejaVu Sans Mono", "Liberation Mono"});
        font.setStyleHint(QFont::TypeWriter);
        font.setFixedPitch(true);
    }
    font.setPixelSize(letters.pixelSize);
    return font;
}

// Texts measured in the painter's font on its device, where they are
// painted. The painter's own measure is not asked: it is empty while its
// pen is none.
class PainterTextMeasure : public TextMeasure {
public:
    PainterTextMeasure(const QFont& base, QPaintDevice* device) : base_(base), device_(device) {}

    TextSize Ink(std::string_view utf8, const TextFont& font) const override {
        const QRect box = QFontMetrics(FontOf(base_, font), device_).boundingRect(Text(utf8));
        return {static_cast<double>(box.width()), static_cast<double>(box.height())};
    }
    TextSize Block(std::string_view utf8, const TextFont& font) const override {
        const QRectF box = QFontMetricsF(FontOf(base_, font), device_)
                               .boundingRect(QRectF(), Qt::AlignLeft | Qt::AlignTop, Text(utf8));
        return {box.width(), box.height()};
    }

private:
    static QString Text(std::string_view utf8) {
        return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    }

    QFont base_;
    QPaintDevice* device_;
};

int FlagsOf(PlacedText::Align align) {
    switch (align) {
        case PlacedText::Align::Centre:
            return Qt::AlignCenter;
        case PlacedText::Align::BottomLeft:
            return Qt::AlignLeft | Qt::AlignBottom;
        case PlacedText::Align::TopLeft:
            return Qt::AlignLeft | Qt::AlignTop;
    }
    return Qt::AlignCenter;
}

// Paints one item. Strokes and texts go without a brush, fills without a
// pen; the painter's state is changed only where it differs, so that an SVG
// gets a group for each change and no more.
class ItemPainter {
public:
    ItemPainter(QPainter& painter, const QFont& base, const std::optional<TextFont>& letters)
        : painter_(painter), base_(base), letters_(letters) {}

    void operator()(const DrawnLine& line) const {
        QPen pen(ColourOf(line.colour), line.width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
        if (!line.dashes.empty()) pen.setDashPattern(QList<qreal>(line.dashes.begin(), line.dashes.end()));
        painter_.setBrush(Qt::NoBrush);
        painter_.setPen(pen);
        const QPolygonF points = PolygonOf(line.points);
        if (points.size() == 2) {
            painter_.drawLine(points[0], points[1]);
        } else {
            painter_.drawPolyline(points);
        }
    }
    void operator()(const FilledPolygon& polygon) const {
        painter_.save();
        painter_.setPen(Qt::NoPen);
        painter_.setBrush(ColourOf(polygon.colour));
        painter_.drawPolygon(PolygonOf(polygon.points));
        painter_.restore();
    }
    void operator()(const FilledDisc& disc) const {
        painter_.setPen(Qt::NoPen);
        // A brush made anew is another brush to the painter, even in the
        // same colour.
        if (painter_.brush() != QBrush(ColourOf(disc.colour))) painter_.setBrush(ColourOf(disc.colour));
        painter_.drawEllipse(PointOf(disc.centre), disc.radius, disc.radius);
    }
    void operator()(const FilledRect& fill) const { painter_.fillRect(RectOf(fill.rect), ColourOf(fill.colour)); }
    void operator()(const PlacedText& text) const {
        const bool ownLetters = text.font != letters_;
        const QString letters = QString::fromStdString(text.utf8);
        if (ownLetters) {
            painter_.save();
            painter_.setFont(FontOf(base_, text.font));
            // The painter lays the text out in its letters before the ground
            // is painted, as it did when it placed the panel itself: an SVG
            // or a PDF then holds its groups and fonts in the order of the
            // files saved before.
            painter_.boundingRect(RectOf(text.box), FlagsOf(text.align), letters);
        }
        painter_.setBrush(Qt::NoBrush);
        if (text.ground) (*this)(*text.ground);
        painter_.setPen(ColourOf(text.colour));
        painter_.drawText(RectOf(text.box), FlagsOf(text.align), letters);
        if (ownLetters) painter_.restore();
    }

private:
    QPainter& painter_;
    QFont base_;
    std::optional<TextFont> letters_;
};

}  // namespace

QString LegendOf(const std::optional<TurnShown>& turn) { return QString::fromStdString(TurnLegend(turn)); }

QString PaintScene(QPainter& painter, const QRectF& area, const SceneView& view, const std::optional<TurnShown>& turn,
                   const PresentationLook& look, const StageCaption* caption, const CheckShown* check,
                   std::optional<DrawingLayer> only) {
    painter.save();
    const QFont base = painter.font();
    const PainterTextMeasure measure(base, painter.device());
    std::optional<DrawingCaption> captionOfDrawing;
    if (caption)
        captionOfDrawing =
            DrawingCaption{caption->legend.toStdString(), caption->matrix.toStdString(), caption->framed};
    const PresentationDrawing drawing = DrawScene({area.x(), area.y(), area.width(), area.height()}, view, turn, look,
                                                  measure, captionOfDrawing ? &*captionOfDrawing : nullptr, check);
    const ItemPainter paint(painter, base, drawing.letters);
    // The background in the painter's own letters, the rest in the drawing's.
    bool lettersTaken = false;
    for (const DrawingItem& item : drawing.items) {
        if (!lettersTaken && item.layer != DrawingLayer::Background && drawing.letters) {
            painter.setFont(FontOf(base, *drawing.letters));
            lettersTaken = true;
        }
        if (only && item.layer != *only) continue;
        if (painter.testRenderHint(QPainter::Antialiasing) != item.antialiased)
            painter.setRenderHint(QPainter::Antialiasing, item.antialiased);
        std::visit(paint, item.shape);
    }
    painter.restore();
    return QString::fromStdString(drawing.legend);
}
