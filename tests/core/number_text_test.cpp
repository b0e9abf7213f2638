#include <gtest/gtest.h>

#include <unistd.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "fault_matchers.h"
#include "rotaxis/number_text.h"

using rotaxis::FormatFixed;
using rotaxis::TextToNumber;

struct TextCase {
    std::string text;
    double expected;
};

class TextToNumberTable : public testing::TestWithParam<TextCase> {};

TEST_P(TextToNumberTable, GivesTheFieldsNumber) {
    const double value = TextToNumber(GetParam().text);
    EXPECT_EQ(value, GetParam().expected) << "text [" << GetParam().text << "]";
    EXPECT_EQ(std::signbit(value), std::signbit(GetParam().expected)) << "text [" << GetParam().text << "]";
}

INSTANTIATE_TEST_SUITE_P(
    ValidAndInvalidTexts, TextToNumberTable,
    testing::Values(
        // valid numbers
        TextCase{"", 0}, TextCase{"-", 0}, TextCase{"+", 0}, TextCase{"   ", 0}, TextCase{"  -", 0},
        TextCase{"12", 12}, TextCase{" -3", -3}, TextCase{"+7", 7}, TextCase{"2.5", 2.5}, TextCase{"1e3", 1000},
        TextCase{"1E3", 1000}, TextCase{"1e+3", 1000}, TextCase{"25e-1", 2.5}, TextCase{".", 0},
        TextCase{".5", 0.5}, TextCase{"5.", 5}, TextCase{"-0", -0.0}, TextCase{"0.1", 0.1},
        TextCase{"-10", -10}, TextCase{"0.125", 0.125}, TextCase{"1.7976931348623157e308", 1.7976931348623157e308},
        // no digits at all: the mantissa is 0 whatever follows
        TextCase{"e5", 0}, TextCase{"abc", 0},
        // invalid: the mantissa digits read so far, run together, unsigned, unscaled
        TextCase{"12a", 12}, TextCase{"-3 ", 3}, TextCase{"2.5x", 25}, TextCase{"1,5", 1}, TextCase{"-1,5", 1},
        TextCase{"1e", 1}, TextCase{"1e+", 1}, TextCase{"1e5x", 1}, TextCase{"1.2.3", 12}, TextCase{"--1", 0},
        TextCase{"\t5", 0}, TextCase{"5 5", 5}, TextCase{"-2.50e", 250}));

TEST(TextToNumber, ScalesInExtendedPrecisionBeforeRoundingToDouble) {
    // 6586656354 / 10^14 rounded to 64 bits, then to 53: one unit below the
    // double nearest to the decimal value.
    EXPECT_EQ(TextToNumber("6586656354e-14"), 0x1.1443af1f9bad2p-14);
    EXPECT_EQ(TextToNumber("65866.56354e-9"), 0x1.1443af1f9bad2p-14);
    EXPECT_EQ(TextToNumber("5334537374e-6"), 0x1.4d6899157abb8p+12);
}

TEST(TextToNumber, AValueBeyondTheDoubleRangeIsAnOverflow) {
    const std::string huge = "1" + std::string(400, '0');
    EXPECT_EQ(FaultOf([&] { TextToNumber(huge); }), kOverflow);
    EXPECT_EQ(FaultOf([&] { TextToNumber("-" + huge); }), kOverflow);
    EXPECT_EQ(FaultOf([] { TextToNumber("1e309"); }), kOverflow);
    // Invalid texts still store their mantissa, and so overflow too.
    EXPECT_EQ(FaultOf([&] { TextToNumber(huge + "x"); }), kOverflow);
    // A mantissa beyond even the extended range.
    EXPECT_EQ(FaultOf([] { TextToNumber(std::string(5000, '9')); }), kOverflow);
}

TEST(TextToNumber, AValueTooSmallBecomesZeroOrSubnormalWithoutFault) {
    EXPECT_EQ(TextToNumber("1e-400"), 0);
    EXPECT_EQ(TextToNumber("4.9e-324"), 0x1p-1074);
    EXPECT_GT(TextToNumber("1e-310"), 0);
    EXPECT_LT(TextToNumber("1e-310"), 0x1p-1022);
}

TEST(TextToNumber, HugeExponentsStaySound) {
    EXPECT_EQ(TextToNumber("1e-5000"), 0);
    EXPECT_EQ(TextToNumber("1e-99999999999999999999"), 0);
    EXPECT_EQ(TextToNumber("0e99999"), 0);
    EXPECT_EQ(TextToNumber("0e99999999999999999999"), 0);
    EXPECT_EQ(FaultOf([] { TextToNumber("1e5120"); }), kOverflow);
    EXPECT_EQ(FaultOf([] { TextToNumber("1e99999999999999999999"); }), kOverflow);
    // A long mantissa and a large negative exponent meet in a normal number.
    EXPECT_DOUBLE_EQ(TextToNumber("1" + std::string(4900, '0') + "e-5000"), 1e-100);
    EXPECT_DOUBLE_EQ(TextToNumber("0." + std::string(5000, '0') + "1e5001"), 1);
}

