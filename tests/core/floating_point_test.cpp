/*
 * Checks the Extended arithmetic helpers at their limits, comparing ordinary results exactly and,
 * through FaultOf, which fault a bad operand or an unstorable result raises.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "fault_matchers.h"

using namespace rotaxis;

struct RoundCase {
    Extended value;
    int32_t expected;
};

class RoundToInt32Table : public testing::TestWithParam<RoundCase> {};

TEST_P(RoundToInt32Table, RoundsToNearestWithHalvesToEven) {
    EXPECT_EQ(RoundToInt32(GetParam().value), GetParam().expected);
}

// The lower limit reaches half a unit further than the upper: -2147483648.5 ties to the even
// -2147483648, which still fits.
INSTANTIATE_TEST_SUITE_P(Values, RoundToInt32Table,
                         testing::Values(RoundCase{2.5, 2}, RoundCase{3.5, 4}, RoundCase{-0.5, 0},
                                         RoundCase{-1.5, -2}, RoundCase{2.4999999999, 2},
                                         RoundCase{2.5000000001, 3}, RoundCase{2147483647.0, 2147483647},
                                         RoundCase{2147483647.49, 2147483647},
                                         RoundCase{-2147483648.0, -2147483647 - 1},
                                         RoundCase{-2147483648.5, -2147483647 - 1}));

// The range is judged after rounding: 2147483647.5 ties to the even 2147483648, one too many, and
// -2147483648.51 rounds to -2147483649.
TEST(RoundToInt32, ValuesOutsideThe32BitRangeAreInvalid) {
    for (const Extended value :
         std::initializer_list<Extended>{2147483647.5, 2147483648.0, -2147483648.51, -2147483649.0, 1e300, NAN}) {
        EXPECT_EQ(FaultOf([&] { RoundToInt32(value); }), kInvalidOperation) << static_cast<double>(value);
    }
}

TEST(Quotient, DivisionByZeroAndZeroOverZero) {
    EXPECT_EQ(FaultOf([] { Quotient(1, 0); }), kDivisionByZero);
    EXPECT_EQ(FaultOf([] { Quotient(-1, -0.0); }), kDivisionByZero);
    // Zero over zero has no defined quotient, so its fault differs from that of a nonzero
    // dividend.
    EXPECT_EQ(FaultOf([] { Quotient(0, 0); }), kInvalidOperation);
    EXPECT_EQ(Quotient(1, 4), Extended{0.25});
}

TEST(StoreDouble, OverflowsBeyondTheDoubleRangeOnly) {
    EXPECT_EQ(StoreDouble(static_cast<Extended>(DBL_MAX)), DBL_MAX);
    // The cast comes before the doubling, so the product is still finite in Extended and the
    // overflow arises only in storing it.
    EXPECT_EQ(FaultOf([] { StoreDouble(static_cast<Extended>(DBL_MAX) * 2); }), kOverflow);
    EXPECT_EQ(FaultOf([] { StoreDouble(-static_cast<Extended>(DBL_MAX) * 2); }), kOverflow);
    EXPECT_EQ(StoreDouble(Ldexp(Extended{1}, -13000)), 0);  // underflow passes quietly
}

TEST(SquareRoot, NegativeRadicandIsInvalid) {
    // Even a tiny negative radicand is not taken for zero.
    EXPECT_EQ(FaultOf([] { SquareRoot(-1e-30); }), kInvalidOperation);
    EXPECT_EQ(SquareRoot(0), 0);
    EXPECT_EQ(SquareRoot(16), 4);
}
