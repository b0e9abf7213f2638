// The stages of the decomposition against an independent computation: each
// factor's motion as Rodrigues' formula gives it, about the axis as the
// earlier factors have moved it, with the angles found by atan2 here.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <numbers>
#include <vector>

#include "initial_scene.h"
#include "rodrigues.h"
#include "rotaxis/decomposition.h"
#include "rotaxis/engine/fault_explanation.h"
#include "rotaxis/transforms.h"

using namespace rotaxis;
using namespace rodrigues;

namespace {

// A stage's points, P and Q first, then the eight corners.
std::vector<Vector> Points(const DecompositionStage& stage) {
    std::vector<Vector> points{Of(stage.P), Of(stage.Q)};
    for (const TPoint3D& corner : stage.box) points.push_back(Of(corner));
    return points;
}

template <typename Motion>
std::vector<Vector> Moved(const std::vector<Vector>& points, Motion motion) {
    std::vector<Vector> moved;
    for (const Vector& p : points) moved.push_back(motion(p));
    return moved;
}

void ExpectNear(const std::vector<Vector>& actual, const std::vector<Vector>& expected, const std::string& what) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-9) << what << ", point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-9) << what << ", point " << i;
        EXPECT_NEAR(actual[i].z, expected[i].z, 1e-9) << what << ", point " << i;
    }
}

const Vector kZ{0, 0, 1}, kY{0, 1, 0};

struct AxisCase {
    const char* what;
    TPoint3D P, Q;
    AxisMethod method;
    int formed;  // factors that can be formed
};

class DecompositionStages : public testing::TestWithParam<std::tuple<AxisCase, double>> {};

}  // namespace

TEST_P(DecompositionStages, FollowRodriguesAboutTheMovedAxis) {
    const auto& [c, degrees] = GetParam();
    const double angle = degrees * std::numbers::pi / 180;
    const Decomposition d = Decompose(c.P, c.Q, angle, c.method);
    ASSERT_EQ(d.formed, c.formed) << (d.fault ? ExplanationOf(*d.fault) : "");
    const TBox& box = initial_scene::kBox;
    std::vector<std::vector<Vector>> stage;
    for (int whole = 0; whole <= c.formed; ++whole) stage.push_back(Points(StageOf(d, box, whole, 0)));
    // Nothing beyond the factor that fails.
    ExpectNear(Points(StageOf(d, box, 7, 0)), stage.back(), "past the end");

    const Vector P = Of(c.P), Q = Of(c.Q), axis = Minus(Q, P);
    // The direction that Rz(phi) brings to the side of positive x: the axis
    // oriented upward by atan2; as given by the classic method.
    const Vector oriented = c.method == AxisMethod::Atan2 && axis.z < 0 ? Times(axis, -1) : axis;
    const double swing = -std::atan2(oriented.y, oriented.x);
    // Ry(theta) brings Q onto z, below the origin for an axis going down.
    const double length = std::sqrt(Dot(axis, axis));
    const double below = axis.z < 0 ? -1 : 1;

    ExpectNear(stage[1], Moved(stage[0], [&](const Vector& p) { return Minus(p, P); }), "T(-P)");
    if (c.formed < 2) return;
    ExpectNear(stage[2], Moved(stage[1], [&](const Vector& p) { return Rodrigues(p, kZ, swing); }), "Rz(phi)");
    EXPECT_NEAR(stage[2][1].y, 0, 1e-9) << "the axis in the x-z plane";
    if (c.formed < 3) return;
    // About y, Q goes from its direction in the z-x plane to z's.
    const double tip = std::atan2(0.0, below) - std::atan2(stage[2][1].x, stage[2][1].z);
    ExpectNear(stage[3], Moved(stage[2], [&](const Vector& p) { return Rodrigues(p, kY, tip); }), "Ry(theta)");
    ExpectNear({stage[3][1]}, {{0, 0, below * length}}, "Q on z");
    ExpectNear(stage[4], Moved(stage[3], [&](const Vector& p) { return Rodrigues(p, kZ, angle); }), "Rz(angle)");
    // Undone, and the whole: the turn about PQ, counter-clockwise seen from
    // its higher end (from Q when level).
    const Vector up = Times(axis.z < 0 ? Times(axis, -1) : axis, 1 / length);
    const auto turned = [&](const Vector& p) { return Plus(P, Rodrigues(Minus(p, P), up, angle)); };
    ExpectNear(stage[7], Moved(stage[0], turned), "the whole turn");
    ExpectNear(stage[6], Moved(stage[7], [&](const Vector& p) { return Minus(p, P); }), "before T(P)");
    ExpectNear(stage[5], Moved(stage[6], [&](const Vector& p) { return Rodrigues(p, kZ, swing); }), "before Rz(-phi)");
    ExpectNear(stage[4], Moved(stage[5], [&](const Vector& p) { return Rodrigues(p, kY, tip); }), "before Ry(-theta)");

    // Part of a factor: part of its move or its angle.
    ExpectNear(Points(StageOf(d, box, 0, 0.25)),
               Moved(stage[0], [&](const Vector& p) { return Minus(p, Times(P, 0.25)); }), "a quarter of T(-P)");
    ExpectNear(Points(StageOf(d, box, 3, 0.5)),
               Moved(stage[3], [&](const Vector& p) { return Rodrigues(p, kZ, angle / 2); }), "half of Rz(angle)");
}

