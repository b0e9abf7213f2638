/*
 * Checks how PixelMapping carries a window of plane coordinates onto a picture's columns and rows.
 * Fit derives the scales and offsets from the window and the picture size, and Column and Row then
 * use those stored fields, so each test fits before it asks for a pixel. The remaining tests pin
 * down rounding, mirrored windows and what a fault in Fit leaves behind.
 */
#include <gtest/gtest.h>

#include "fault_matchers.h"
#include "rotaxis/pixel_mapping.h"

using namespace rotaxis;

// The mapping onto the 500 x 500 picture that the program starts with.
class PixelMappingOf500 : public testing::Test {
protected:
    void Fit(double X1, double X2, double Y1, double Y2) { mapping.Fit({X1, X2, Y1, Y2}, 500, 500); }
    PixelMapping mapping;
};

// The scale is 500 / 30 pixels per unit, so u = 0 lies 10 units from the left edge, at 166.67, and
// rounds to column 167. Rows run downwards: v = 15 gives row 0. The far edges give 500, one past
// the last pixel index, 499.
TEST_F(PixelMappingOf500, InitialWindowMapsItsEdgesToTheEdgesOfThePicture) {
    Fit(-10, 20, -15, 15);
    EXPECT_EQ(mapping.ScaleX, 500.0 / 30);
    EXPECT_EQ(mapping.ScaleY, 500.0 / 30);
    EXPECT_DOUBLE_EQ(mapping.OffsetX, 10 * 500.0 / 30);
    EXPECT_DOUBLE_EQ(mapping.OffsetY, 250);
    EXPECT_EQ(mapping.Column(0), 167);
    EXPECT_EQ(mapping.Row(0), 250);
    EXPECT_EQ(mapping.Column(-10), 0);
    EXPECT_EQ(mapping.Column(20), 500);
    EXPECT_EQ(mapping.Row(15), 0);
    EXPECT_EQ(mapping.Row(-15), 500);
}

struct PixelCase {
    double u;
    int32_t column;
};

// The fixture supplies the mapping and WithParamInterface the case.
class HalvesGoToEven : public PixelMappingOf500, public testing::WithParamInterface<PixelCase> {};

TEST_P(HalvesGoToEven, WithOneUnitPerPixel) {
    // Scale 1 and column offset 0 make the column the rounded u itself, so 2.5 reaches the
    // rounding as an exact half.
    Fit(0, 500, 0, 500);
    EXPECT_EQ(mapping.Column(GetParam().u), GetParam().column);
    // Rows count down from v = 500.
    EXPECT_EQ(mapping.Row(500 - GetParam().u), GetParam().column);
}

INSTANTIATE_TEST_SUITE_P(Cases, HalvesGoToEven,
                         testing::Values(PixelCase{2.5, 2}, PixelCase{3.5, 4}, PixelCase{-0.5, 0},
                                         PixelCase{-1.5, -2}, PixelCase{2.49, 2}, PixelCase{2.51, 3}));

TEST_F(PixelMappingOf500, ColumnRoundsTheExtendedSumOnce) {
    Fit(-10, 20, -15, 15);
    // In double arithmetic this sum rounds to exactly 2.5 and would give 2;
    // held with 64 bits it lies above the half.
    EXPECT_EQ(mapping.Column(-0x1.3b33333333333p+3), 3);
}

TEST_F(PixelMappingOf500, ScaleIsTheExtendedQuotientRoundedToDouble) {
    Fit(-0x1.03e8939c0e2c2p+2, -0x1.86287812d032cp+4, 0, 1);
    // One unit above the quotient computed in double.
    EXPECT_EQ(mapping.ScaleX, -0x1.89a0822f6f8f5p+4);
}

// With X1 above X2 the scale is 500 / -30, and X1 still falls on column 0.
TEST_F(PixelMappingOf500, ReversedRangeMirrorsThePicture) {
    Fit(20, -10, -15, 15);
    EXPECT_LT(mapping.ScaleX, 0);
    EXPECT_EQ(mapping.Column(20), 0);
    EXPECT_EQ(mapping.Column(-10), 500);
}

// Fit stores its fields one by one and does not roll back. An empty X range faults before ScaleX
// changes; an empty Y range faults after ScaleX became 500 / 10 = 50, leaving the older ScaleY and
// OffsetX, a mix of two windows.
TEST_F(PixelMappingOf500, EmptyRangeFaultsKeepingTheFieldsComputedBefore) {
    Fit(-10, 20, -15, 15);
    EXPECT_EQ(FaultOf([&] { Fit(5, 5, 0, 10); }), kDivisionByZero);
    EXPECT_EQ(mapping.ScaleX, 500.0 / 30);  // untouched
    EXPECT_DOUBLE_EQ(mapping.OffsetY, 250);

    EXPECT_EQ(FaultOf([&] { Fit(0, 10, 3, 3); }), kDivisionByZero);
    EXPECT_EQ(mapping.ScaleX, 50);  // the first step was done
    EXPECT_EQ(mapping.ScaleY, 500.0 / 30);
    EXPECT_DOUBLE_EQ(mapping.OffsetX, 10 * 500.0 / 30);  // not reached
}

TEST_F(PixelMappingOf500, PixelsOutsideThe32BitRangeAreInvalid) {
    Fit(0, 500, 0, 500);
    EXPECT_EQ(FaultOf([&] { mapping.Column(3e9); }), kInvalidOperation);
    EXPECT_EQ(FaultOf([&] { mapping.Row(-3e9); }), kInvalidOperation);
    EXPECT_EQ(mapping.Column(2147483647), 2147483647);
}

TEST(PixelMappingWithoutPicture, EmptyPictureAndEmptyRangeIsInvalid) {
    PixelMapping mapping;
    // Width 0 over range 0 is zero over zero, hence invalid rather than a division by zero.
    EXPECT_EQ(FaultOf([&] { mapping.Fit({1, 1, 0, 1}, 0, 0); }), kInvalidOperation);
}
