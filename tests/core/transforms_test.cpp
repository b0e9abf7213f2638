/*
 * Checks that points, boxes and matrices are transformed to the exact value wherever exactness can
 * be asked for, and within a small tolerance elsewhere. Points act as row vectors: a translation
 * sits in row 3 of its matrix, and in a product the left matrix is applied first. Identity,
 * translation and single-entry checks compare with EXPECT_EQ, while results that go through sines
 * and cosines use ExpectNear. The tests share only constant inputs, so they do not depend on their
 * order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "fault_matchers.h"
#include "rotaxis/transforms.h"

using namespace rotaxis;

namespace {

constexpr TMatrix4 kIdentity{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

// The tolerance is absolute, about four units in the last place near 1. For coordinates of 10 or
// more it is finer than the spacing of doubles, so pass a larger one there.
void ExpectNear(const TPoint3D& a, const TPoint3D& b, double tolerance = 1e-15) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
    EXPECT_NEAR(a.w, b.w, tolerance);
}

void ExpectNear(const TMatrix4& a, const TMatrix4& b, double tolerance = 1e-15) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(a[i][j], b[i][j], tolerance) << "entry " << i << j;
}

// The last column is 0, 0, 0, 1, so w passes through unchanged.
TMatrix4 Sample() { return {{{1.5, -2, 0.25, 0}, {3, 0.5, -1, 0}, {-0.75, 2, 4, 0}, {7, -3, 0.5, 1}}}; }

}  // namespace

TEST(TransformPoint, IdentityKeepsThePointWIncluded) {
    // A w of 0.5 would reveal a transform that divides by w or resets it to 1.
    const TPoint3D p{1.25, -3, 7, 0.5};
    EXPECT_EQ(TransformPoint(p, kIdentity), p);
}

struct TranslationCase {
    TPoint3D p, expected;
};

class TranslationMoves : public testing::TestWithParam<TranslationCase> {};

// The vector's own w of 5 must have no effect. For the point (1, 1, 1, 2) the result is 1 + 2*1 =
// 3, 1 + 2*2 = 5 and 1 + 2*3 = 7; with w = 0 the point stays where it is.
TEST_P(TranslationMoves, ByWTimesTheVector) {
    EXPECT_EQ(TransformPoint(GetParam().p, Translation({1, 2, 3, 5})), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Weights, TranslationMoves,
                         testing::Values(TranslationCase{{1, 1, 1, 1}, {2, 3, 4, 1}},
                                         TranslationCase{{1, 1, 1, 0}, {1, 1, 1, 0}},
                                         TranslationCase{{1, 1, 1, 2}, {3, 5, 7, 2}}));

TEST(Translation, IgnoresTheVectorsWAndNegatesNothing) {
    const TMatrix4 m = Translation({-1, 2, -3, 5});
    EXPECT_EQ(m[3][3], 1);
    EXPECT_EQ(m[3][0], -1);
    EXPECT_EQ(m[3][2], -3);
    EXPECT_EQ(MatMul(Translation({1, 2, 3, 0}), Translation({10, 20, 30, 0})), Translation({11, 22, 33, 0}));
}

TEST(TransformPoint, StoresEveryPartialSumAsADouble) {
    // Neither pure double arithmetic nor one rounding of the extended sum
    // gives this result.
    const TPoint3D p{-0x1.fe9ccee916e39p+2, -0x1.56cf6005d710cp+2, 0x1.011071142c55cp+2, 1};
    TMatrix4 m{};
    // Only column 0 is filled because x depends on no other. The hexadecimal literals fix every
    // bit, which matters as the case hinges on the last one.
    m[0][0] = -0x1.76e1e457598fep+1;
    m[1][0] = -0x1.eb92f8c7ee49p+1;
    m[2][0] = -0x1.bdb75786a541bp+2;
    m[3][0] = 0x1.59b50696541p-4;
    EXPECT_EQ(TransformPoint(p, m).x, 0x1.00c81ee2522f2p+4);
}

// The results are returned by value, so a variable may take the result of a
// call that reads it. Should an operation ever write through an output
// parameter instead, these assignments are where aliasing would show.
TEST(Transforms, AVariableMayTakeTheResultOfItsOwnTransform) {
    TPoint3D p{1, 2, 3, 1};
    const TPoint3D expected = TransformPoint(p, Sample());
    p = TransformPoint(p, Sample());
    EXPECT_EQ(p, expected);

    TBox box{};
    for (int i = 0; i < 8; ++i) box[i] = {double(i), double(i * i), -double(i), 1};
    const TBox movedCopy = TransformBox(box, Sample());
    box = TransformBox(box, Sample());
    EXPECT_EQ(box, movedCopy);

    TMatrix4 a = Sample();
    const TMatrix4 squared = MatMul(Sample(), Sample());
    // Target and both operands are one variable here, the hardest case for aliasing.
    a = MatMul(a, a);
    EXPECT_EQ(a, squared);
}

TEST(TransformBox, KeepsTheOrderOfTheCorners) {
    TBox box{};
    // The corner's index is its x, and the translation changes only y, so a swapped corner shows
    // up as a wrong x.
    for (int i = 0; i < 8; ++i) box[i] = {double(i), 0, 0, 1};
    const TBox moved = TransformBox(box, Translation({0, 10, 0, 0}));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(moved[i], (TPoint3D{double(i), 10, 0, 1})) << "corner " << i;
}

TEST(MatMul, TheFirstOperandActsFirst) {
    const TPoint3D p{1, -2, 0.5, 1};
    const TMatrix4 a = RotationZ(0.3), b = Translation({4, 5, 6, 0});
    ExpectNear(TransformPoint(p, MatMul(a, b)), TransformPoint(TransformPoint(p, a), b));
    // Row 3 tells the two apart: turning first leaves the translation at (4, 5, 6), turning second
    // rotates it as well.
    EXPECT_NE(MatMul(a, b), MatMul(b, a));
}

TEST(Rotations, TurnTheFirstAxisTowardTheSecond) {
    const double quarter = std::numbers::pi / 2;
    ExpectNear(TransformPoint({1, 0, 0, 1}, RotationZ(quarter)), {0, 1, 0, 1});
    // RotationY takes x toward z, and hence z toward -x, the opposite sense to the usual
    // right-handed turn about y.
    ExpectNear(TransformPoint({1, 0, 0, 1}, RotationY(quarter)), {0, 0, 1, 1});
    ExpectNear(TransformPoint({0, 0, 1, 1}, RotationY(quarter)), {-1, 0, 0, 1});
    const TMatrix4 y = RotationY(0.4);
    EXPECT_EQ(y[0][2], std::sin(0.4));
    EXPECT_EQ(y[2][0], -std::sin(0.4));
    const TMatrix4 z = RotationZ(0.4);
    EXPECT_EQ(z[0][1], std::sin(0.4));
    EXPECT_EQ(z[1][0], -std::sin(0.4));
}

TEST(Rotations, ATurnAndItsReverseCancel) {
    for (const double angle : {0.1, 1.0, 2.5, -3.0}) {
        ExpectNear(MatMul(RotationY(angle), RotationY(-angle)), kIdentity);
        ExpectNear(MatMul(RotationZ(angle), RotationZ(-angle)), kIdentity);
    }
}

// The products are 1e310 and 1e400, both above the largest double of about 1.8e308, and must raise
// a fault instead of yielding infinity.
TEST(Transforms, ResultsBeyondTheDoubleRangeOverflow) {
    const TMatrix4 scale{{{1e10, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    EXPECT_EQ(FaultOf([&] { TransformPoint({1e300, 0, 0, 1}, scale); }), kOverflow);
    const TMatrix4 big{{{1e200, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    EXPECT_EQ(FaultOf([&] { MatMul(big, big); }), kOverflow);
}