INSTANTIATE_TEST_SUITE_P(
    Axes, DecompositionStages,
    testing::Combine(
        testing::Values(AxisCase{"initial", initial_scene::kP, initial_scene::kQ, AxisMethod::Classic, 7},
                        AxisCase{"through the origin", {0, 0, 0, 0}, {-1, 2, 3, 0}, AxisMethod::Classic, 7},
                        AxisCase{"downward", {10, 20, 20, 0}, {1, 1, -15, 0}, AxisMethod::Classic, 7},
                        AxisCase{"downward by atan2", {10, 20, 20, 0}, {1, 1, -15, 0}, AxisMethod::Atan2, 7},
                        AxisCase{"vertical", {2, 3, 0, 0}, {2, 3, 5, 0}, AxisMethod::Classic, 1},
                        AxisCase{"vertical by atan2", {2, 3, 0, 0}, {2, 3, 5, 0}, AxisMethod::Atan2, 7},
                        AxisCase{"horizontal", {0, 0, 1, 0}, {4, 3, 1, 0}, AxisMethod::Classic, 2},
                        AxisCase{"horizontal by atan2", {0, 0, 1, 0}, {4, 3, 1, 0}, AxisMethod::Atan2, 7},
                        AxisCase{"P = Q by atan2", {1, 1, 1, 0}, {1, 1, 1, 0}, AxisMethod::Atan2, 1}),
        testing::Values(3.6, 90.0)),
    [](const testing::TestParamInfo<std::tuple<AxisCase, double>>& info) {
        std::string name = std::get<0>(info.param).what + std::string("_") +
                           std::to_string(static_cast<int>(std::get<1>(info.param) * 10));
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// After the seven factors the box is turned by M itself, bit for bit: the
// stages multiply the very factors that compose M, in its order.
TEST(DecompositionStages, EndWhereMPutsTheBox) {
    const Decomposition d = Decompose(initial_scene::kP, initial_scene::kQ, 0.7);
    ASSERT_TRUE(d.M);
    const DecompositionStage last = StageOf(d, initial_scene::kBox, 7, 0);
    EXPECT_EQ(last.box, TransformBox(initial_scene::kBox, *d.M));
    for (int index = 0; index < 7; ++index)
        EXPECT_EQ(AxisRotationFactor(index, 1, d.P, d.reached, d.angle), (*d.factors)[index]) << index;
}
