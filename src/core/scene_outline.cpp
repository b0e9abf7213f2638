#include "rotaxis/scene_outline.h"

#include <algorithm>
#include <cmath>

#include "rotaxis/animation.h"
#include "rotaxis/floating_point.h"
#include "rotaxis/transforms.h"

namespace rotaxis {

std::vector<int> KeptSteps(int step, bool finished) {
    std::vector<int> kept;
    // Frame 1 draws the starting box back, which the static scene had made vanish.
    if (finished || step >= 1) kept.push_back(0);
    const int before = finished ? kFrameCount : step;
    for (int frame = kTracePeriod; frame - 1 < before; frame += kTracePeriod) kept.push_back(frame - 1);
    return kept;
}

namespace {

// The arc of the turn arrow: a point off the middle of PQ turned by M this
// many times (90 degrees).
constexpr int kArrowSteps = 25;
// Its radius, as a share of the visible window's size.
constexpr double kArrowRadius = 0.1;

// How far in front of the eye a point lies along the viewing direction.
Extended InFront(const Camera& camera, const TPoint3D& p) {
    const TPoint3D& E = camera.Eye;
    const TPoint3D& d = camera.TowardViewer;
    return ((Extended{E.x} - p.x) * d.x + (Extended{E.y} - p.y) * d.y) + (Extended{E.z} - p.z) * d.z;
}

class OutlineBuilder {
public:
    // `frontOnly`: what lies behind the eye, or nearer to its plane than a
    // thousandth of its distance, is left out.
    OutlineBuilder(const Camera& camera, SceneOutline& outline, bool frontOnly)
        : camera_(camera), outline_(outline), frontOnly_(frontOnly) {
        const TPoint3D& E = camera.Eye;
        nearest_ = Extended{1} / 1000 * Sqrt((Extended{E.x} * E.x + Extended{E.y} * E.y) + Extended{E.z} * E.z);
    }

    void Segment(StrokeKind kind, TPoint3D a, TPoint3D b, int axis = -1) {
        try {
            if (frontOnly_ && !KeepInFront(a, b)) return;
            outline_.strokes.push_back({kind, axis, camera_.SegmentInPlane(a, b)});
        } catch (const FloatingPointFault&) {
            // Beyond the doubles: nothing to draw.
        }
    }

    void Box(StrokeKind kind, const TBox& box) {
        for (const auto& edge : kBoxEdges) Segment(kind, box[edge[0]], box[edge[1]]);
    }

    std::optional<PlanePoint> Point(const TPoint3D& p) {
        if (frontOnly_ && !(InFront(camera_, p) >= nearest_)) return std::nullopt;
        try {
            return camera_.SegmentInPlane(p, p).front();
        } catch (const FloatingPointFault&) {
            return std::nullopt;
        }
    }

    void Polyline(StrokeKind kind, const std::vector<TPoint3D>& points) {
        if (frontOnly_) {
            for (const TPoint3D& point : points)
                if (!(InFront(camera_, point) >= nearest_)) return;
        }
        OutlineStroke stroke{kind, -1, {}};
        try {
            for (size_t i = 0; i + 1 < points.size(); ++i) {
                const std::vector<PlanePoint> piece = camera_.SegmentInPlane(points[i], points[i + 1]);
                stroke.points.insert(stroke.points.end(), piece.begin() + (i == 0 ? 0 : 1), piece.end());
            }
        } catch (const FloatingPointFault&) {
            return;
        }
        outline_.strokes.push_back(std::move(stroke));
    }

private:
    // Cuts the segment to the part in front of the eye; false when none is.
    bool KeepInFront(TPoint3D& a, TPoint3D& b) const {
        const Extended inFrontA = InFront(camera_, a), inFrontB = InFront(camera_, b);
        if (!(inFrontA >= nearest_) && !(inFrontB >= nearest_)) return false;
        const auto cut = [&](TPoint3D& behind, const TPoint3D& front, Extended behindDepth, Extended frontDepth) {
            const Extended t = (nearest_ - behindDepth) / (frontDepth - behindDepth);
            behind = {StoreDouble(behind.x + (Extended{front.x} - behind.x) * t),
                      StoreDouble(behind.y + (Extended{front.y} - behind.y) * t),
                      StoreDouble(behind.z + (Extended{front.z} - behind.z) * t), behind.w};
        };
        if (!(inFrontA >= nearest_)) cut(a, b, inFrontA, inFrontB);
        if (!(inFrontB >= nearest_)) cut(b, a, inFrontB, inFrontA);
        return true;
    }

