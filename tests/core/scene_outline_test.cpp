// The scene as strokes in the picture plane: the boxes the picture keeps,
// through the view's own projection, for drawings other than the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "initial_scene.h"
#include "rotaxis/core.h"

using namespace rotaxis;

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
                                         KeptCase{1, false, {0}}, KeptCase{7, false, {0}},
                                         KeptCase{8, false, {0, 7}}, KeptCase{16, false, {0, 7, 15}},
                                         KeptCase{100, true, {0, 7, 15, 23, 31, 39, 47, 55, 63, 71, 79, 87, 95}}));

// A finished Start of the initial values and its turn, as a window records it.
struct FinishedStart {
    std::unique_ptr<TDraw3D> view = std::make_unique<TDraw3D>();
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
    auto view = std::make_unique<TDraw3D>();
    StartScene scene;
    initial_scene::Start([&](int) { steps.push_back(scene.Shown->step); }).Run(*view, scene);
    ASSERT_EQ(steps.size(), size_t(kFrameCount));
    EXPECT_EQ(steps.front(), 0);
    EXPECT_EQ(steps.back(), kFrameCount - 1);
    EXPECT_TRUE(scene.Shown->finished);
    EXPECT_EQ(scene.Shown->startBox, initial_scene::kBox);
    EXPECT_EQ(scene.Shown->M, AxisRotation(initial_scene::kP, initial_scene::kQ, kRotationStep));

    scene.Alfa = 0;
    view->X1 = initial_scene::kX1, view->X2 = initial_scene::kX2;
    view->Y1 = initial_scene::kY1, view->Y2 = initial_scene::kY2;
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
    auto view = std::make_unique<TDraw3D>();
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
    EXPECT_EQ(outline.strokes[2].points.back(), start.view->Project({0, 0, initial_scene::kX2, 0}));
    EXPECT_EQ(outline.strokes[3].points.front(), start.view->Project(initial_scene::kBox[0]));
    EXPECT_EQ(outline.strokes.back().points,
              (std::vector<PlanePoint>{start.view->Project(initial_scene::kP), start.view->Project(initial_scene::kQ)}));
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
    const auto current = std::find_if(outline.strokes.begin(), outline.strokes.end(),
                                      [](const OutlineStroke& stroke) { return stroke.kind == StrokeKind::CurrentBox; });
    ASSERT_NE(current, outline.strokes.end());
    EXPECT_EQ(current->points.front(), start.view->Project(box[0]));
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
        start.view->Proj = {1, 0, 0, 1, 0, 0};
        const SceneOutline outline = OutlineScene(*start.view, turn, OutlineStyle::Presentation);
        const auto arrow = std::find_if(outline.strokes.begin(), outline.strokes.end(),
                                        [](const OutlineStroke& stroke) { return stroke.kind == StrokeKind::TurnArrow; });
        ASSERT_NE(arrow, outline.strokes.end());
        const PlanePoint centre = start.view->Project({1.005, 1.005, 0, 0});
        const PlanePoint a = arrow->points.front(), b = arrow->points.back();
        const double turning = (a.u - centre.u) * (b.v - centre.v) - (a.v - centre.v) * (b.u - centre.u);
        EXPECT_GT(turning, 0);
    }
}

TEST(PlaneMapping, LetterboxKeepsOneScaleAndCentres) {
    FinishedStart start;
    const PlaneToDevice wide = LetterboxMapping(*start.view, 1920, 1080);
    EXPECT_DOUBLE_EQ(wide.scaleX, wide.scaleY);
    EXPECT_DOUBLE_EQ(wide.scaleX, 1080.0 / 30);
    EXPECT_DOUBLE_EQ(wide.X((initial_scene::kX1 + initial_scene::kX2) / 2), 960);
    EXPECT_DOUBLE_EQ(wide.Y(initial_scene::kY2), 0);
    // At the picture's size the picture mapping is the pixel mapping, at pixel centres.
    const PlaneToDevice own = PictureMapping(*start.view, 500, 500);
    EXPECT_DOUBLE_EQ(own.X(3), start.view->ScaleX * 3 + start.view->OffsetX + 0.5);
}

}  // namespace
