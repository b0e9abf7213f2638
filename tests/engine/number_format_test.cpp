// Numbers as the messages, reports and options write and read them.
#include "rotaxis/engine/number_format.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "rotaxis/number_text.h"

using namespace rotaxis;

namespace {

// One case for both tables below. For Decimals the precision counts the digits after the point,
// for SignificantDigits the digits from the first nonzero one on.
struct Formatted {
    double x;
    int precision;
    const char* text;
};

class DecimalsTable : public testing::TestWithParam<Formatted> {};
class SignificantDigitsTable : public testing::TestWithParam<Formatted> {};

// The C library's reading, whatever the locale: the exact decimal
// expansion of the text, correctly rounded.
double Read(const std::string& text) {
    // from_chars leaves x alone when it can't read the text or the number is out of range, so such
    // a text comes back as 0.
    double x = 0;
    std::from_chars(text.data(), text.data() + text.size(), x);
    return x;
}

// The format must take its precision through "*". The buffer holds the longest text asked for
// here: a sign, 309 digits, the point and 1100 decimals come to 1411 characters.
std::string Printed(const char* format, int precision, double x) {
    char text[2048];
    std::snprintf(text, sizeof text, format, precision, x);
    return text;
}

// Random doubles over the whole range, and many near the decimal scales
// that the reports show.
std::vector<double> RandomDoubles() {
    // The fixed seed repeats the same values in each run, so a failure can be reproduced.
    std::mt19937_64 random(20240611);
    std::vector<double> values;
    for (int i = 0; i < 4000; ++i) {
        const uint64_t bits = random();
        double x;
        // Any 64 bits make a double, so this reaches tiny, huge and subnormal values alike.
        // Infinities and NaNs are dropped on the next line because no text here could be compared
        // with them.
        std::memcpy(&x, &bits, sizeof x);
        if (std::isfinite(x)) values.push_back(x);
        std::uniform_real_distribution<double> mantissa(-1000, 1000);
        // The cast to int must come before the subtraction: random() is unsigned, and 3 - 15 would
        // wrap round to a huge number. The exponents run from -15 to 14.
        values.push_back(mantissa(random) * std::pow(10.0, static_cast<int>(random() % 30) - 15));
    }
    return values;
}

}  // namespace

TEST_P(DecimalsTable, RoundHalfAwayFromZeroOnTheExactValue) {
    const Formatted& c = GetParam();
    EXPECT_EQ(Decimals(c.x, c.precision), c.text);
}

// 0.125 is exact in binary, so it is a true half and goes away from zero to 0.13, where rounding
// to even would give 0.12. A plain -0.0 loses its sign, but -1e-12 keeps it although all its
// digits shown are 0. 1e60 shows the digits of the nearest double, not a 1 with zeros.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecimalsTable,
    testing::Values(Formatted{0.125, 2, "0.13"}, Formatted{0.375, 2, "0.38"}, Formatted{2.5, 0, "3"},
                    Formatted{-2.5, 0, "-3"}, Formatted{0.03125, 4, "0.0313"}, Formatted{1.03125, 4, "1.0313"},
                    // 0.45 is a little above 0.45 in binary, 99999.95 a little below.
                    Formatted{0.45, 1, "0.5"}, Formatted{99999.95, 1, "99999.9"}, Formatted{0.5, 0, "1"},
                    Formatted{0, 9, "0.000000000"}, Formatted{-0.0, 9, "0.000000000"},
                    Formatted{-1e-12, 9, "-0.000000000"}, Formatted{5e-10, 9, "0.000000001"},
                    Formatted{-4685301.7327811327, 9, "-4685301.732781133"}, Formatted{1e22, 2, "10000000000000000000000.00"},
                    Formatted{1e60, 0, "999999999999999949387135297074018866963645011013410073083904"},
                    Formatted{NAN, 9, "nan"}, Formatted{INFINITY, 9, "inf"}, Formatted{-INFINITY, 9, "-inf"}));

TEST_P(SignificantDigitsTable, RoundHalfAwayFromZeroInTheShorterForm) {
    const Formatted& c = GetParam();
    EXPECT_EQ(SignificantDigits(c.x, c.precision), c.text);
}