struct FormatCase {
    double x;
    std::string expected;
};

class FormatFixedTable : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatFixedTable, ShowsTwoDecimals) {
    EXPECT_EQ(FormatFixed(GetParam().x, 4, 2), GetParam().expected) << "x = " << GetParam().x;
}


const FormatCase kFormatCases[] = {
        FormatCase{15, "15.00"}, FormatCase{7.5, "7.50"}, FormatCase{0, "0.00"}, FormatCase{5, "5.00"},
        FormatCase{-15, "-15.00"}, FormatCase{0.125, "0.13"},  // halfway: away from zero
        FormatCase{-0.125, "-0.13"}, FormatCase{-0.005, "-0.01"}, FormatCase{-0.001, "-0.00"},
        // 1.005 is 1.00499999999999989...; 2.675 is 2.67499999999999982...
        FormatCase{1.005, "1.00"}, FormatCase{2.675, "2.67"},
        // 0.015 is 0.01499999999999999944...: 17 decimals round it to 0.015000...
        FormatCase{0.015, "0.02"},
        // 99.995 is 99.9950000000000045...
        FormatCase{99.995, "100.00"},
        // the largest double below 10 shows 17 decimals of nines: the carry makes a new digit
        FormatCase{std::nextafter(10.0, 0.0), "10.00"}, FormatCase{1e16, "10000000000000000.00"},
        // beyond 18 significant digits only zeros
        FormatCase{123456789012345678901.0, "123456789012345684000.00"},
        FormatCase{std::nextafter(0x1p120, 0.0), "1329227995784915730000000000000000000.00"},
        FormatCase{0x1p120, " 1.3E+0036"}, FormatCase{-0x1p121, "-2.7E+0036"}, FormatCase{1e300, " 1.0E+0300"},
        FormatCase{9.96e300, " 1.0E+0301"}, FormatCase{1.7976931348623157e308, " 1.8E+0308"}};

INSTANTIATE_TEST_SUITE_P(FixedAndScientific, FormatFixedTable, testing::ValuesIn(kFormatCases));

TEST(FormatFixed, PadsWithBlanksToTheWidth) {
    EXPECT_EQ(FormatFixed(1.5, 8, 2), "    1.50");
    EXPECT_EQ(FormatFixed(-1.5, 8, 1), "    -1.5");
    EXPECT_EQ(FormatFixed(2.5, 0, 0), "3");
}

TEST(FormatFixed, ScientificFormReadsBack) {
    EXPECT_EQ(TextToNumber(FormatFixed(0x1p120, 4, 2)), 1.3e36);
    EXPECT_EQ(TextToNumber(FormatFixed(-0x1p121, 4, 2)), -2.7e36);
    // Two digits round the largest doubles past the double range.
    EXPECT_EQ(FaultOf([] { TextToNumber(FormatFixed(1.7976931348623157e308, 4, 2)); }), kOverflow);
}

// The program runs under the user's locale. Pashto's decimal point is two
// bytes long (U+066B), which once corrupted the text of Y2.
class UnderPashtoLocale : public testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = std::filesystem::temp_directory_path() / ("rotaxis-locale-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
        const std::string build = "localedef -i ps_AF -f UTF-8 '" + (folder_ / "ps_AF.UTF-8").string() + "' 2>&1";
        built_ = std::system(build.c_str()) == 0;
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(folder_); }
    void SetUp() override {
        ASSERT_TRUE(built_) << "localedef could not build ps_AF.UTF-8: bash scripts/setup installs the locales package";
        setenv("LOCPATH", folder_.c_str(), 1);
        ASSERT_NE(std::setlocale(LC_ALL, "ps_AF.UTF-8"), nullptr);
        ASSERT_GT(std::strlen(std::localeconv()->decimal_point), 1u);
    }
    void TearDown() override {
        std::setlocale(LC_ALL, "C");
        unsetenv("LOCPATH");
    }

    static inline std::filesystem::path folder_;
    static inline bool built_ = false;
};

TEST_F(UnderPashtoLocale, NumbersReadAndShowAsInTheCLocale) {
    for (const FormatCase& c : kFormatCases) EXPECT_EQ(FormatFixed(c.x, 4, 2), c.expected) << "x = " << c.x;
    EXPECT_EQ(TextToNumber("1.5"), 1.5);
    EXPECT_EQ(TextToNumber("1e-300"), 1e-300);
}
