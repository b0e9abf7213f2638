#include "rotaxis/decomposition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "fault_matchers.h"
#include "initial_scene.h"
#include "rotaxis/animation.h"
#include "rotaxis/engine/fault_explanation.h"
#include "rotaxis/transforms.h"

using namespace rotaxis;

namespace {

struct AxisCase {
    const char* what;
    TPoint3D P, Q;
};

class DecompositionTable : public testing::TestWithParam<AxisCase> {};

}  // namespace

// The check angle's whole turns are dropped in degrees, exactly, before it
// becomes radians: 1e17 degrees is 280 degrees after whole turns (10^17 is
// 0 modulo 8 and 10 modulo 45), and angles within a turn convert as before.
TEST(TurnRadians, DropsWholeTurnsExactly) {
    const double perDegree = std::numbers::pi / 180;
    const struct {
        double degrees, reduced;
    } cases[] = {
        {45, 45},
        {-359.5, -359.5},
        {360, 0},
        {720.5, 0.5},
        {-1080.25, -0.25},
        {1e17, 280},
        {-1e17, -280},
        {0x1p40 * 45 + 90, 90},  // 2^40 * 45 = 2^37 whole turns
        // The double nearest 1e308, an integer, is 296 modulo 360 (found with
        // exact integers): cos 0.438, where its rounded radians gave -0.239.
        {1e308, 296},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TurnRadians(c.degrees), c.reduced / (180 / std::numbers::pi)) << c.degrees;
        EXPECT_NEAR(TurnRadians(c.degrees), c.reduced * perDegree, 1e-15) << c.degrees;
    }
    // The turn of the box by the check angle uses it.
    const Decomposition byHuge = Decompose({1, 1, -15}, {10, 20, 20}, TurnRadians(1e17));
    const Decomposition by280 = Decompose({1, 1, -15}, {10, 20, 20}, 280 / (180 / std::numbers::pi));
    ASSERT_TRUE(byHuge.M && by280.M);
    EXPECT_EQ(*byHuge.M, *by280.M);
}