// The form changes as in printf's %g: with 17 digits 1e16 is still written out and 1e17 is not,
// and 1e-4 is written out while 1e-5 takes an exponent. Trailing zeros go. Unlike %g, -0.0 gives
// "0".
INSTANTIATE_TEST_SUITE_P(
    Cases, SignificantDigitsTable,
    testing::Values(Formatted{0, 17, "0"}, Formatted{-0.0, 17, "0"}, Formatted{-15, 17, "-15"},
                    Formatted{0.1, 17, "0.10000000000000001"}, Formatted{3.6, 17, "3.6000000000000001"},
                    // 1 + 2^-17 has 18 significant digits, the last a 5: it rounds up.
                    Formatted{1.00000762939453125, 17, "1.0000076293945313"},
                    Formatted{1e-5, 17, "1.0000000000000001e-05"}, Formatted{1e-4, 17, "0.0001"},
                    Formatted{1e16, 17, "10000000000000000"}, Formatted{1e17, 17, "1e+17"},
                    Formatted{1e300, 17, "1.0000000000000001e+300"},
                    Formatted{4.9406564584124654e-324, 17, "4.9406564584124654e-324"},
                    Formatted{123456, 6, "123456"}, Formatted{1234567, 6, "1.23457e+06"},
                    Formatted{0.0000049999, 6, "4.9999e-06"}, Formatted{99999.95, 6, "99999.9"},
                    Formatted{1e20, 6, "1e+20"}, Formatted{2, 6, "2"}, Formatted{NAN, 6, "nan"},
                    Formatted{-INFINITY, 6, "-inf"}));

// Where the digits after the last one kept are not exactly half, the C
// library's printf, which works on the exact value too, agrees.
TEST(NumberFormat, AgreesWithPrintfWhereNoDigitIsExactlyHalf) {
    // Exactly half: a 5 and then only zeros where the rounding cuts.
    const auto half = [](const std::string& digits) {
        // "5" and "5000" are halves, "5001" and "4999" are not. This works only on digits that are
        // exact to their end, hence the long precisions below.
        return digits.starts_with('5') && digits.find_first_not_of('0', 1) == std::string::npos;
    };
    for (const double x : RandomDoubles()) {
        // A double has at most 767 significant digits, so 800 decimals show its exact value with
        // nothing rounded off.
        const std::string scientific = Printed("%.*e", 800, x);
        const size_t point = scientific.find('.');
        // Of 17 significant digits one stands before the point and 16 after it, so the first digit
        // cut off is at point + 17. The digits end where the exponent's "e" begins.
        if (!half(scientific.substr(point + 17, scientific.find('e') - point - 17))) {
            EXPECT_EQ(SignificantDigits(x, 17), Printed("%.*g", 17, x)) << scientific;
        }
        // 17 significant digits tell any two doubles apart, so this must hold for the exact halves
        // too, whichever way they were rounded.
        EXPECT_EQ(Read(SignificantDigits(x, 17)), x);
        // The lowest bit of the smallest double is 2^-1074, which needs 1074 decimals, so 1100 are
        // exact as well.
        const std::string fixed = Printed("%.*f", 1100, x);
        for (const int decimals : {9, 6, 4}) {
            // printf keeps the sign of a negative number that rounds to 0, and of -0.
            if (half(fixed.substr(fixed.find('.') + 1 + static_cast<size_t>(decimals))) || x == 0) continue;
            EXPECT_EQ(Decimals(x, decimals), Printed("%.*f", decimals, x)) << fixed;
        }
    }
}

// Here decimals is an upper limit: the text may have fewer.
struct ShortCase {
    double x;
    int decimals;
    const char* text;
};

class ShortDecimals : public testing::TestWithParam<ShortCase> {};

TEST_P(ShortDecimals, DropTrailingZerosAndTheSignOfZero) {
    const ShortCase& c = GetParam();
    EXPECT_EQ(ShortDecimal(c.x, c.decimals), c.text);
}

// Only zeros after the point are dropped: 30.00 becomes "30", but 100 stays "100". The sign goes
// only if the rounded number is 0: -0.001 gives "0", while -10.00004 gives "-10". -0.005 becomes
// "-0.01" because its double lies a little beyond the half.
INSTANTIATE_TEST_SUITE_P(Cases, ShortDecimals,
                         testing::Values(ShortCase{32.5, 2, "32.5"}, ShortCase{30, 2, "30"}, ShortCase{-0.001, 2, "0"},
                                         ShortCase{-0.005, 2, "-0.01"}, ShortCase{359.99, 2, "359.99"},
                                         ShortCase{-10.00004, 4, "-10"}, ShortCase{12.34567, 4, "12.3457"},
                                         ShortCase{100, 4, "100"}));

struct ShortestCase {
    double x;
    const char* text;
};

class ShortestTexts : public testing::TestWithParam<ShortestCase> {};

TEST_P(ShortestTexts, ReadBackThroughTheFieldsReading) {
    const ShortestCase& c = GetParam();
    EXPECT_EQ(ShortestNumberText(c.x), c.text);
    // Equality without a tolerance: the text must lead back to the very same double.
    EXPECT_EQ(rotaxis::TextToNumber(c.text), c.x);
}

// The form with fewer characters wins: "1e+05" has five where "100000" has six, while "40" beats
// "4e+01".
INSTANTIATE_TEST_SUITE_P(Cases, ShortestTexts,
                         testing::Values(ShortestCase{12.3456789, "12.3456789"}, ShortestCase{40, "40"},
                                         ShortestCase{1.5, "1.5"}, ShortestCase{0.1, "0.1"},
                                         ShortestCase{100000, "1e+05"}, ShortestCase{1e300, "1e+300"},
                                         ShortestCase{1.0000001, "1.0000001"}, ShortestCase{0.0001, "1e-04"},
                                         ShortestCase{1.5e-7, "1.5e-07"}, ShortestCase{2.0 / 3, "0.6666666666666666"},
                                         ShortestCase{1234567.125, "1234567.125"}));