    const Camera& camera_;
    SceneOutline& outline_;
    bool frontOnly_;
    Extended nearest_ = 0;
};

// The part of the picture plane that the picture shows, from its pixel
// mapping: the view's visible window may have changed since the view was set
// up. None before the view has a mapping.
std::optional<VisibleWindow> ShownWindow(const SceneView& view) {
    const PixelMapping& map = view.Mapping;
    const VisibleWindow window{-map.OffsetX / map.ScaleX, (view.Image.Width() - map.OffsetX) / map.ScaleX,
                               (map.OffsetY - view.Image.Height()) / map.ScaleY, map.OffsetY / map.ScaleY};
    for (const double edge : {window.X1, window.X2, window.Y1, window.Y2})
        if (!std::isfinite(edge)) return std::nullopt;
    if (window.X1 == window.X2 || window.Y1 == window.Y2) return std::nullopt;
    return window;
}

TPoint3D Along(const TPoint3D& P, const TPoint3D& Q, double t) {
    return {P.x + (Q.x - P.x) * t, P.y + (Q.y - P.y) * t, P.z + (Q.z - P.z) * t, 1};
}

TPoint3D Cross(const TPoint3D& a, const TPoint3D& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0};
}

double Length(const TPoint3D& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }

// How far beyond P and Q the line runs: across the whole visible window in
// the parallel kind; one length of PQ in the others, whose lines bend.
double ExtensionOf(const Camera& camera, const VisibleWindow& window, const TurnShown& turn) {
    if (ProjectionOfKind(camera.Kind) != Projection::Parallel) return 1;
    PlanePoint p, q;
    try {
        p = camera.Project(turn.P), q = camera.Project(turn.Q);
    } catch (const FloatingPointFault&) {
        return 0;
    }
    const double shown = std::hypot(q.u - p.u, q.v - p.v);
    const double across = std::hypot(window.X2 - window.X1, window.Y2 - window.Y1);
    if (!(shown > 0) || !std::isfinite(across / shown)) return 0;
    return std::min(across / shown, 1e6);
}

// The corners of `box` as anchors, each away from the box's middle.
std::array<std::optional<LabelAnchor>, 8> CornerAnchors(OutlineBuilder& build, const TBox& box) {
    TPoint3D middle{0, 0, 0, 1};
    for (const TPoint3D& corner : box) {
        middle.x += corner.x / 8, middle.y += corner.y / 8, middle.z += corner.z / 8;
    }
    std::array<std::optional<LabelAnchor>, 8> anchors;
    const std::optional<PlanePoint> away = build.Point(middle);
    if (!away) return anchors;
    for (size_t i = 0; i < box.size(); ++i)
        if (const std::optional<PlanePoint> at = build.Point(box[i])) anchors[i] = LabelAnchor{*at, *away};
    return anchors;
}

// Points about PQ in the sense in which M turns, from its middle.
std::vector<TPoint3D> TurnArc(const VisibleWindow& window, const TurnShown& turn, const TMatrix4& M) {
    const TPoint3D d{turn.Q.x - turn.P.x, turn.Q.y - turn.P.y, turn.Q.z - turn.P.z, 0};
    TPoint3D across = Cross(d, {0, 0, 1, 0});
    if (!(Length(across) > 1e-9 * Length(d))) across = Cross(d, {1, 0, 0, 0});
    const double length = Length(across);
    if (!(length > 0) || !std::isfinite(length)) return {};
    const double radius = kArrowRadius * (std::fabs(window.X2 - window.X1) + std::fabs(window.Y2 - window.Y1)) / 2;
    const TPoint3D middle = Along(turn.P, turn.Q, 0.5);
    TPoint3D point{middle.x + across.x / length * radius, middle.y + across.y / length * radius,
                   middle.z + across.z / length * radius, 1};
    std::vector<TPoint3D> arc{point};
    try {
        for (int k = 0; k < kArrowSteps; ++k) arc.push_back(point = TransformPoint(point, M));
    } catch (const FloatingPointFault&) {
        return {};
    }
    return arc;
}

}  // namespace

