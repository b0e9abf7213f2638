/*
 * Checks the matrix that turns points about the line through P and Q, and the 40-bit rounding of
 * stored angles. Most matrix tests rely on properties that hold for a rotation however it is
 * built: the axis ends stay put, the determinant is 1, and a point off the axis moves in the
 * expected sense. A few entries are also compared bit for bit. The parameterized suites then vary
 * the axis, the degenerate axes that must fault, and the angles near rounding limits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "fault_matchers.h"
#include "rotaxis/animation.h"
#include "rotaxis/axis_rotation.h"
#include "rotaxis/stored_angle.h"
#include "rotaxis/transforms.h"
#include "rotaxis/vector_ops.h"

using namespace rotaxis;

namespace {

TPoint3D Cross(const TPoint3D& a, const TPoint3D& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0};
}

// Expands the upper left 3x3 block along its first row and leaves out the translation in row 3. A
// rotation gives 1, a mirroring one -1.
double Determinant3(const TMatrix4& m) {
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// The axis ends are stored with w = 0, as directions are; w = 1 makes them points that the
// translation row moves.
TPoint3D WithW(TPoint3D p) {
    p.w = 1;
    return p;
}

void ExpectFixed(const TMatrix4& M, const TPoint3D& p, double tolerance) {
    const TPoint3D moved = TransformPoint(WithW(p), M);
    EXPECT_NEAR(moved.x, p.x, tolerance);
    EXPECT_NEAR(moved.y, p.y, tolerance);
    EXPECT_NEAR(moved.z, p.z, tolerance);
}

// The sign of the turn of X about the direction from `from` to `to`:
// positive when counter-clockwise seen from `to`.
double TurnSense(const TMatrix4& M, const TPoint3D& from, const TPoint3D& to, const TPoint3D& X) {
    const TPoint3D moved = TransformPoint(WithW(X), M);
    // VecSub returns the second argument minus the first, so this is (moved - X) . ((to - from) x
    // (X - from)). With the axis along +z from the origin and X = (1, 0, 0), the cross product
    // points along +y, and a small counter-clockwise turn gives a positive result.
    return VecDot(VecSub(X, moved), Cross(VecSub(from, to), VecSub(from, X)));
}

const TPoint3D kP{1, 1, -15, 0};
const TPoint3D kQ{10, 20, 20, 0};
// Corners 0 to 3 go round the face z = 3, and corners 4 to 7 repeat them in the same order at z =
// 8.
const TBox kInitialBox{{{0, 0, 3, 1}, {1, 0, 3, 1}, {1, 5, 3, 1}, {0, 5, 3, 1},
                        {0, 0, 8, 1}, {1, 0, 8, 1}, {1, 5, 8, 1}, {0, 5, 8, 1}}};

}  // namespace

TEST(RotationStep, IsTheDoubleNearestToPiOver50) { EXPECT_EQ(kRotationStep, 0.06283185307179587); }

TEST(AxisRotation, InitialAxisIsARotationAboutPQByTheStep) {
    const TMatrix4 M = AxisRotation(kP, kQ, kRotationStep);
    ExpectFixed(M, kP, 1e-11);
    ExpectFixed(M, kQ, 1e-11);
    EXPECT_NEAR(Determinant3(M), 1, 1e-15);
    const double trace = M[0][0] + M[1][1] + M[2][2];
    // The trace of a rotation is 1 + 2 cos(angle). Near 1 the arc cosine is steep: an error in the
    // cosine is divided by sin(0.0628), growing about sixteenfold, hence the looser tolerance.
    EXPECT_NEAR(std::acos((trace - 1) / 2), kRotationStep, 1e-9);
    EXPECT_GT(TurnSense(M, kP, kQ, {0, 0, 3, 1}), 0);
    // The last column has to be exactly 0, 0, 0, 1; this keeps w at exactly 1 through repeated
    // transforms.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(M[i][3], 0);
    EXPECT_EQ(M[3][3], 1);
}

TEST(AxisRotation, HundredStepsMakeOneTurn) {
    const TMatrix4 M = AxisRotation(kP, kQ, kRotationStep);
    TBox box = kInitialBox;
    // Each frame turns the previous result, so rounding errors add up over the whole turn and must
    // still stay within 1e-12.
    for (int frame = 0; frame < kFrameCount; ++frame) box = TransformBox(box, M);
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(box[i].x, kInitialBox[i].x, 1e-12) << "corner " << i;
        EXPECT_NEAR(box[i].y, kInitialBox[i].y, 1e-12) << "corner " << i;
        EXPECT_NEAR(box[i].z, kInitialBox[i].z, 1e-12) << "corner " << i;
        EXPECT_EQ(box[i].w, 1);
    }
}

TEST(AxisRotation, ComposesInTheDocumentedOrder) {
    // The entries of the matrix that the program turns the initial box by.
    const TMatrix4 M = AxisRotation(kP, kQ, kRotationStep);
    // Exact comparison on purpose: another order of the same steps could round differently and
    // still pass the tolerance tests.
    EXPECT_EQ(M[0][0], 0.99812261025029314);
    EXPECT_EQ(M[1][2], 0.014628219904325574);
    EXPECT_EQ(M[3][0], 0.4993940160208552);
    EXPECT_EQ(M[3][1], -0.24829070606184844);
}

TEST(AxisRotation, ZeroAngleIsTheIdentity) {
    const TMatrix4 M = AxisRotation(kP, kQ, 0);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(M[i][j], i == j ? 1 : 0, 1e-13);
}

struct AxisCase {
    TPoint3D P, Q;
    // True where Q.z is greater than P.z, because the sense of the turn follows the higher end and
    // not the order of the arguments.
    bool counterClockwiseSeenFromQ;
};

class AxisDirections : public testing::TestWithParam<AxisCase> {};

TEST_P(AxisDirections, KeepTheAxisAndTurnCounterClockwiseSeenFromTheHigherEnd) {
    const auto& c = GetParam();
    const TMatrix4 M = AxisRotation(c.P, c.Q, 0.1);
    // The alignment angles are kept with 40 bits, which tilts the line of the
    // turn by a few 10^-12 radian against PQ.
    ExpectFixed(M, c.P, 1e-11);
    ExpectFixed(M, c.Q, 1e-11);
    // The sample point lies off all the axes listed below; a point on the axis would not move and
    // would give no sign.
    const double sense = TurnSense(M, c.P, c.Q, {0.3, -0.7, 0.2, 1});
    EXPECT_EQ(sense > 0, c.counterClockwiseSeenFromQ);
    // Swapping the ends gives the same matrix, up to rounding.
    const TMatrix4 swapped = AxisRotation(c.Q, c.P, 0.1);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(M[i][j], swapped[i][j], 1e-11);
}

INSTANTIATE_TEST_SUITE_P(Axes, AxisDirections,
                         testing::Values(AxisCase{{0, 0, 0, 0}, {1, 2, 3, 0}, true},
                                         AxisCase{{0, 0, 0, 0}, {-1, 2, 3, 0}, true},
                                         AxisCase{{0, 0, 0, 0}, {1, 1, -1, 0}, false},
                                         AxisCase{{0, 0, 0, 0}, {-1, -1, -1, 0}, false},
                                         AxisCase{{2, -1, 4, 0}, {3, 5, 9, 0}, true}));

struct DegenerateCase {
    TPoint3D Q;
    std::string message;
};

class DegenerateAxes : public testing::TestWithParam<DegenerateCase> {};

TEST_P(DegenerateAxes, Fault) {
    EXPECT_EQ(FaultOf([] { AxisRotation({0, 0, 0, 0}, GetParam().Q, 0.1); }), GetParam().message);
}

// Where Q and P agree in both x and y the fault is an invalid operation, as for 0 / 0; where only
// x or only z agrees it is a division by zero.
INSTANTIATE_TEST_SUITE_P(Axes, DegenerateAxes,
                         testing::Values(DegenerateCase{{0, 1, 1, 0}, kDivisionByZero},  // Q.x = P.x
                                         DegenerateCase{{1, 1, 0, 0}, kDivisionByZero},  // Q.z = P.z
                                         DegenerateCase{{0, 0, 5, 0}, kInvalidOperation},  // parallel to z
                                         DegenerateCase{{0, 0, 0, 0}, kInvalidOperation}));  // P = Q

struct AngleCase {
    // Extended because 1 + 2^-40 - 2^-63 needs 64 significant bits and would be rounded in a
    // double before the call.
    Extended value;
    double stored;
};

class StoredAngles : public testing::TestWithParam<AngleCase> {};

TEST_P(StoredAngles, KeepFortySignificantBitsRoundingHalfAway) {
    EXPECT_EQ(StoreAngle40(GetParam().value), GetParam().stored);
    // Negated input shows that halves go away from zero, not upwards: -(1 + 2^-40) becomes -(1 +
    // 2^-39).
    EXPECT_EQ(StoreAngle40(-GetParam().value), -GetParam().stored);
}

// With 40 significant bits the last unit at 1 is 2^-39, so 2^-40 is exactly half of it. Rounding
// halves to even would leave the first such case at 1.0. 2 - 2^-41 lies a quarter unit below 2 and
// so becomes 2.
INSTANTIATE_TEST_SUITE_P(
    Values, StoredAngles,
    testing::Values(AngleCase{1.0, 1.0}, AngleCase{Extended{1} + 0x1p-40, 1.0 + 0x1p-39},  // half: away from zero
                    AngleCase{Extended{1} + 0x1p-40 - 0x1p-63, 1.0},                       // below half
                    AngleCase{Extended{1} + 0x1p-39 + 0x1p-40, 1.0 + 0x1p-38},             // half, odd: away too
                    AngleCase{Extended{2} - 0x1p-41, 2.0},                                 // carry into the exponent
                    AngleCase{std::numbers::pi_v<Extended>, 0x1.921fb54442p+1},
                    AngleCase{0x1p-129, 0.0},  // below the format's range
                    AngleCase{0.0, 0.0}));