// The old dialog offered six significant digits: 12.3456789 came back as
// 12.3457.
TEST(NumberFormat, TheShortestTextReadsBackWhereSixDigitsDoNot) {
    EXPECT_NE(rotaxis::TextToNumber(SignificantDigits(12.3456789, 6)), 12.3456789);
    for (const double x : RandomDoubles()) {
        const std::string text = ShortestNumberText(x);
        EXPECT_EQ(rotaxis::TextToNumber(text), x) << text;
        EXPECT_EQ(Read(text), x) << text;
        char shortest[64];
        const auto end = std::to_chars(shortest, shortest + sizeof shortest, x).ptr;
        // to_chars gives the shortest text that reads back but writes no closing zero, so its
        // length comes from the end pointer. One character more than that is allowed.
        EXPECT_LE(text.size(), static_cast<size_t>(end - shortest) + 1) << text;
    }
}

struct WholeCase {
    const char* text;
    std::optional<int> value;
};

class WholeNumbers : public testing::TestWithParam<WholeCase> {};

TEST_P(WholeNumbers, AreDigitsWithASign) {
    EXPECT_EQ(ReadWholeNumber(GetParam().text), GetParam().value) << GetParam().text;
}

// The value decides, not the number of digits: 23 digits with leading zeros still give 7, but
// 2147483648, one above the largest int, is refused and not clipped. A blank is fine at the ends
// but not between digits, and the UTF-8 no-break space does not count as a blank.
INSTANTIATE_TEST_SUITE_P(
    Cases, WholeNumbers,
    testing::Values(WholeCase{"3", 3}, WholeCase{" 3", 3}, WholeCase{"3\t", 3}, WholeCase{"\n3", 3},
                    WholeCase{"+3", 3}, WholeCase{"-3", -3}, WholeCase{" -3 ", -3}, WholeCase{"03", 3},
                    WholeCase{"00000000000000000000007", 7}, WholeCase{"-2147483648", std::numeric_limits<int>::min()},
                    WholeCase{"2147483648", std::nullopt}, WholeCase{"99999999999999999999999", std::nullopt},
                    WholeCase{"", std::nullopt}, WholeCase{"-", std::nullopt}, WholeCase{"+", std::nullopt},
                    WholeCase{"+-3", std::nullopt}, WholeCase{"--3", std::nullopt}, WholeCase{"3.0", std::nullopt},
                    WholeCase{"0x3", std::nullopt}, WholeCase{"1e1", std::nullopt}, WholeCase{"1 0", std::nullopt},
                    WholeCase{"3\xc2\xa0", std::nullopt}));

struct FiniteCase {
    const char* text;
    std::optional<double> value;
};

class FiniteNumbers : public testing::TestWithParam<FiniteCase> {};

TEST_P(FiniteNumbers, AreDecimalsWithASignAndAnExponent) {
    EXPECT_EQ(ReadFiniteNumber(GetParam().text), GetParam().value) << GetParam().text;
}

// One side of the point may be empty, but not both. Numbers beyond the range of double are refused
// at both ends: 1e-400 does not become 0, and 1.7976931348623159e308 is refused because it would
// round past the largest double. The smallest subnormal is still read.
INSTANTIATE_TEST_SUITE_P(
    Cases, FiniteNumbers,
    testing::Values(FiniteCase{"5", 5}, FiniteCase{" 5\t", 5}, FiniteCase{"+5", 5}, FiniteCase{"5.", 5},
                    FiniteCase{".5", 0.5}, FiniteCase{"+.5", 0.5}, FiniteCase{"-.5e1", -5}, FiniteCase{"1E5", 1e5},
                    FiniteCase{"1e+5", 1e5}, FiniteCase{"1.5e-3", 0.0015}, FiniteCase{"00012", 12},
                    FiniteCase{"4.9e-324", 4.9406564584124654e-324}, FiniteCase{"inf", std::nullopt},
                    FiniteCase{"nan", std::nullopt}, FiniteCase{"infinity", std::nullopt},
                    FiniteCase{"0x10", std::nullopt}, FiniteCase{"1,5", std::nullopt}, FiniteCase{"5e", std::nullopt},
                    FiniteCase{"-", std::nullopt}, FiniteCase{"", std::nullopt}, FiniteCase{".", std::nullopt},
                    FiniteCase{"+-5", std::nullopt}, FiniteCase{"1e400", std::nullopt},
                    FiniteCase{"1e-400", std::nullopt}, FiniteCase{"5d", std::nullopt},
                    FiniteCase{"1.7976931348623159e308", std::nullopt}));
