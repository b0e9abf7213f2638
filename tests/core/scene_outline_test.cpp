// The scene as strokes in the picture plane: the boxes the picture keeps,
// through the view's own projection, for drawings other than the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "initial_scene.h"
#include "rodrigues.h"
#include "rotaxis/core.h"

using namespace rotaxis;
using namespace rodrigues;

namespace {

struct KeptCase {
    int step;
    bool finished;
    std::vector<int> kept;
};

class KeptStepsTable : public testing::TestWithParam<KeptCase> {};

TEST_P(KeptStepsTable, FollowTheTraceRule) {
    EXPECT_EQ(KeptSteps(GetParam().step, GetParam().finished), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(Steps, KeptStepsTable,
                         testing::Values(KeptCase{0, false, {}},  // the static scene's box has vanished
                                         KeptCase{1, false, {0}}, KeptCase{7, false, {0}}, KeptCase{8, false, {0, 7}},
                                         KeptCase{16, false, {0, 7, 15}},
                                         KeptCase{100, true, {0, 7, 15, 23, 31, 39, 47, 55, 63, 71, 79, 87, 95}}));

// A finished Start of the initial values and its turn, as a window records it.
struct FinishedStart {
    std::unique_ptr<SceneView> view = std::make_unique<SceneView>();
    StartScene scene;
    FinishedStart(Projection kind = Projection::Parallel) {
        scene.Kind = kind;
        initial_scene::Start().Run(*view, scene);
    }
    TurnShown Turn(int step, bool finished) const {
        TurnShown turn = *scene.Shown;
        turn.step = step;
        turn.finished = finished;
        return turn;
    }
};

std::map<StrokeKind, int> Count(const SceneOutline& outline) {
    std::map<StrokeKind, int> count;
    for (const OutlineStroke& stroke : outline.strokes) ++count[stroke.kind];
    return count;
}

// The Start records the turn that its picture shows: the step waiting, the
// finished turn, or nothing when it faulted before it had M.
TEST(TurnRecord, FollowsTheFramesOfTheStart) {
    std::vector<int> steps;
    auto view = std::make_unique<SceneView>();
    StartScene scene;
    initial_scene::Start([&](int) { steps.push_back(scene.Shown->step); }).Run(*view, scene);
    ASSERT_EQ(steps.size(), size_t(kFrameCount));
    EXPECT_EQ(steps.front(), 0);
    EXPECT_EQ(steps.back(), kFrameCount - 1);
    EXPECT_TRUE(scene.Shown->finished);
    EXPECT_EQ(scene.Shown->startBox, initial_scene::kBox);
    EXPECT_EQ(scene.Shown->M, AxisRotation(initial_scene::kP, initial_scene::kQ, kRotationStep));

    scene.Alfa = 0;
    view->Window = {initial_scene::kX1, initial_scene::kX2, initial_scene::kY1, initial_scene::kY2};
    EXPECT_THROW(PlayWithoutWaiting(*view, scene, initial_scene::ReadBox), FloatingPointFault);
    EXPECT_FALSE(scene.Shown);
}

// An axis without a turn: the picture keeps the axes and PQ (the box has
// vanished in the static scene's second pass), and so does the outline.
TEST(TurnRecord, AnAxisWithoutATurnKeepsTheStaticScene) {
    const auto parallelToYz = [](StartScene& read) {
        initial_scene::ReadBox(read);
        read.Q.x = read.P.x;
    };
    auto view = std::make_unique<SceneView>();
    StartScene scene;
    initial_scene::ReadSetting(*view, scene);
    EXPECT_THROW(PlayWithoutWaiting(*view, scene, parallelToYz), FloatingPointFault);
    ASSERT_TRUE(scene.Shown);
    EXPECT_FALSE(scene.Shown->M);
    EXPECT_EQ(scene.Shown->step, 0);
    EXPECT_EQ(Count(OutlineScene(*view, scene.Shown, OutlineStyle::Plain)),
              (std::map<StrokeKind, int>{{StrokeKind::Axis, 3}, {StrokeKind::AxisPQ, 1}}));
    const std::map<StrokeKind, int> presented = Count(OutlineScene(*view, scene.Shown, OutlineStyle::Presentation));
    EXPECT_EQ(presented.at(StrokeKind::StartBox), 12);
    EXPECT_EQ(presented.count(StrokeKind::TurnArrow), 0u);
}

TEST(SceneOutline, PlainIsThePicturesLinesThroughItsProjection) {
    const FinishedStart start;
    const SceneOutline outline = OutlineScene(*start.view, start.Turn(kFrameCount, true), OutlineStyle::Plain);
    EXPECT_EQ(Count(outline), (std::map<StrokeKind, int>{
                                  {StrokeKind::Axis, 3}, {StrokeKind::TraceBox, 13 * 12}, {StrokeKind::AxisPQ, 1}}));
    // The z axis ends at (0, 0, X2); the first kept box is the box as read.
    EXPECT_EQ(outline.strokes[2].points.back(), start.view->Camera.Project({0, 0, initial_scene::kX2, 0}));
    EXPECT_EQ(outline.strokes[3].points.front(), start.view->Camera.Project(initial_scene::kBox[0]));
    EXPECT_EQ(outline.strokes.back().points, (std::vector<PlanePoint>{start.view->Camera.Project(initial_scene::kP),
                                                                      start.view->Camera.Project(initial_scene::kQ)}));
}

TEST(SceneOutline, PresentationAddsTheStartTheCurrentBoxAndTheArrow) {
    const FinishedStart start;
    const SceneOutline running = OutlineScene(*start.view, start.Turn(37, false), OutlineStyle::Presentation);
    EXPECT_EQ(Count(running), (std::map<StrokeKind, int>{{StrokeKind::Axis, 3},
                                                         {StrokeKind::NegativeAxis, 3},
                                                         {StrokeKind::StartBox, 12},
                                                         {StrokeKind::TraceBox, 4 * 12},  // 7, 15, 23, 31
                                                         {StrokeKind::CurrentBox, 12},
                                                         {StrokeKind::AxisPQ, 1},
                                                         {StrokeKind::PQExtension, 2},
                                                         {StrokeKind::TurnArrow, 1}}));
    const SceneOutline finished = OutlineScene(*start.view, start.Turn(kFrameCount, true), OutlineStyle::Presentation);
    EXPECT_EQ(Count(finished)[StrokeKind::CurrentBox], 0);
    EXPECT_EQ(Count(finished)[StrokeKind::TraceBox], 12 * 12);
}

TEST(SceneOutline, TheCurrentBoxIsTheTurnsOwnPosition) {
    FinishedStart start;
    TBox box = initial_scene::kBox;
    const TMatrix4 M = AxisRotation(initial_scene::kP, initial_scene::kQ, kRotationStep);
    for (int step = 0; step < 37; ++step) box = TransformBox(box, M);
    const SceneOutline outline = OutlineScene(*start.view, start.Turn(37, false), OutlineStyle::Presentation);
    const auto current = std::find_if(outline.strokes.begin(), outline.strokes.end(), [](const OutlineStroke& stroke) {
        return stroke.kind == StrokeKind::CurrentBox;
    });
    ASSERT_NE(current, outline.strokes.end());
    EXPECT_EQ(current->points.front(), start.view->Camera.Project(box[0]));
}

TEST(SceneOutline, SphericalStrokesAreThe21PointPolylines) {
    const FinishedStart start(Projection::Spherical);
    const SceneOutline outline = OutlineScene(*start.view, start.Turn(kFrameCount, true), OutlineStyle::Plain);
    for (const OutlineStroke& stroke : outline.strokes) ASSERT_EQ(stroke.points.size(), 21u);
}

TEST(SceneOutline, TheArrowTurnsTheWayTheBoxTurns) {
    // About the vertical axis through (1, 1) the turn is counter-clockwise
    // seen from above, with the atan2 method as with the classic one.
    for (const AxisMethod method : {AxisMethod::Classic, AxisMethod::Atan2}) {
        FinishedStart start;
        TurnShown turn = start.Turn(0, false);
        turn.Q = {1.01, 1.01, 20, 0};
        turn.M = AxisRotation(turn.P, turn.Q, kRotationStep, method);
        // A view from straight above: x to the right, y up.
        start.view->Camera.Coefficients = {1, 0, 0, 1, 0, 0};
        const SceneOutline outline = OutlineScene(*start.view, turn, OutlineStyle::Presentation);
        const auto arrow =
            std::find_if(outline.strokes.begin(), outline.strokes.end(),
                         [](const OutlineStroke& stroke) { return stroke.kind == StrokeKind::TurnArrow; });
        ASSERT_NE(arrow, outline.strokes.end());
        const PlanePoint centre = start.view->Camera.Project({1.005, 1.005, 0, 0});
        const PlanePoint a = arrow->points.front(), b = arrow->points.back();
        const double turning = (a.u - centre.u) * (b.v - centre.v) - (a.v - centre.v) * (b.u - centre.u);
        EXPECT_GT(turning, 0);
    }
}

const OutlineStroke* FirstOf(const SceneOutline& outline, StrokeKind kind) {
    const auto found = std::find_if(outline.strokes.begin(), outline.strokes.end(),
                                    [kind](const OutlineStroke& stroke) { return stroke.kind == kind; });
    return found == outline.strokes.end() ? nullptr : &*found;
}

struct CheckCase {
    const char* what;
    TPoint3D P, Q;
    double degrees;
    AxisMethod method;
    bool turned;  // whether the method can turn about this axis
};

class TurnedBoxTable : public testing::TestWithParam<CheckCase> {};

// The box turned by the check angle, its corners and their labels' places,
// against Rodrigues' formula about PQ oriented toward its higher end (from
// P toward Q when level), counter-clockwise.
TEST_P(TurnedBoxTable, IsTheBoxTurnedAboutPQ) {
    const CheckCase& c = GetParam();
    const FinishedStart start;
    const SceneView& view = *start.view;
    const TurnShown turn{initial_scene::kBox, c.P, c.Q, std::nullopt, 0, false, {}};
    const double angle = c.degrees * std::acos(-1.0) / 180;
    const SceneOutline outline = OutlineScene(view, turn, OutlineStyle::Presentation, CheckTurn{angle, c.method});
    ASSERT_EQ(outline.checkTurned, c.turned);
    EXPECT_EQ(Count(outline)[StrokeKind::TurnedBox], c.turned ? 12 : 0);
    EXPECT_EQ(Count(outline)[StrokeKind::TurnedArrow], c.turned ? 1 : 0);

    const Vector P = Of(c.P), axis = Minus(Of(c.Q), P);
    const Vector up = Times(axis.z < 0 ? Times(axis, -1) : axis, 1 / std::sqrt(Dot(axis, axis)));
    Vector middle{0, 0, 0}, turnedMiddle{0, 0, 0};
    for (size_t i = 0; i < 8; ++i) {
        const Vector corner = Of(initial_scene::kBox[i]);
        const Vector turned = Plus(P, Rodrigues(Minus(corner, P), up, angle));
        middle = Plus(middle, Times(corner, 1.0 / 8));
        turnedMiddle = Plus(turnedMiddle, Times(turned, 1.0 / 8));
        ASSERT_TRUE(outline.startCorners[i]);
        EXPECT_EQ(outline.startCorners[i]->at, view.Camera.Project(initial_scene::kBox[i]));
        if (!c.turned) {
            EXPECT_FALSE(outline.turnedCorners[i]);
            continue;
        }
        ASSERT_TRUE(outline.turnedCorners[i]);
        const PlanePoint expected = view.Camera.Project({turned.x, turned.y, turned.z, 1});
        EXPECT_NEAR(outline.turnedCorners[i]->at.u, expected.u, 1e-9) << "corner " << i;
        EXPECT_NEAR(outline.turnedCorners[i]->at.v, expected.v, 1e-9) << "corner " << i;
    }
    const PlanePoint away = view.Camera.Project({middle.x, middle.y, middle.z, 1});
    EXPECT_NEAR(outline.startCorners[0]->awayFrom.u, away.u, 1e-9);
    EXPECT_NEAR(outline.startCorners[0]->awayFrom.v, away.v, 1e-9);
    if (!c.turned) return;
    const PlanePoint turnedAway = view.Camera.Project({turnedMiddle.x, turnedMiddle.y, turnedMiddle.z, 1});
    EXPECT_NEAR(outline.turnedCorners[7]->awayFrom.u, turnedAway.u, 1e-9);
    EXPECT_NEAR(outline.turnedCorners[7]->awayFrom.v, turnedAway.v, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Axes, TurnedBoxTable,
    testing::Values(CheckCase{"initial", initial_scene::kP, initial_scene::kQ, 90, AxisMethod::Classic, true},
                    CheckCase{"initial_back", initial_scene::kP, initial_scene::kQ, -45, AxisMethod::Classic, true},
                    CheckCase{"through_the_origin", {0, 0, 0, 0}, {-1, 2, 3, 0}, 3.6, AxisMethod::Classic, true},
                    CheckCase{"vertical", {2, 3, 0, 0}, {2, 3, 5, 0}, 90, AxisMethod::Classic, false},
                    CheckCase{"vertical_by_atan2", {2, 3, 0, 0}, {2, 3, 5, 0}, 90, AxisMethod::Atan2, true},
                    CheckCase{"horizontal_by_atan2", {0, 0, 1, 0}, {4, 3, 1, 0}, 120, AxisMethod::Atan2, true}),
    [](const testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.what); });

// The check's arrow turns the way its angle turns: seen from above, about a
// vertical axis, counter-clockwise for a positive angle, clockwise for a
// negative one; for a positive angle it is the turn's own arrow.
TEST(SceneOutline, TheCheckArrowTurnsTheWayItsAngleTurns) {
    for (const double degrees : {90.0, -90.0}) {
        FinishedStart start;
        TurnShown turn = start.Turn(0, false);
        turn.Q = {1.01, 1.01, 20, 0};
        turn.M = AxisRotation(turn.P, turn.Q, kRotationStep);
        start.view->Camera.Coefficients = {1, 0, 0, 1, 0, 0};
        const SceneOutline outline =
            OutlineScene(*start.view, turn, OutlineStyle::Presentation, CheckTurn{degrees * std::acos(-1.0) / 180});
        const OutlineStroke* arrow = FirstOf(outline, StrokeKind::TurnedArrow);
        ASSERT_TRUE(arrow);
        if (degrees > 0) {
            EXPECT_EQ(arrow->points, FirstOf(outline, StrokeKind::TurnArrow)->points);
        }
        const PlanePoint centre = start.view->Camera.Project({1.005, 1.005, 0, 0});
        const PlanePoint a = arrow->points.front(), b = arrow->points.back();
        const double turning = (a.u - centre.u) * (b.v - centre.v) - (a.v - centre.v) * (b.u - centre.u);
        EXPECT_EQ(turning > 0, degrees > 0) << degrees;
    }
}

// With the eye 2 units from the origin much of the box lies behind it. The
// picture draws those points as its projection does, thrown to the other
// side; the presentation leaves them out: an edge that crosses the plane of
// the eye runs from its front end the way the edge leaves it, and an edge
// wholly behind is not drawn.
TEST(SceneOutline, ThePresentationLeavesOutWhatLiesBehindTheEye) {
    auto view = std::make_unique<SceneView>();
    StartScene scene;
    scene.Kind = Projection::Central;
    scene.EyeDistance = 2;
    initial_scene::Start().Run(*view, scene);
    const auto inFront = [&](const TPoint3D& p) {
        const TPoint3D& E = view->Camera.Eye;
        const TPoint3D& d = view->Camera.TowardViewer;
        return (E.x - p.x) * d.x + (E.y - p.y) * d.y + (E.z - p.z) * d.z;
    };
    const auto projected = [&](const TPoint3D& p) { return view->Camera.SegmentInPlane(p, p).front(); };
    const SceneOutline outline = OutlineScene(*view, *scene.Shown, OutlineStyle::Presentation);
    std::vector<const OutlineStroke*> drawn;
    for (const OutlineStroke& stroke : outline.strokes)
        if (stroke.kind == StrokeKind::StartBox) drawn.push_back(&stroke);
    size_t next = 0, crossing = 0;
    for (const auto& edge : kBoxEdges) {
        TPoint3D a = initial_scene::kBox[edge[0]], b = initial_scene::kBox[edge[1]];
        if (inFront(a) < 0 && inFront(b) < 0) continue;
        ASSERT_LT(next, drawn.size());
        const OutlineStroke& stroke = *drawn[next++];
        if (inFront(a) < 0) {
            std::swap(a, b);
            ASSERT_EQ(stroke.points.back(), projected(a));
        } else {
            ASSERT_EQ(stroke.points.front(), projected(a));
        }
        if (inFront(b) >= 0) continue;
        ++crossing;
        const PlanePoint from = projected(a);
        const PlanePoint toward =
            projected({a.x + (b.x - a.x) / 100, a.y + (b.y - a.y) / 100, a.z + (b.z - a.z) / 100, 1});
        const PlanePoint other = stroke.points.front() == from ? stroke.points.back() : stroke.points.front();
        EXPECT_GT((other.u - from.u) * (toward.u - from.u) + (other.v - from.v) * (toward.v - from.v), 0);
    }
    EXPECT_EQ(next, drawn.size());
    EXPECT_GT(crossing, 0u);
    // The picture's own lines stay as the projection draws them.
    EXPECT_EQ(Count(OutlineScene(*view, *scene.Shown, OutlineStyle::Plain))[StrokeKind::AxisPQ], 1);
}

namespace {

struct ClipCase {
    const char* what;
    std::vector<PlanePoint> points;
    std::vector<std::vector<PlanePoint>> pieces;
};

class Clipping : public testing::TestWithParam<ClipCase> {};

}  // namespace

// Strokes cut to the square from -1 to 1, the crossings found by hand.
TEST_P(Clipping, KeepsThePartsInTheRectangle) {
    EXPECT_EQ(ClipPolyline(GetParam().points, PlaneRect{-1, 1, -1, 1}), GetParam().pieces) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Clipping,
    testing::Values(
        ClipCase{"inside", {{0, 0}, {0.5, 0.25}, {-0.5, 0.5}}, {{{0, 0}, {0.5, 0.25}, {-0.5, 0.5}}}},
        ClipCase{"leaving", {{0, 0}, {4, 2}}, {{{0, 0}, {1, 0.5}}}},
        ClipCase{"across", {{-3, 0}, {3, 0}}, {{{-1, 0}, {1, 0}}}}, ClipCase{"outside", {{2, 2}, {3, -3}}, {}},
        // v = 4 - 16 u, so u = 3/16 at the top and 5/16 at the bottom.
        ClipCase{"out and back in", {{0, 0}, {0, 4}, {0.5, -4}}, {{{0, 0}, {0, 1}}, {{0.1875, 1}, {0.3125, -1}}}},
        ClipCase{"to a point far beyond a device's range", {{0, 0}, {1e300, 2e300}}, {{{0, 0}, {0.5, 1}}}},
        ClipCase{"from a point far beyond", {{-1e300, -2e300}, {0, 0}}, {{{-0.5, -1}, {0, 0}}}},
        ClipCase{"from far beyond across",
                 {{-1e300, -2e300}, {0.25, 0.5}, {2e300, 4e300}},
                 {{{-0.5, -1}, {0.25, 0.5}, {0.5, 1}}}}),
    [](const testing::TestParamInfo<ClipCase>& info) { return std::to_string(info.index); });

TEST(PlaneMapping, LetterboxKeepsOneScaleAndCentres) {
    FinishedStart start;
    const PlaneToDevice wide = LetterboxMapping(*start.view, 1920, 1080);
    EXPECT_DOUBLE_EQ(wide.scaleX, wide.scaleY);
    EXPECT_DOUBLE_EQ(wide.scaleX, 1080.0 / 30);
    EXPECT_DOUBLE_EQ(wide.X((initial_scene::kX1 + initial_scene::kX2) / 2), 960);
    EXPECT_DOUBLE_EQ(wide.Y(initial_scene::kY2), 0);
    // At the picture's size the picture mapping is the pixel mapping, at pixel centres.
    const PlaneToDevice own = PictureMapping(*start.view, 500, 500);
    EXPECT_DOUBLE_EQ(own.X(3), start.view->Mapping.ScaleX * 3 + start.view->Mapping.OffsetX + 0.5);
}

// Grown to hold points, the window moves only the sides they lie beyond:
// the visible window is -10..20 by -15..15.
TEST(PlaneMapping, LetterboxGrowsToHoldPoints) {
    FinishedStart start;
    const SceneView& view = *start.view;
    // The points as the view projects them, in the plane: one above the top, one left of the left side.
    const PlanePoint high = view.Camera.Project({0, 0, 40, 1}), far = view.Camera.Project({0, -60, 0, 1});
    ASSERT_GT(high.v, initial_scene::kY2);
    ASSERT_LT(far.u, initial_scene::kX1);
    const PlaneToDevice grown = LetterboxMapping(view, 1000, 1000, {{0, 0, 40, 1}, {0, -60, 0, 1}, {0, 0, 0, 1}});
    // Each side that moved goes a twentieth of the new span further.
    const double across = initial_scene::kX2 - far.u, up = high.v - initial_scene::kY1;
    const double left = far.u - across / 20, top = high.v + up / 20;
    const double scale = 1000 / std::max(initial_scene::kX2 - left, top - initial_scene::kY1);
    EXPECT_DOUBLE_EQ(grown.scaleX, scale);
    EXPECT_DOUBLE_EQ(grown.scaleY, scale);
    EXPECT_NEAR(grown.X((left + initial_scene::kX2) / 2), 500, 1e-9);
    EXPECT_NEAR(grown.Y((initial_scene::kY1 + top) / 2), 500, 1e-9);
    // Points inside the window change nothing.
    const PlaneToDevice same = LetterboxMapping(view, 1000, 1000, {{0, 0, 0, 1}});
    const PlaneToDevice plain = LetterboxMapping(view, 1000, 1000);
    EXPECT_EQ(same.scaleX, plain.scaleX);
    EXPECT_EQ(same.offsetX, plain.offsetX);
    EXPECT_EQ(same.offsetY, plain.offsetY);
}

}  // namespace
