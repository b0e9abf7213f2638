/*
 * Checks the arithmetic behind turning the view, zooming its window and fitting the window to a
 * whole turn of the box. Turning and zooming work on plain numbers, so their results are compared
 * with worked values. Fitting depends on the camera and the scene, so its test projects the points
 * again and looks where they land in the picture. A WindowRange carries X1, X2 and Y1 only; the
 * upper edge follows from the width and the picture's proportions.
 */
#include "rotaxis/view_navigation.h"

#include <gtest/gtest.h>

#include "initial_scene.h"
#include "rotaxis/animation.h"
#include "rotaxis/axis_rotation.h"
#include "rotaxis/pixel_mapping.h"
#include "rotaxis/transforms.h"

using namespace rotaxis;

namespace {

struct TurnCase {
    const char* what;
    ViewAngles from;
    double dAlfa, dBeta;
    ViewAngles expected;
};

class TurnViewTable : public testing::TestWithParam<TurnCase> {};

}  // namespace

TEST_P(TurnViewTable, KeepsTheAnglesWhereTheViewCanBeBuilt) {
    const TurnCase& c = GetParam();
    EXPECT_EQ(TurnView(c.from, c.dAlfa, c.dBeta), c.expected) << c.what;
}

// Alfa ends up above 0 and at most 360, beta from 0.01 to 90. Rounding has to come before the
// wrap: 0.01 - 0.006 = 0.004 is still in range, but rounds to 0 and must then become 360.
INSTANTIATE_TEST_SUITE_P(
    Cases, TurnViewTable,
    testing::Values(TurnCase{"a plain turn", {30, 20}, -10, 5, {20, 25}},
                    TurnCase{"two decimals at most", {30, 20}, 0.123, -0.456, {30.12, 19.54}},
                    TurnCase{"past 0 wraps", {3, 20}, -10, 0, {353, 20}},
                    TurnCase{"past 360 wraps", {355, 20}, 10, 0, {5, 20}},
                    TurnCase{"onto 0 from above gives 360", {5, 20}, -5, 0, {360, 20}},
                    TurnCase{"onto 360 from below stays there", {355, 20}, 5, 0, {360, 20}},
                    TurnCase{"from 360 on", {360, 20}, 5, 0, {5, 20}},
                    TurnCase{"from 360 back", {360, 20}, -5, 0, {355, 20}},
                    TurnCase{"a whole turn back", {5, 20}, -365, 0, {360, 20}},
                    TurnCase{"nearly 0 rounds to 0, which is 360", {0.01, 20}, -0.006, 0, {360, 20}},
                    TurnCase{"below the horizon clamps", {30, 5}, 0, -10, {30, 0.01}},
                    TurnCase{"above the zenith clamps", {30, 85}, 0, 10, {30, 90}}),
    [](const testing::TestParamInfo<TurnCase>& info) { return std::to_string(info.index); });

// In the first case the centre is (5, 0) and the width 30 / 1.25 = 24, giving 5 - 12 = -7, 5 + 12
// = 17 and 0 - 12 = -12. In the wide one the new width 20 gives a height of 20 * 200 / 400 = 10,
// so Y1 = 10 - 5 = 5.
TEST(ZoomWindow, MagnifiesAboutTheCentreAndKeepsTheScale) {
    EXPECT_EQ(ZoomWindow(-10, 20, -15, 15, 1.25, 500, 500), (WindowRange{-7, 17, -12}));
    EXPECT_EQ(ZoomWindow(-10, 20, -15, 15, 1 / 1.25, 500, 500), (WindowRange{-13.75, 23.75, -18.75}));
    // A wide window keeps its height in the proportion of the picture.
    EXPECT_EQ(ZoomWindow(0, 40, 0, 20, 2, 400, 200), (WindowRange{10, 30, 5}));
    // A mirrored window stays mirrored.
    EXPECT_EQ(ZoomWindow(20, -10, 15, -15, 1.25, 500, 500), (WindowRange{17, -7, 12}));
}

// Unlimited, the widths would be 0.0011 and 8e6. The limits are compared with EXPECT_DOUBLE_EQ
// because subtracting two rounded edges may miss them by a last digit.
TEST(ZoomWindow, KeepsTheWidthWithinItsLimits) {
    const WindowRange narrow = ZoomWindow(0, 0.011, 0, 0.011, 10, 500, 500);
    EXPECT_DOUBLE_EQ(narrow.X2 - narrow.X1, kNarrowestWindow);
    const WindowRange wide = ZoomWindow(-4e5, 4e5, -4e5, 4e5, 0.1, 500, 500);
    EXPECT_DOUBLE_EQ(wide.X2 - wide.X1, kWidestWindow);
}

// Seen from 120 degrees most of the initial turn lies outside the initial
// window; the fitted one holds every corner of every position, P and Q.
TEST(FitTurn, HoldsEveryPositionOfTheTurn) {
    Camera camera;
    camera.SetAxonometric(120, 20);
    StartScene scene;
    scene.Box = initial_scene::kBox;
    scene.P = initial_scene::kP;
    scene.Q = initial_scene::kQ;
    const WindowRange fitted = FitTurn(camera, scene, 500, 500);
    PixelMapping mapping;
    // The picture is square, so the missing upper edge is Y1 plus the window's width.
    mapping.Fit({fitted.X1, fitted.X2, fitted.Y1, fitted.Y1 + (fitted.X2 - fitted.X1)}, 500, 500);
    auto inside = [&](const TPoint3D& point) {
        const PlanePoint p = camera.Project(point);
        const int32_t x = mapping.Column(p.u), y = mapping.Row(p.v);
        return x >= 0 && x < 500 && y >= 0 && y < 500;
    };
    EXPECT_TRUE(inside(scene.P));
    EXPECT_TRUE(inside(scene.Q));
    EXPECT_TRUE(inside(TPoint3D{}));
    const TMatrix4 M = AxisRotation(scene.P, scene.Q, kRotationStep);
    TBox box = scene.Box;
    // The box is turned after its corners are checked, so round 0 tests the starting position and
    // the last round tests position kFrameCount.
    for (int frame = 0; frame <= kFrameCount; ++frame, box = TransformBox(box, M))
        for (const TPoint3D& corner : box) ASSERT_TRUE(inside(corner)) << "position " << frame;
    // Not much more than that: the margin is a tenth.
    EXPECT_LT(fitted.X2 - fitted.X1, 60);
}

// P and Q share x and y, so no turn can be built from them. FitTurn must still return a window,
// with 0 strictly between its left and right edges, and not let the fault out.
TEST(FitTurn, WithoutATurnHoldsTheStaticScene) {
    Camera camera;
    camera.SetAxonometric(30, 20);
    StartScene scene;
    scene.Box = initial_scene::kBox;
    scene.P = {1, 1, -15, 0};
    scene.Q = {1, 1, 20, 0};  // parallel to z: AxisRotation faults
    const WindowRange fitted = FitTurn(camera, scene, 500, 500);
    EXPECT_LT(fitted.X1, 0);
    EXPECT_GT(fitted.X2, 0);
}
