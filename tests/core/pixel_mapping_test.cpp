#include <gtest/gtest.h>

#include "fault_matchers.h"
#include "rotaxis/draw3d.h"

using namespace rotaxis;

// A view with the 500 x 500 picture that the program starts with.
class PixelMapping : public testing::Test {
protected:
    void SetUp() override { view.SetPictureSize(500, 500); }
    TDraw3D view;
};

TEST_F(PixelMapping, EveryFieldStartsAtZero) {
    const TDraw3D fresh;
    EXPECT_EQ(fresh.ProjKind, 0);
    EXPECT_EQ(fresh.Eye, TPoint3D{});
    EXPECT_EQ(fresh.ViewDir, TPoint3D{});
    EXPECT_EQ(fresh.Proj, ProjectionCoefficients{});
    for (const double field : {fresh.ScaleX, fresh.ScaleY, fresh.OffsetX, fresh.OffsetY, fresh.X1, fresh.X2, fresh.Y1,
                               fresh.Y2}) {
        EXPECT_EQ(field, 0);
    }
    for (const TPoint3D& point : {fresh.AxisX, fresh.AxisY, fresh.AxisZ, fresh.Origin}) EXPECT_EQ(point, TPoint3D{});
    for (size_t i = 0; i < TDraw3D::kSampleCapacity; ++i) {
        ASSERT_EQ(fresh.Samples[i], TPoint3D{}) << i;
        ASSERT_EQ(fresh.SphereSamples[i], TPoint3D{}) << i;
    }
    EXPECT_EQ(fresh.Image.Width(), 0);
}

TEST_F(PixelMapping, InitialWindowMapsItsEdgesToTheEdgesOfThePicture) {
    view.SetWindow(-10, 20, -15, 15);
    EXPECT_EQ(view.ScaleX, 500.0 / 30);
    EXPECT_EQ(view.ScaleY, 500.0 / 30);
    EXPECT_DOUBLE_EQ(view.OffsetX, 10 * 500.0 / 30);
    EXPECT_DOUBLE_EQ(view.OffsetY, 250);
    EXPECT_EQ(view.ScreenX(0), 167);
    EXPECT_EQ(view.ScreenY(0), 250);
    EXPECT_EQ(view.ScreenX(-10), 0);
    EXPECT_EQ(view.ScreenX(20), 500);
    EXPECT_EQ(view.ScreenY(15), 0);
    EXPECT_EQ(view.ScreenY(-15), 500);
}

struct PixelCase {
    double u;
    int32_t column;
};

class HalvesGoToEven : public PixelMapping, public testing::WithParamInterface<PixelCase> {};

TEST_P(HalvesGoToEven, WithOneUnitPerPixel) {
    view.SetWindow(0, 500, 0, 500);
    EXPECT_EQ(view.ScreenX(GetParam().u), GetParam().column);
    // Rows count down from v = 500.
    EXPECT_EQ(view.ScreenY(500 - GetParam().u), GetParam().column);
}

INSTANTIATE_TEST_SUITE_P(Cases, HalvesGoToEven,
                         testing::Values(PixelCase{2.5, 2}, PixelCase{3.5, 4}, PixelCase{-0.5, 0},
                                         PixelCase{-1.5, -2}, PixelCase{2.49, 2}, PixelCase{2.51, 3}));

TEST_F(PixelMapping, ScreenXRoundsTheExtendedSumOnce) {
    view.SetWindow(-10, 20, -15, 15);
    // In double arithmetic this sum rounds to exactly 2.5 and would give 2;
    // held with 64 bits it lies above the half.
    EXPECT_EQ(view.ScreenX(-0x1.3b33333333333p+3), 3);
}

TEST_F(PixelMapping, ScaleIsTheExtendedQuotientRoundedToDouble) {
    view.SetWindow(-0x1.03e8939c0e2c2p+2, -0x1.86287812d032cp+4, 0, 1);
    // One unit above the quotient computed in double.
    EXPECT_EQ(view.ScaleX, -0x1.89a0822f6f8f5p+4);
}

TEST_F(PixelMapping, ReversedRangeMirrorsThePicture) {
    view.SetWindow(20, -10, -15, 15);
    EXPECT_LT(view.ScaleX, 0);
    EXPECT_EQ(view.ScreenX(20), 0);
    EXPECT_EQ(view.ScreenX(-10), 500);
}

TEST_F(PixelMapping, EmptyRangeFaultsKeepingTheFieldsComputedBefore) {
    view.SetWindow(-10, 20, -15, 15);
    EXPECT_EQ(FaultOf([&] { view.SetWindow(5, 5, 0, 10); }), kDivisionByZero);
    EXPECT_EQ(view.ScaleX, 500.0 / 30);  // untouched
    EXPECT_DOUBLE_EQ(view.OffsetY, 250);

    EXPECT_EQ(FaultOf([&] { view.SetWindow(0, 10, 3, 3); }), kDivisionByZero);
    EXPECT_EQ(view.ScaleX, 50);  // the first step was done
    EXPECT_EQ(view.ScaleY, 500.0 / 30);
    EXPECT_DOUBLE_EQ(view.OffsetX, 10 * 500.0 / 30);  // not reached
}

TEST_F(PixelMapping, PixelsOutsideThe32BitRangeAreInvalid) {
    view.SetWindow(0, 500, 0, 500);
    EXPECT_EQ(FaultOf([&] { view.ScreenX(3e9); }), kInvalidOperation);
    EXPECT_EQ(FaultOf([&] { view.ScreenY(-3e9); }), kInvalidOperation);
    EXPECT_EQ(view.ScreenX(2147483647), 2147483647);
}

TEST(PixelMappingWithoutPicture, EmptyPictureAndEmptyRangeIsInvalid) {
    TDraw3D view;
    EXPECT_EQ(FaultOf([&] { view.SetWindow(1, 1, 0, 1); }), kInvalidOperation);
}
