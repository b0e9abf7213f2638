/*
 * Checks the Y2 that gives both axes the same scale, Y1 + (X2 - X1) * H / W, through its text with
 * two decimals, and the faults raised when it cannot be computed.
 */
#include <gtest/gtest.h>

#include "fault_matchers.h"
#include "rotaxis/equal_scale.h"
#include "rotaxis/number_text.h"

using namespace rotaxis;

struct Y2Case {
    double X1, X2, Y1;
    int32_t W, H;
    std::string shown;
};

class EqualScale : public testing::TestWithParam<Y2Case> {};

TEST_P(EqualScale, GivesTheTopShownWithTwoDecimals) {
    const auto& c = GetParam();
    EXPECT_EQ(FormatFixed(EqualScaleY2(c.X1, c.X2, c.Y1, c.W, c.H), 4, 2), c.shown);
}

// A reversed X range gives a reversed Y range: 0 + (-10 - 20) * 250 / 500 = -15. A small negative
// result keeps its sign even when it rounds to zero.
INSTANTIATE_TEST_SUITE_P(Cases, EqualScale,
                         testing::Values(Y2Case{-10, 20, -15, 500, 500, "15.00"},
                                         Y2Case{0, 10, -2.5, 500, 500, "7.50"},
                                         Y2Case{0, 0.125, 0, 500, 500, "0.13"},
                                         Y2Case{0, 0.995, -1, 500, 500, "-0.01"},  // -1/200
                                         Y2Case{0, 0.999, -1, 500, 500, "-0.00"},  // -1/1000
                                         Y2Case{0, 10, 0, 400, 200, "5.00"},
                                         Y2Case{20, -10, 0, 500, 250, "-15.00"}));

// These kinds need the product before the division: 0 * 500 / 0 and 30 * 0 / 0 are both zero over
// zero.
TEST(EqualScale, AnEmptyClientWidthFaults) {
    EXPECT_EQ(FaultOf([] { EqualScaleY2(-10, 20, -15, 0, 500); }), kDivisionByZero);
    EXPECT_EQ(FaultOf([] { EqualScaleY2(5, 5, -15, 0, 500); }), kInvalidOperation);
    EXPECT_EQ(FaultOf([] { EqualScaleY2(-10, 20, -15, 0, 0); }), kInvalidOperation);
}

// The top would be 2e308, above the largest double, about 1.8e308.
TEST(EqualScale, ResultsBeyondTheDoubleRangeOverflow) {
    EXPECT_EQ(FaultOf([] { EqualScaleY2(-1e308, 1e308, 0, 500, 500); }), kOverflow);
}