SceneOutline OutlineScene(const SceneView& view, const std::optional<TurnShown>& shown, OutlineStyle style,
                          const std::optional<CheckTurn>& check) {
    SceneOutline outline;
    const bool presentation = style == OutlineStyle::Presentation;
    // The picture draws what lies behind the eye as its projection does,
    // across the picture; the presentation leaves it out.
    OutlineBuilder build(view.Camera, outline,
                         presentation && ProjectionOfKind(view.Camera.Kind) != Projection::Parallel);

    const TPoint3D ends[3] = {view.AxisX, view.AxisY, view.AxisZ};
    for (int axis = 0; axis < 3; ++axis) {
        build.Segment(StrokeKind::Axis, view.Origin, ends[axis], axis);
        outline.axisEnds[axis] = build.Point(ends[axis]);
        if (presentation) {
            build.Segment(StrokeKind::NegativeAxis, view.Origin, {-ends[axis].x, -ends[axis].y, -ends[axis].z, 0},
                          axis);
        }
    }

    if (!shown) return outline;
    const TurnShown& turn = *shown;

    // The positions of the box, each from the box as read turned step by step
    // as the turn turns it.
    // Without M the static scene's second pass has made the box vanish.
    std::vector<int> kept = turn.M ? KeptSteps(turn.step, turn.finished) : std::vector<int>{};
    if (presentation) kept.erase(std::remove(kept.begin(), kept.end(), 0), kept.end());
    const bool current = turn.M && !turn.finished && turn.step > 0;
    TBox box = turn.startBox;
    if (presentation) build.Box(StrokeKind::StartBox, box);
    size_t next = 0;
    try {
        const int last = !turn.M ? 0 : turn.finished ? kFrameCount : turn.step;
        for (int step = 0; step <= last; ++step) {
            if (step > 0) box = TransformBox(box, *turn.M);
            if (next < kept.size() && kept[next] == step) {
                build.Box(StrokeKind::TraceBox, box);
                ++next;
            }
            if (current && step == turn.step) build.Box(StrokeKind::CurrentBox, box);
        }
    } catch (const FloatingPointFault&) {
        // A position beyond the doubles ends the boxes there.
    }

    build.Segment(StrokeKind::AxisPQ, turn.P, turn.Q);
    outline.P = build.Point(turn.P);
    outline.Q = build.Point(turn.Q);
    if (!presentation) return outline;
    outline.startCorners = CornerAnchors(build, turn.startBox);
    // The turn of the check, and a turn of one step in its sense for its arrow.
    std::optional<TMatrix4> checkStep;
    if (check) {
        try {
            const TBox turned = TransformBox(turn.startBox, AxisRotation(turn.P, turn.Q, check->angle, check->method));
            outline.checkTurned = true;
            build.Box(StrokeKind::TurnedBox, turned);
            outline.turnedCorners = CornerAnchors(build, turned);
            if (check->angle != 0) {
                checkStep = AxisRotation(turn.P, turn.Q, std::copysign(kRotationStep, check->angle), check->method);
            }
        } catch (const FloatingPointFault&) {
            // An axis the method cannot turn about, or corners beyond the
            // doubles: no turned box.
        }
    }
    const std::optional<VisibleWindow> window = ShownWindow(view);
    if (!window) return outline;
    if (const double beyond = ExtensionOf(view.Camera, *window, turn); beyond > 0) {
        build.Segment(StrokeKind::PQExtension, Along(turn.P, turn.Q, -beyond), turn.P);
        build.Segment(StrokeKind::PQExtension, turn.Q, Along(turn.P, turn.Q, 1 + beyond));
    }
    if (turn.M) {
        if (const std::vector<TPoint3D> arc = TurnArc(*window, turn, *turn.M); !arc.empty())
            build.Polyline(StrokeKind::TurnArrow, arc);
    }
    if (checkStep) {
        if (const std::vector<TPoint3D> arc = TurnArc(*window, turn, *checkStep); !arc.empty())
            build.Polyline(StrokeKind::TurnedArrow, arc);
    }
    return outline;
}

PlaneToDevice PictureMapping(const SceneView& view, double width, double height) {
    const double W = view.Image.Width(), H = view.Image.Height();
    const double s = W > 0 && H > 0 ? std::min(width / W, height / H) : 1;
    const double left = (width - W * s) / 2, top = (height - H * s) / 2;
    // Pixel c covers c to c + 1; its centre is c + 0.5.
    const PixelMapping& map = view.Mapping;
    return {map.ScaleX * s, (map.OffsetX + 0.5) * s + left, map.ScaleY * s, (map.OffsetY + 0.5) * s + top};
}

PlaneToDevice LetterboxMapping(const SceneView& view, double width, double height) {
    return LetterboxMapping(view, width, height, {});
}

