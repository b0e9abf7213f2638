/*
 * Checks the camera's axonometric projection and the vector helpers beneath it. SetAxonometric
 * turns two angles in degrees into a view direction and six coefficients, and Project applies
 * those coefficients to a point. The expected coefficients come from a closed formula that takes
 * no branches, so it can judge each branch of the camera independently. Further tests pin down
 * what happens outside the normal range, at quarter turns and at zero angles, where the call
 * faults with part of the camera already updated.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "fault_matchers.h"
#include "rotaxis/camera.h"
#include "rotaxis/vector_ops.h"

using namespace rotaxis;

namespace {

double Deg(double degrees) { return degrees * std::numbers::pi / 180; }

// The orthographic view that SetAxonometric builds for 0 < A < 360 and 0 < B <= 180.
ProjectionCoefficients Orthographic(double A, double B) {
    // The order is ux, vx, uy, vy, uz, vz: one pair for each space axis. For A = 30 and B = 20, ux
    // is -0.5, uy about 0.866 and vz about 0.940.
    const double a = Deg(A), b = Deg(B);
    return {-std::sin(a), -std::cos(a) * std::sin(b), std::cos(a), -std::sin(a) * std::sin(b), 0, std::cos(b)};
}

void ExpectNear(const ProjectionCoefficients& actual, const ProjectionCoefficients& expected,
                double kTolerance = 1e-14) {
    EXPECT_NEAR(actual.ux, expected.ux, kTolerance);
    EXPECT_NEAR(actual.vx, expected.vx, kTolerance);
    EXPECT_NEAR(actual.uy, expected.uy, kTolerance);
    EXPECT_NEAR(actual.vy, expected.vy, kTolerance);
    // Exact, unlike the others: the z axis must appear strictly vertical in the picture.
    EXPECT_EQ(actual.uz, 0);
    EXPECT_NEAR(actual.vz, expected.vz, kTolerance);
}

}  // namespace

struct ViewCase {
    double A, B;
};

class SetAxonometricMatchesTheOrthographicView : public testing::TestWithParam<ViewCase> {};

// Covers the direct branch (A <= 90), one quarter turn (90 < A <= 180), two
// quarter turns (180 < A < 270) and the branch from 270 on.
TEST_P(SetAxonometricMatchesTheOrthographicView, ForEveryBranch) {
    const auto [A, B] = GetParam();
    Camera camera;
    camera.SetAxonometric(A, B);
    EXPECT_EQ(camera.Kind, 1);
    ExpectNear(camera.Coefficients, Orthographic(A, B));
    // The viewer's direction is a unit vector with A as the angle around z and B as the height
    // above the xy plane.
    EXPECT_NEAR(camera.TowardViewer.x, std::cos(Deg(A)) * std::cos(Deg(B)), 1e-15);
    EXPECT_NEAR(camera.TowardViewer.y, std::sin(Deg(A)) * std::cos(Deg(B)), 1e-15);
    EXPECT_NEAR(camera.TowardViewer.z, std::sin(Deg(B)), 1e-15);
    EXPECT_EQ(camera.TowardViewer.w, 0);
}

// The values lie on and close to both sides of the limits 90, 180 and 270; B above 90 looks from
// beyond the vertical.
INSTANTIATE_TEST_SUITE_P(
    Angles, SetAxonometricMatchesTheOrthographicView,
    testing::Values(ViewCase{30, 20}, ViewCase{45, 45}, ViewCase{89.5, 10}, ViewCase{90, 20}, ViewCase{100, 20},
                    ViewCase{179.5, 20}, ViewCase{180, 20}, ViewCase{180.5, 20}, ViewCase{200, 30},
                    ViewCase{269, 70}, ViewCase{270, 20}, ViewCase{300, 60}, ViewCase{359, 5}, ViewCase{45, 90},
                    ViewCase{30, 120}, ViewCase{30, 180}, ViewCase{0.5, 20}));

TEST(SetAxonometric, InitialAnglesGiveTheDocumentedCoefficients) {
    Camera camera;
    camera.SetAxonometric(30, 20);
    const double s = std::sin(Deg(20)), c = std::cos(Deg(20));
    ExpectNear(camera.Coefficients, {-0.5, -std::sqrt(3) / 2 * s, std::sqrt(3) / 2, -0.5 * s, 0, c});
    // The exact doubles of the construction through the picture plane.
    EXPECT_EQ(camera.Coefficients.ux, -0x1.fffffffffffffp-2);
    // About 0.9397, the cosine of 20 degrees. The ux expected above is one unit of the last place
    // short of one half, so these lines catch changes that the tolerance lets through.
    EXPECT_EQ(camera.Coefficients.vz, 0x1.e11f642522d1cp-1);
}

TEST(SetAxonometric, ExactValuesOfTheDocumentedCases) {
    Camera camera;
    camera.SetAxonometric(300, 60);
    ExpectNear(camera.Coefficients, {std::sqrt(3) / 2, -std::sqrt(3) / 4, 0.5, 0.75, 0, 0.5});
    camera.SetAxonometric(200, 30);
    EXPECT_NEAR(camera.TowardViewer.x, std::cos(Deg(200)) * std::sqrt(3) / 2, 1e-15);
    EXPECT_NEAR(camera.TowardViewer.z, 0.5, 1e-15);
    camera.SetAxonometric(45, 90);
    // Seen from straight above, the z axis shrinks to a point. The cosine of a rounded right angle
    // is about 6e-17 rather than 0.
    EXPECT_NEAR(camera.Coefficients.vz, 0, 1e-16);
}

// Angles outside 0 < A < 360, 0 < B <= 180 are not brought into range.
struct OutOfRangeCase {
    double A, B;
    // In-range angles that give the same coefficients as A and B. The view direction follows A and
    // B as passed, so the two may describe different views.
    ViewCase coefficientsOf;
    TPoint3D towardViewer;
};

class SetAxonometricOutOfRange : public testing::TestWithParam<OutOfRangeCase> {};

TEST_P(SetAxonometricOutOfRange, FollowsTheSteps) {
    const auto& c = GetParam();
    Camera camera;
    camera.SetAxonometric(c.A, c.B);
    ExpectNear(camera.Coefficients, Orthographic(c.coefficientsOf.A, c.coefficientsOf.B));
    EXPECT_NEAR(camera.TowardViewer.x, c.towardViewer.x, 1e-15);
    EXPECT_NEAR(camera.TowardViewer.y, c.towardViewer.y, 1e-15);
    EXPECT_NEAR(camera.TowardViewer.z, c.towardViewer.z, 1e-15);
}

// For A = -30 the coefficients are those of 30, while the y of the view direction takes the sign
// of sin(-30). A = 390 gives the coefficients of 330 but the direction of 30.
INSTANTIATE_TEST_SUITE_P(
    Angles, SetAxonometricOutOfRange,
    testing::Values(
        OutOfRangeCase{-30, 20, {30, 20}, {std::sqrt(3) / 2 * std::cos(Deg(20)), -0.5 * std::cos(Deg(20)), std::sin(Deg(20))}},
        OutOfRangeCase{390, 20, {330, 20}, {std::sqrt(3) / 2 * std::cos(Deg(20)), 0.5 * std::cos(Deg(20)), std::sin(Deg(20))}},
        OutOfRangeCase{30, -20, {30, 20}, {std::sqrt(3) / 2 * std::cos(Deg(20)), 0.5 * std::cos(Deg(20)), -std::sin(Deg(20))}},
        OutOfRangeCase{30, 190, {30, 170}, {std::sqrt(3) / 2 * std::cos(Deg(190)), 0.5 * std::cos(Deg(190)), std::sin(Deg(190))}}));

TEST(SetAxonometric, QuarterAnglesWorkForEveryVerticalAngle) {
    // At 90, 180 and 270 the cosine t2 is -1 up to rounding, which may carry
    // 1 - t2 t2 below 0: that must read as 0 rather than fault. Where rounding
    // leaves it just above 0 instead, its square root is about the root of
    // one unit of the last place, hence the wider tolerance.
    Camera camera;
    for (const double A : {90.0, 180.0, 270.0}) {
        // Steps of 0.25 are exact in binary, so the loop reaches 180 itself after 720 values.
        for (double B = 0.25; B <= 180; B += 0.25) {
            ASSERT_EQ(FaultOf([&] { camera.SetAxonometric(A, B); }), "no fault") << A << ", " << B;
            // The root of one unit of the last place, 2^-52, is about 1.5e-8, which 1e-7 leaves
            // room for.
            ExpectNear(camera.Coefficients, Orthographic(A, B), 1e-7);
        }
    }
}

TEST(SetAxonometric, ZeroAnglesDivideByZeroLeavingTheProjection) {
    for (const ViewCase c : {ViewCase{0, 20}, ViewCase{-0.0, 20}, ViewCase{30, 0}, ViewCase{30, -0.0}}) {
        Camera camera;
        // Gives the camera a valid projection first, so that the comparison after the fault has
        // something to lose.
        camera.SetAxonometric(45, 45);
        const ProjectionCoefficients before = camera.Coefficients;
        // Cleared so that the 1 found afterwards must come from the faulting call.
        camera.Kind = 0;
        EXPECT_EQ(FaultOf([&] { camera.SetAxonometric(c.A, c.B); }), kDivisionByZero) << c.A << ", " << c.B;
        EXPECT_EQ(camera.Kind, 1);
        // The kind and the view direction are already new when the division faults, while the
        // coefficients must still be the old ones, bit for bit.
        EXPECT_EQ(camera.Coefficients, before);
        EXPECT_NEAR(camera.TowardViewer.x, std::cos(Deg(c.A)) * std::cos(Deg(c.B)), 1e-15);
        EXPECT_NEAR(camera.TowardViewer.z, std::sin(Deg(c.B)), 1e-15);
    }
}

TEST(Project, UsesTheCoefficientsAndIgnoresW) {
    Camera camera;
    camera.SetAxonometric(30, 20);
    // A unit vector picks out the coefficient pair of its axis.
    EXPECT_EQ(camera.Project({1, 0, 0, 0}), (PlanePoint{camera.Coefficients.ux, camera.Coefficients.vx}));
    EXPECT_EQ(camera.Project({0, 0, 1, 0}), (PlanePoint{0, camera.Coefficients.vz}));
    EXPECT_EQ(camera.Project({1, 2, 3, 1}), camera.Project({1, 2, 3, 7}));
    EXPECT_EQ(Camera{}.Project({1, 2, 3, 1}), (PlanePoint{0, 0}));
}

TEST(Project, SumsInExtendedPrecision) {
    Camera camera;
    // For the point (1, 1, -1) the sum for u is 1 + 2^-60 - 1.
    camera.Coefficients = {1, 0, 0x1p-60, 0, 1, 0};
    // (1 + 2^-60) - 1 held with 64 bits keeps the small term.
    EXPECT_EQ(camera.Project({1, 1, -1, 0}).u, 0x1p-60);
}

TEST(VectorOps, DocumentedValues) {
    // The result is the second argument minus the first, 4 - 1 = 3, with w set to 0. TurnSense in
    // the rotation tests depends on this order.
    EXPECT_EQ(VecSub({1, 2, 3, 9}, {4, 6, 8, 9}), (TPoint3D{3, 4, 5, 0}));
    // 4 + 10 + 18 = 32; counting w would add 10000.
    EXPECT_EQ(VecDot({1, 2, 3, 100}, {4, 5, 6, 100}), 32);
    EXPECT_EQ(VecLen({3, 4, 12, 100}), 13);
}

// The two y values multiply to 2^-60, the small term between the products 1 and -1.
TEST(VectorOps, DotProductKeepsTheExtendedSum) {
    // 1 + 2^-60 - 1 vanishes in double and survives in extended.
    EXPECT_EQ(VecDot({1, 0x1p-30, -1, 0}, {1, 0x1p-30, 1, 0}), 0x1p-60);
}