// The product shown is the turn's own matrix, bit for bit, and Rodrigues'
// formula agrees with it to within the rounding of the 40-bit angles.
TEST_P(DecompositionTable, ShowsTheTurnsOwnMatrixAndAgreesWithRodrigues) {
    const AxisCase& c = GetParam();
    const Decomposition d = Decompose(c.P, c.Q, kRotationStep);
    ASSERT_TRUE(d.M) << d.fault->what();
    EXPECT_EQ(*d.M, AxisRotation(c.P, c.Q, kRotationStep));
    TMatrix4 product = (*d.factors)[0];
    for (size_t i = 1; i < d.factors->size(); ++i) product = MatMul(product, (*d.factors)[i]);
    EXPECT_EQ(product, *d.M);
    ASSERT_TRUE(d.rodrigues);
    EXPECT_LT(d.largestDifference, 1e-9) << c.what;
    EXPECT_LT(d.drift, 1e-9) << c.what;
    // The axis lands on z: (r, 0, dz) after Rz(phi), (0, 0, +-|d|) after
    // Ry(theta), below the origin for an axis that points down.
    EXPECT_NEAR(d.afterPhi->x, d.r, 1e-9 * (1 + d.r));
    EXPECT_NEAR(d.afterPhi->y, 0, 1e-9 * (1 + d.r));
    EXPECT_NEAR(d.afterTheta->x, 0, 1e-9 * (1 + d.r));
    EXPECT_NEAR(std::fabs(d.afterTheta->z), std::sqrt(d.r * d.r + d.dz * d.dz), 1e-9 * (1 + d.r));
    // A point off the axis turns the same way by both.
    const TPoint3D point{c.P.x + 3, c.P.y - 2, c.P.z + 1, 1};
    const TPoint3D byM = TransformPoint(point, *d.M), byRodrigues = TransformPoint(point, *d.rodrigues);
    EXPECT_NEAR(byM.x, byRodrigues.x, 1e-9);
    EXPECT_NEAR(byM.y, byRodrigues.y, 1e-9);
    EXPECT_NEAR(byM.z, byRodrigues.z, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Axes, DecompositionTable,
    testing::Values(AxisCase{"initial", initial_scene::kP, initial_scene::kQ},
                    AxisCase{"downward", {10, 20, 20, 0}, {1, 1, -15, 0}},
                    AxisCase{"negative x", {5, 0, 0, 0}, {-3, 2, 7, 0}},
                    AxisCase{"far away", {1000, -2000, 5, 0}, {1001, -1999, 6.5, 0}}),
    [](const testing::TestParamInfo<AxisCase>& info) { return std::to_string(info.index); });

// A turn by 90 degrees about a vertical axis through (1, 1, 0), computed by hand.
TEST(Decomposition, AQuarterTurnMatchesAHandCalculation) {
    const Decomposition d = Decompose({1, 1, 0, 0}, {1.000001, 1, 5, 0}, std::numbers::pi / 2);
    ASSERT_TRUE(d.rodrigues);
    const TPoint3D turned = TransformPoint({2, 1, 3, 1}, *d.rodrigues);
    EXPECT_NEAR(turned.x, 1, 1e-6);
    EXPECT_NEAR(turned.y, 2, 1e-6);  // counter-clockwise seen from above
    EXPECT_NEAR(turned.z, 3, 1e-6);
}

struct DegenerateCase {
    const char* what;
    TPoint3D Q;
    std::string fault;
    const char* named;  // in the explanation
    bool rodrigues;
};

class DegenerateAxes : public testing::TestWithParam<DegenerateCase> {};

TEST_P(DegenerateAxes, NameTheFactorAndStillTurnByRodrigues) {
    const DegenerateCase& c = GetParam();
    const Decomposition d = Decompose(initial_scene::kP, c.Q, kRotationStep);
    ASSERT_TRUE(d.fault);
    EXPECT_EQ(d.fault->what(), c.fault);
    EXPECT_EQ(d.fault->what(), FaultOf([&] { AxisRotation(initial_scene::kP, c.Q, kRotationStep); }));
    const std::string explanation = ExplanationOf(*d.fault);
    EXPECT_NE(explanation.find(c.named), std::string::npos) << explanation;
    EXPECT_FALSE(d.M);
    EXPECT_EQ(d.rodrigues.has_value(), c.rodrigues);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DegenerateAxes,
    testing::Values(DegenerateCase{"Q.x = P.x", {1, 20, 20, 0}, kDivisionByZero, "phi = arctan(dy/dx) needs dx != 0", true},
                    DegenerateCase{"parallel to z", {1, 1, 20, 0}, kInvalidOperation, "parallel to the z axis", true},
                    DegenerateCase{"Q.z = P.z", {10, 20, -15, 0}, kDivisionByZero, "theta = arctan(r/dz)", true},
                    DegenerateCase{"P = Q", {1, 1, -15, 0}, kInvalidOperation, "P = Q", false}),
    [](const testing::TestParamInfo<DegenerateCase>& info) { return std::to_string(info.index); });

// Where the classic method works, atan2 turns the same way, within rounding.
TEST_P(DecompositionTable, Atan2AgreesWithTheClassicMethod) {
    const AxisCase& c = GetParam();
    const TMatrix4 classic = AxisRotation(c.P, c.Q, kRotationStep);
    const TMatrix4 robust = AxisRotation(c.P, c.Q, kRotationStep, AxisMethod::Atan2);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(robust[i][j], classic[i][j], 1e-9) << c.what << " " << i << j;
}

struct TurnSenseCase {
    const char* what;
    TPoint3D P, Q;
    TPoint3D from, to;  // a point and where a quarter turn takes it
};

class Atan2Sense : public testing::TestWithParam<TurnSenseCase> {};

// The axes the classic method cannot use turn the stated way, and 100 steps
// bring the box back.
TEST_P(Atan2Sense, TurnsTheStatedWayAndComesBack) {
    const TurnSenseCase& c = GetParam();
    const TPoint3D turned = TransformPoint(c.from, AxisRotation(c.P, c.Q, std::numbers::pi / 2, AxisMethod::Atan2));
    EXPECT_NEAR(turned.x, c.to.x, 1e-9) << c.what;
    EXPECT_NEAR(turned.y, c.to.y, 1e-9) << c.what;
    EXPECT_NEAR(turned.z, c.to.z, 1e-9) << c.what;

    const TMatrix4 M = AxisRotation(c.P, c.Q, kRotationStep, AxisMethod::Atan2);
    TBox box = initial_scene::kBox;
    for (int step = 0; step < kFrameCount; ++step) box = TransformBox(box, M);
    for (int corner = 0; corner < 8; ++corner) {
        EXPECT_NEAR(box[corner].x, initial_scene::kBox[corner].x, 1e-9);
        EXPECT_NEAR(box[corner].y, initial_scene::kBox[corner].y, 1e-9);
        EXPECT_NEAR(box[corner].z, initial_scene::kBox[corner].z, 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Axes, Atan2Sense,
    testing::Values(
        // Counter-clockwise seen from above: x goes to y.
        TurnSenseCase{"vertical, up", {0, 0, 0, 0}, {0, 0, 5, 0}, {1, 0, 0, 1}, {0, 1, 0, 1}},
        TurnSenseCase{"vertical, down", {0, 0, 5, 0}, {0, 0, 0, 0}, {1, 0, 0, 1}, {0, 1, 0, 1}},
        // Counter-clockwise seen from Q looking toward P.
        TurnSenseCase{"horizontal along y", {0, 0, 0, 0}, {0, 5, 0, 0}, {0, 0, 1, 1}, {1, 0, 0, 1}},
        TurnSenseCase{"horizontal along x", {0, 0, 0, 0}, {5, 0, 0, 0}, {0, 1, 0, 1}, {0, 0, 1, 1}},
        TurnSenseCase{"parallel to the y-z plane", {0, 0, 0, 0}, {0, 3, 4, 0}, {1, 0, 0, 1}, {0, 0.8, -0.6, 1}}),
    [](const testing::TestParamInfo<TurnSenseCase>& info) { return std::to_string(info.index); });

TEST(Atan2, StillRefusesPEqualToQ) {
    EXPECT_EQ(FaultOf([] { AxisRotation({1, 2, 3, 0}, {1, 2, 3, 0}, kRotationStep, AxisMethod::Atan2); }),
              kInvalidOperation);
}
