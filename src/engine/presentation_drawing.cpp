#include "rotaxis/engine/presentation_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

#include "rotaxis/animation.h"
#include "rotaxis/engine/decomposition_show.h"
#include "rotaxis/engine/number_format.h"
#include "rotaxis/engine/presentation_scene.h"

namespace rotaxis {

namespace {

// The left and right (or top and bottom) of an extent that may run backward.
std::pair<double, double> Span(double start, double length) {
    return length < 0 ? std::pair(start + length, start) : std::pair(start, start + length);
}

DevicePoint operator+(const DevicePoint& a, const DevicePoint& b) { return {a.x + b.x, a.y + b.y}; }
DevicePoint operator-(const DevicePoint& a, const DevicePoint& b) { return {a.x - b.x, a.y - b.y}; }
DevicePoint operator-(const DevicePoint& a) { return {-a.x, -a.y}; }
DevicePoint operator*(const DevicePoint& a, double c) { return {a.x * c, a.y * c}; }
DevicePoint operator/(const DevicePoint& a, double c) { return {a.x / c, a.y / c}; }

DrawingColour Colour(const Rgb& rgb) { return {rgb.red, rgb.green, rgb.blue}; }
constexpr DrawingColour kBlack{0, 0, 0};
// Letters stay readable over the strokes they cover.
constexpr DrawingColour kLightGround{255, 255, 255, 210};

// The colours of each kind of stroke. The program's palette keeps the picture's red
// axes and blue boxes and darkens PQ, whose green has a contrast of only
// 2.8 : 1 against white, to 5 : 1. The colour-blind palette takes the
// Okabe-Ito colours, each at least 3 : 1 against white.
struct Palette {
    DrawingColour axes, box, startBox, currentBox, axisPQ, turnedBox, text;
};

Palette PaletteOf(PresentationLook::Palette palette) {
    if (palette == PresentationLook::Palette::ColourBlind) {
        // The turned box, dashed, in black: no colour of the set is left
        // that stands out on white.
        return {{213, 94, 0}, {0, 114, 178}, {0, 114, 178}, {204, 121, 167}, {0, 158, 115}, kBlack, kBlack};
    }
    return {{255, 0, 0}, Colour(kBoxColour), {0, 0, 140}, {230, 120, 0}, {0, 110, 0}, {150, 0, 170}, kBlack};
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

// The part of the plane that a stroke is cut to before it becomes device
// coordinates, which a painter keeps in a far smaller range than a double:
// the area with as much again on every side, so that the cuts, and the
// arrowheads at them, stay out of sight.
PlaneRect Surroundings(const DeviceRect& area, const PlaneToDevice& map) {
    return PlaneArea(map, -area.width, -area.height, 2 * area.width, 2 * area.height);
}

// The parts of the stroke in the surroundings, in device coordinates.
std::vector<std::vector<DevicePoint>> Visible(const OutlineStroke& stroke, const PlaneRect& surroundings,
                                              const PlaneToDevice& map, const DevicePoint& origin) {
    std::vector<std::vector<DevicePoint>> parts;
    for (const std::vector<PlanePoint>& piece : ClipPolyline(stroke.points, surroundings)) {
        std::vector<DevicePoint>& part = parts.emplace_back();
        part.reserve(piece.size());
        for (const PlanePoint& p : piece) part.push_back(origin + DevicePoint{map.X(p.u), map.Y(p.v)});
    }
    return parts;
}

// A filled arrowhead at the last point of the polyline, pointing along its
// last piece.
std::optional<FilledPolygon> Arrowhead(const std::vector<DevicePoint>& line, double size, const DrawingColour& colour) {
    if (line.size() < 2) return std::nullopt;
    const DevicePoint tip = line.back();
    DevicePoint along = tip - line[line.size() - 2];
    const double length = std::hypot(along.x, along.y);
    if (!(length > 0)) return std::nullopt;
    along = along / length;
    const DevicePoint across{-along.y, along.x};
    const DevicePoint base = tip - along * size;
    return FilledPolygon{{tip, base + across * (size * 0.45), base - across * (size * 0.45)}, colour};
}

// The last point of the segment from `inside` (in the rectangle) toward
// `outside` that is still in the rectangle.
DevicePoint WhereItLeaves(const DeviceRect& rectangle, const DevicePoint& inside, const DevicePoint& outside) {
    double in = 0, out = 1;
    for (int halving = 0; halving < 30; ++halving) {
        const double t = (in + out) / 2;
        (rectangle.Contains(inside + (outside - inside) * t) ? in : out) = t;
    }
    return inside + (outside - inside) * in;
}

// Where a block of text stands in `area` when set in its bottom left or
// top right corner, as a painter sets it.
DeviceRect BottomLeftBlock(const DeviceRect& area, const TextSize& size) {
    return {area.x, area.y + (area.height - size.height), size.width, size.height};
}
DeviceRect TopRightBlock(const DeviceRect& area, const TextSize& size) {
    return {area.x + (area.width - size.width), area.y, size.width, size.height};
}

// Places the labels of one drawing: each beside its point, clear of the
// legend and of the labels placed before where it can be.
class LabelPlacer {
public:
    LabelPlacer(const DeviceRect& area, const DeviceRect& legend, const TextMeasure& measure, const TextFont& font,
                std::vector<DrawingItem>& items)
        : area_(area), taken_{legend}, measure_(measure), font_(font), items_(items) {}

    // A label `gap` beside a point on the line from `from` to it: beyond the
    // point along the line, or, for a point on a line that goes on (P and
    // Q), across it first. The first place where the whole label fits the
    // area, clear of the legend and of the labels placed before, is taken;
    // where every place touches one of those labels, the place that covers
    // least of them, so that no label is lost. A point outside the area gets
    // no label.
    void Place(const std::string& text, const DevicePoint& at, const DevicePoint& from, double gap, bool acrossFirst,
               const DrawingColour& colour) {
        if (!area_.Contains(at)) return;
        DevicePoint along = at - from;
        const double length = std::hypot(along.x, along.y);
        along = length > 0 ? along / length : DevicePoint{0, -1};
        const DevicePoint across{-along.y, along.x};
        const TextSize box = measure_.Ink(text, font_);
        const double half = std::max(box.width, box.height) / 2;
        const std::array<DevicePoint, 4> beyond{along, across, -across, -along};
        const std::array<DevicePoint, 4> sideways{across, -across, along, -along};
        std::optional<DeviceRect> best;
        double bestCovered = 0;
        for (const DevicePoint& direction : acrossFirst ? sideways : beyond) {
            const DevicePoint centre = at + direction * (gap + half);
            const DeviceRect place{centre.x - box.width / 2, centre.y - box.height / 2, box.width, box.height};
            // The legend, first of the places taken, is never covered.
            if (!area_.Contains(place) || place.Intersects(taken_.front())) continue;
            double covered = 0;
            for (const DeviceRect& other : taken_) {
                const DeviceRect common = place.Intersected(other);
                covered += common.width * common.height;
            }
            if (!best || covered < bestCovered) {
                best = place;
                bestCovered = covered;
            }
            if (covered == 0) break;
        }
        if (!best) return;
        // Centred in a box larger than the ink, so that no letter is cut.
        items_.push_back({DrawingLayer::Labels, true,
                          PlacedText{text, best->Adjusted(-box.width, -box.height, box.width, box.height),
                                     PlacedText::Align::Centre, font_, colour, std::nullopt}});
        taken_.push_back(*best);
    }

private:
    DeviceRect area_;
    std::vector<DeviceRect> taken_;  // where labels stand already; the legend's place first
    const TextMeasure& measure_;
    TextFont font_;
    std::vector<DrawingItem>& items_;
};

void DrawPlain(PresentationDrawing& drawing, const DeviceRect& area, const SceneView& view,
               const std::optional<TurnShown>& turn) {
    const SceneOutline outline = OutlineScene(view, turn, OutlineStyle::Plain);
    const PlaneToDevice map = PictureMapping(view, area.width, area.height);
    const double scale = std::min(area.width, area.height) / kPictureSize;
    const PlaneRect surroundings = Surroundings(area, map);
    for (const OutlineStroke& stroke : outline.strokes) {
        const DrawingColour colour = stroke.kind == StrokeKind::Axis     ? DrawingColour{255, 0, 0}
                                     : stroke.kind == StrokeKind::AxisPQ ? Colour(kAxisPQColour)
                                                                         : Colour(kBoxColour);
        for (std::vector<DevicePoint>& part : Visible(stroke, surroundings, map, {area.x, area.y}))
            drawing.items.push_back({LayerOf(stroke.kind), false, DrawnLine{std::move(part), colour, scale, {}}});
    }
}

void DrawPresentation(PresentationDrawing& drawing, const DeviceRect& area, const SceneView& view,
                      const std::optional<TurnShown>& turn, const PresentationLook& look, const TextMeasure& measure,
                      const DrawingCaption* caption, const CheckShown* check) {
    const Palette colours = PaletteOf(look.palette);
    const double scale = std::min(area.width, area.height) / PresentationLook::kDesignSide;
    // Smaller letters than 12 pixels cannot be read.
    const TextFont letters{static_cast<int>(std::max(12.0, 18 * scale)), TextFont::Face::Proportional};
    drawing.letters = letters;
    const DeviceRect legendArea = area.Adjusted(letters.pixelSize / 2.0, 0, 0, -letters.pixelSize / 2.0);
    drawing.legend = caption ? caption->legend : TurnLegend(turn);
    // The legend on its light ground, over whatever is drawn there.
    const auto legendItem = [&](const DeviceRect& place, bool antialiased) {
        return DrawingItem{DrawingLayer::Legend, antialiased,
                           PlacedText{drawing.legend, legendArea, PlacedText::Align::BottomLeft, letters, colours.text,
                                      FilledRect{place, kLightGround}}};
    };
    const auto legendPlace = [&] {
        const DeviceRect place = BottomLeftBlock(legendArea, measure.Block(drawing.legend, letters));
        const double margin = place.height / 5;
        return place.Adjusted(-margin, 0, margin, 0);
    };
    if (!turn) {
        drawing.items.push_back(legendItem(legendPlace(), false));
        return;
    }

    if (!look.turnedBox) check = nullptr;
    const SceneOutline outline =
        OutlineScene(view, turn, OutlineStyle::Presentation,
                     check ? std::optional(CheckTurnOf(check->degrees, check->method)) : std::nullopt);
    if (check) drawing.legend += "\n" + CheckTurnLegend(check->degrees, outline.checkTurned);
    const double w =
        std::max(1.0, std::clamp(look.lineWidth, PresentationLook::kThinnest, PresentationLook::kThickest) * scale);
    // The visible window stands above the legend, which then covers none of
    // it, and a dot's width inside the other edges, so that the dot of a
    // point at its edge (P of the initial scene) is whole.
    const DeviceRect legendGround = legendPlace();
    const double dot = w * 1.5 + 2 * scale, inset = dot + 1;
    // A drawing too small for the legend and the margins keeps one pixel.
    PlaneToDevice map = LetterboxMapping(view, std::max(1.0, area.width - 2 * inset),
                                         std::max(1.0, legendGround.y - area.y - 2 * inset),
                                         caption ? caption->framed : std::vector<TPoint3D>{});
    map.offsetX += inset;
    map.offsetY += inset;
    const double dashed = std::max(1.0, w / 2);

    struct Pen {
        DrawingColour colour;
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
    // Back to front: the trace under the start, the current box over both,
    // the axis and its arrow on top.
    constexpr StrokeKind kOrder[] = {StrokeKind::NegativeAxis, StrokeKind::Axis,      StrokeKind::TraceBox,
                                     StrokeKind::StartBox,     StrokeKind::TurnedBox, StrokeKind::CurrentBox,
                                     StrokeKind::PQExtension,  StrokeKind::AxisPQ,    StrokeKind::TurnArrow,
                                     StrokeKind::TurnedArrow};
    const double head = 3 * w + 6 * scale;
    const PlaneRect surroundings = Surroundings(area, map);
    const DevicePoint topLeft{area.x, area.y};
    for (const StrokeKind kind : kOrder) {
        if (kind == StrokeKind::TraceBox && !look.trace) continue;
        const Pen pen = penOf(kind);
        // Dashes a line width long are specks; these are as long as an
        // arrowhead is wide.
        const std::vector<double> dashes =
            pen.dashed ? std::vector<double>{3 * w / pen.width, 2 * w / pen.width} : std::vector<double>{};
        const DrawingLayer layer = LayerOf(kind);
        for (const OutlineStroke& stroke : outline.strokes) {
            if (stroke.kind != kind) continue;
            const std::vector<std::vector<DevicePoint>> parts = Visible(stroke, surroundings, map, topLeft);
            for (const std::vector<DevicePoint>& line : parts)
                drawing.items.push_back({layer, true, DrawnLine{line, pen.colour, pen.width, dashes}});
            if ((kind == StrokeKind::Axis || kind == StrokeKind::TurnArrow || kind == StrokeKind::TurnedArrow) &&
                !parts.empty()) {
                if (std::optional<FilledPolygon> arrowhead = Arrowhead(parts.back(), head, pen.colour))
                    drawing.items.push_back({layer, true, std::move(*arrowhead)});
            }
        }
    }

    const auto device = [&](const PlanePoint& p) { return topLeft + DevicePoint{map.X(p.u), map.Y(p.v)}; };
    DevicePoint origin = area.Centre();
    for (const OutlineStroke& stroke : outline.strokes) {
        if (stroke.kind != StrokeKind::Axis) continue;
        origin = device(stroke.points.front());
        break;
    }
    if (outline.P && outline.Q) {
        for (const PlanePoint& p : {*outline.P, *outline.Q})
            if (surroundings.Contains(p))
                drawing.items.push_back({DrawingLayer::AxisPQ, true, FilledDisc{device(p), dot, colours.axisPQ}});
    }
    LabelPlacer labels(area, legendGround, measure, letters, drawing.items);
    if (look.labels) {
        const char* const names[3] = {"x", "y", "z"};
        for (int axis = 0; axis < 3; ++axis) {
            if (!outline.axisEnds[axis]) continue;
            const DevicePoint end = device(*outline.axisEnds[axis]);
            const DeviceRect inside = area.Adjusted(head, head, -head, -head);
            if (inside.Contains(end) || !inside.Contains(origin)) {
                labels.Place(names[axis], end, origin, head / 2, false, colours.text);
            } else {
                // The axis runs out of the picture: its letter stands beside
                // it where it leaves.
                labels.Place(names[axis], WhereItLeaves(inside, origin, end), origin, head / 2, true, colours.text);
            }
        }
        if (outline.P && outline.Q) {
            labels.Place("P", device(*outline.P), device(*outline.Q), w * 2 + 4 * scale, true, colours.text);
            labels.Place("Q", device(*outline.Q), device(*outline.P), w * 2 + 4 * scale, true, colours.text);
        }
    }
    if (look.cornerLabels) {
        const std::pair<const std::array<std::optional<LabelAnchor>, 8>&, DrawingColour> boxes[] = {
            {outline.startCorners, colours.startBox}, {outline.turnedCorners, colours.turnedBox}};
        for (const auto& [corners, colour] : boxes) {
            for (size_t i = 0; i < corners.size(); ++i) {
                if (!corners[i]) continue;
                labels.Place(kCornerNames[i], device(corners[i]->at), device(corners[i]->awayFrom), w + 2 * scale,
                             false, colour);
            }
        }
    }

    drawing.items.push_back(legendItem(legendGround, true));
    if (caption && !caption->matrix.empty()) {
        // The factor's matrix in the top right corner, in letters of fixed
        // pitch so that the numbers align, on a light ground.
        const double margin = letters.pixelSize / 2.0;
        const TextFont numbers{std::max(10, letters.pixelSize * 4 / 5), TextFont::Face::FixedPitch};
        const DeviceRect place =
            TopRightBlock(area.Adjusted(margin, margin, -margin, -margin), measure.Block(caption->matrix, numbers));
        const double around = place.height / 20;
        drawing.items.push_back(
            {DrawingLayer::Legend, true,
             PlacedText{caption->matrix, place, PlacedText::Align::TopLeft, numbers, colours.text,
                        FilledRect{place.Adjusted(-around, -around, around, around), kLightGround}}});
    }
}

}  // namespace

bool DeviceRect::Contains(const DevicePoint& p) const {
    const auto [left, right] = Span(x, width);
    const auto [top, bottom] = Span(y, height);
    if (left == right || top == bottom) return false;
    return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
}

bool DeviceRect::Contains(const DeviceRect& other) const {
    const auto [l1, r1] = Span(x, width);
    const auto [l2, r2] = Span(other.x, other.width);
    if (l1 == r1 || l2 == r2 || l2 < l1 || r2 > r1) return false;
    const auto [t1, b1] = Span(y, height);
    const auto [t2, b2] = Span(other.y, other.height);
    return !(t1 == b1 || t2 == b2 || t2 < t1 || b2 > b1);
}

bool DeviceRect::Intersects(const DeviceRect& other) const {
    const auto [l1, r1] = Span(x, width);
    const auto [l2, r2] = Span(other.x, other.width);
    if (l1 == r1 || l2 == r2 || l1 >= r2 || l2 >= r1) return false;
    const auto [t1, b1] = Span(y, height);
    const auto [t2, b2] = Span(other.y, other.height);
    return !(t1 == b1 || t2 == b2 || t1 >= b2 || t2 >= b1);
}

DeviceRect DeviceRect::Intersected(const DeviceRect& other) const {
    if (!Intersects(other)) return {};
    const auto [l1, r1] = Span(x, width);
    const auto [l2, r2] = Span(other.x, other.width);
    const auto [t1, b1] = Span(y, height);
    const auto [t2, b2] = Span(other.y, other.height);
    const double left = std::max(l1, l2), top = std::max(t1, t2);
    return {left, top, std::min(r1, r2) - left, std::min(b1, b2) - top};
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

std::string TurnLegend(const std::optional<TurnShown>& turn) {
    if (!turn) return "No turn to show";
    if (!turn->staticSceneFault.empty())
        return "No turn: " + turn->staticSceneFault + " while drawing the axes, the box and PQ";
    if (!turn->M) return "No turn: M cannot be composed for this axis";
    // The number text of the engine, the same under every locale.
    return "step " + std::to_string(turn->step) + " of " + std::to_string(kFrameCount) + " \u00b7 " +
           Decimals(StepDegrees(turn->step), 1) + "\u00b0";
}

std::optional<DrawingCaption> HeadedCaption(const std::string& description, std::optional<DrawingCaption> caption,
                                            const std::optional<TurnShown>& turn) {
    const std::string first = description.substr(0, description.find('\n'));
    const size_t begin = first.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return caption;
    const std::string heading = first.substr(begin, first.find_last_not_of(" \t\r") + 1 - begin);
    DrawingCaption headed = caption.value_or(DrawingCaption{TurnLegend(turn), {}, {}});
    headed.legend = heading + "\n" + headed.legend;
    return headed;
}

PresentationDrawing DrawScene(const DeviceRect& area, const SceneView& view, const std::optional<TurnShown>& turn,
                              const PresentationLook& look, const TextMeasure& measure, const DrawingCaption* caption,
                              const CheckShown* check) {
    PresentationDrawing drawing;
    drawing.items.push_back({DrawingLayer::Background, false, FilledRect{area, Colour(kBackground)}});
    if (look.style == OutlineStyle::Plain) {
        DrawPlain(drawing, area, view, turn);
    } else {
        DrawPresentation(drawing, area, view, turn, look, measure, caption, check);
    }
    return drawing;
}

namespace {

nlohmann::json ColourJson(const DrawingColour& colour) { return {colour.red, colour.green, colour.blue, colour.alpha}; }

nlohmann::json PointsJson(const std::vector<DevicePoint>& points) {
    nlohmann::json flat = nlohmann::json::array();
    for (const DevicePoint& point : points) {
        flat.push_back(point.x);
        flat.push_back(point.y);
    }
    return flat;
}

nlohmann::json RectJson(const DeviceRect& rect) { return {rect.x, rect.y, rect.width, rect.height}; }

nlohmann::json FontJson(const TextFont& font) {
    return {{"pixelSize", font.pixelSize}, {"fixedPitch", font.face == TextFont::Face::FixedPitch}};
}

const char* AlignName(PlacedText::Align align) {
    switch (align) {
        case PlacedText::Align::Centre:
            return "centre";
        case PlacedText::Align::BottomLeft:
            return "bottom-left";
        case PlacedText::Align::TopLeft:
            return "top-left";
    }
    return "centre";
}

struct ShapeJson {
    nlohmann::json& item;

    void operator()(const DrawnLine& line) const {
        item["kind"] = "line";
        item["points"] = PointsJson(line.points);
        item["colour"] = ColourJson(line.colour);
        item["width"] = line.width;
        item["dashes"] = line.dashes;
    }
    void operator()(const FilledPolygon& polygon) const {
        item["kind"] = "polygon";
        item["points"] = PointsJson(polygon.points);
        item["colour"] = ColourJson(polygon.colour);
    }
    void operator()(const FilledDisc& disc) const {
        item["kind"] = "disc";
        item["centre"] = {disc.centre.x, disc.centre.y};
        item["radius"] = disc.radius;
        item["colour"] = ColourJson(disc.colour);
    }
    void operator()(const FilledRect& fill) const {
        item["kind"] = "rect";
        item["rect"] = RectJson(fill.rect);
        item["colour"] = ColourJson(fill.colour);
    }
    void operator()(const PlacedText& text) const {
        item["kind"] = "text";
        item["text"] = text.utf8;
        item["box"] = RectJson(text.box);
        item["align"] = AlignName(text.align);
        item["font"] = FontJson(text.font);
        item["colour"] = ColourJson(text.colour);
        if (text.ground)
            item["ground"] = {{"rect", RectJson(text.ground->rect)}, {"colour", ColourJson(text.ground->colour)}};
    }
};

}  // namespace

std::string DrawingJson(const PresentationDrawing& drawing) {
    nlohmann::json items = nlohmann::json::array();
    for (const DrawingItem& item : drawing.items) {
        nlohmann::json shown{{"layer", LayerId(item.layer)}, {"antialiased", item.antialiased}};
        std::visit(ShapeJson{shown}, item.shape);
        items.push_back(std::move(shown));
    }
    return nlohmann::json{{"legend", drawing.legend},
                          {"letters", drawing.letters ? FontJson(*drawing.letters) : nlohmann::json()},
                          {"items", std::move(items)}}
        .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace rotaxis