PlaneToDevice LetterboxMapping(const SceneView& view, double width, double height,
                               const std::vector<TPoint3D>& points) {
    std::optional<VisibleWindow> window = ShownWindow(view);
    if (!window) return PictureMapping(view, width, height);
    // Only a window whose edges run the usual way grows; its sides move
    // outward, never in.
    if (window->X1 < window->X2 && window->Y1 < window->Y2) {
        VisibleWindow held = *window;
        for (const TPoint3D& point : points) {
            PlanePoint p;
            try {
                p = view.Camera.Project(point);
            } catch (const FloatingPointFault&) {
                continue;
            }
            if (!std::isfinite(p.u) || !std::isfinite(p.v)) continue;
            held.X1 = std::min(held.X1, p.u), held.X2 = std::max(held.X2, p.u);
            held.Y1 = std::min(held.Y1, p.v), held.Y2 = std::max(held.Y2, p.v);
        }
        // A side that moved goes a little further, so that no line runs
        // along the edge of the picture.
        constexpr double kMargin = 0.05;
        const double across = held.X2 - held.X1, up = held.Y2 - held.Y1;
        if (held.X1 < window->X1) held.X1 -= kMargin * across;
        if (held.X2 > window->X2) held.X2 += kMargin * across;
        if (held.Y1 < window->Y1) held.Y1 -= kMargin * up;
        if (held.Y2 > window->Y2) held.Y2 += kMargin * up;
        window = held;
    }
    const double across = window->X2 - window->X1, up = window->Y2 - window->Y1;
    const double scale = std::min(std::fabs(width / across), std::fabs(height / up));
    if (!std::isfinite(scale) || !(scale > 0)) return PictureMapping(view, width, height);
    const double scaleX = std::copysign(scale, across), scaleY = std::copysign(scale, up);
    return {scaleX, width / 2 - scaleX * (window->X1 + window->X2) / 2, scaleY,
            height / 2 + scaleY * (window->Y1 + window->Y2) / 2};
}

PlaneRect PlaneArea(const PlaneToDevice& map, double x0, double y0, double x1, double y1) {
    const double u0 = (x0 - map.offsetX) / map.scaleX, u1 = (x1 - map.offsetX) / map.scaleX;
    const double v0 = (map.offsetY - y0) / map.scaleY, v1 = (map.offsetY - y1) / map.scaleY;
    return {std::min(u0, u1), std::max(u0, u1), std::min(v0, v1), std::max(v0, v1)};
}

std::vector<std::vector<PlanePoint>> ClipPolyline(const std::vector<PlanePoint>& points, const PlaneRect& rect) {
    const Extended centreU = (Extended{rect.left} + rect.right) / 2, centreV = (Extended{rect.bottom} + rect.top) / 2;
    const auto farness = [&](const PlanePoint& p) { return std::max(Fabs(p.u - centreU), Fabs(p.v - centreV)); };
    std::vector<std::vector<PlanePoint>> pieces;
    bool goesOn = false;  // the last piece ends where the next segment begins
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        // Measured from the end nearer the rectangle: a crossing a few units
        // from it, on a segment to a point at 1e300, is then a small step
        // from it rather than a difference of two huge numbers.
        const bool backwards = farness(points[i + 1]) < farness(points[i]);
        const PlanePoint& a = backwards ? points[i + 1] : points[i];
        const PlanePoint& b = backwards ? points[i] : points[i + 1];
        const Extended du = Extended{b.u} - a.u, dv = Extended{b.v} - a.v;
        // Liang and Barsky: the segment a + t (b - a), 0 <= t <= 1, cut by
        // each edge in turn, where `along` t <= `room` holds inside it.
        Extended enter = 0, leave = 1;
        bool inside = true;
        const auto cut = [&](Extended along, Extended room) {
            if (along == 0) {
                inside &= room >= 0;
            } else if (along < 0) {
                enter = std::max(enter, room / along);
            } else {
                leave = std::min(leave, room / along);
            }
        };
        cut(-du, Extended{a.u} - rect.left);
        cut(du, Extended{rect.right} - a.u);
        cut(-dv, Extended{a.v} - rect.bottom);
        cut(dv, Extended{rect.top} - a.v);
        if (!inside || enter > leave) {
            goesOn = false;
            continue;
        }
        const auto at = [&](Extended t) -> PlanePoint {
            if (t == 0) return a;
            if (t == 1) return b;
            return {static_cast<double>(a.u + du * t), static_cast<double>(a.v + dv * t)};
        };
        const PlanePoint first = at(backwards ? leave : enter), last = at(backwards ? enter : leave);
        const bool fromTheStart = (backwards ? leave : enter) == (backwards ? 1 : 0);
        if (!goesOn || !fromTheStart) pieces.push_back({first});
        pieces.back().push_back(last);
        goesOn = (backwards ? enter : leave) == (backwards ? 0 : 1);
    }
    return pieces;
}

}  // namespace rotaxis
