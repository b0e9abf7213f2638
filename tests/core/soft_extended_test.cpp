// The software Extended against the x87, which is the oracle wherever the
// tests run on x86: the arithmetic and the conversions bit for bit on ten
// million operands each; sine, cosine and the arctangents, which are
// correctly rounded, equal to glibc's (and the fpatan instruction's) results
// wherever those are correctly rounded too, and elsewhere one unit in the
// last place from them and closer to the true value.

#include "rotaxis/soft_extended.h"

#include <gtest/gtest.h>
#include <quadmath.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace rotaxis;

namespace {

// Under the sanitizers (an unoptimised build, ten times slower) a hundredth
// of the operands still covers every path.
#if defined(__SANITIZE_ADDRESS__)
constexpr int64_t kOperands = 100'000;
constexpr int64_t kFunctionArguments = 10'000;
#else
constexpr int64_t kOperands = 10'000'000;
constexpr int64_t kFunctionArguments = 1'000'000;
#endif

constexpr uint64_t kTop = uint64_t{1} << 63;

SoftExtended Soft(long double x) {
    uint64_t significand;
    uint16_t signExponent;
    std::memcpy(&significand, &x, 8);
    std::memcpy(&signExponent, reinterpret_cast<const char*>(&x) + 8, 2);
    return SoftExtended::FromBits(signExponent, significand);
}

long double Hard(uint16_t signExponent, uint64_t significand) {
    long double x = 0;
    std::memcpy(&x, &significand, 8);
    std::memcpy(reinterpret_cast<char*>(&x) + 8, &signExponent, 2);
    return x;
}

std::string Bits(SoftExtended x) {
    char text[32];
    std::snprintf(text, sizeof text, "%04x:%016llx", x.SignExponent(),
                  static_cast<unsigned long long>(x.Significand()));
    return text;
}

bool Same(SoftExtended soft, long double hard) {
    const SoftExtended h = Soft(hard);
    return soft.SignExponent() == h.SignExponent() && soft.Significand() == h.Significand();
}

// splitmix64: fast, and the same sequence everywhere.
class Random {
public:
    explicit Random(uint64_t start) : state_(start) {}
    uint64_t Next() {
        uint64_t z = (state_ += 0x9e3779b97f4a7c15u);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
        return z ^ (z >> 31);
    }
    double Uniform() { return static_cast<double>(Next() >> 11) * 0x1p-53; }

private:
    uint64_t state_;
};

// Magnitudes at the edges of the format: zeros, subnormals, the normal
// range's ends, ones, infinities, quiet and signalling NaNs and the default
// NaN; each taken with either sign.
constexpr std::pair<uint16_t, uint64_t> kEdges[] = {
    {0, 0},
    {0, 1},
    {0, 0x7fffffffffffffff},
    {0, 0x4000000000000000},
    {1, kTop},
    {1, ~0ull},
    {0x7ffe, ~0ull},
    {0x7ffe, kTop},
    {0x3fff, kTop},
    {0x3fff, kTop + 1},
    {0x3ffe, ~0ull},
    {0x7fff, kTop},
    {0x7fff, 0xc000000000000000},
    {0x7fff, 0xc000000000000123},
    {0x7fff, 0x8000000000000001},
    {0x7fff, 0x8000000000000123},
    {0x403e, kTop},
    {0x403d, ~0ull},
    {0x401e, kTop},
};

// A valid x87 encoding: random bits in every field, the integer bit as the
// exponent demands. Each eighth of the operands is an edge, one has an
// exponent anywhere, one at the top and one at the bottom of the range,
// where results overflow or become subnormal; the others lie within 2^64 of
// `near` (so that sums cancel and round) or of 1 (a product or quotient of
// two of them stays in range: the x87 takes a hundred times longer for
// results out of range). Half of them have few significant bits, so that
// sums, products and quotients fall exactly on or halfway between two values.
SoftExtended Operand(Random& random, SoftExtended near) {
    const uint64_t choice = random.Next();
    uint64_t significand = random.Next();
    const uint16_t sign = choice >> 48 & 0x8000;
    const int offset = static_cast<int>(choice >> 8 & 127) - 64;
    int exponent;
    switch (choice & 15) {
        case 0: {
            const auto& [edge, edgeSignificand] = kEdges[(choice >> 8) % std::size(kEdges)];
            return SoftExtended::FromBits(edge | sign, edgeSignificand);
        }
        case 1:
            exponent = choice >> 16 & 0x7fff;
            break;
        case 2:
            exponent = 0x7ffe - (offset + 64);
            break;
        case 3:
            exponent = std::max(0, offset);
            break;
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
        case 9:
            exponent = std::clamp((near.SignExponent() & 0x7fff) + offset, 0, 0x7ffe);
            break;
        default:
            exponent = 0x3fff + offset;
            break;
    }
    if ((choice & 16) != 0) significand &= ~0ull << (choice >> 32 & 63);
    return SoftExtended::FromBits(static_cast<uint16_t>(sign | exponent),
                                  exponent == 0 ? significand & ~kTop : significand | kTop);
}

// Around the double range's ends, where rounding to double overflows or
// becomes subnormal, and the 64-bit integers' range.
SoftExtended NearDoubleRange(Random& random, SoftExtended) {
    const uint64_t choice = random.Next();
    const int exponents[] = {1023, 1024, -1022, -1030, -1074, -1075, -1076, 0, 62, 63, 64};
    const int exponent = exponents[choice % std::size(exponents)] + static_cast<int>((choice >> 8) % 5) - 2;
    uint64_t significand = random.Next() | kTop;
    if ((choice >> 16) % 2 == 0) significand &= ~0ull << (8 + (choice >> 20) % 8);  // halfway cases
    return SoftExtended::FromBits(static_cast<uint16_t>((choice >> 32 & 0x8000) | (16383 + exponent)), significand);
}

// Magnitudes below 2^63, for the conversions to 64-bit integers.
SoftExtended InInt64Range(Random& random, SoftExtended) {
    const uint64_t choice = random.Next();
    const int exponent = static_cast<int>(choice % 66) - 3;  // 2^-3 .. 2^62
    uint64_t significand = random.Next() | kTop;
    if ((choice >> 8) % 2 == 0) significand &= ~0ull << (60 - std::min(exponent, 60));  // halves
    return SoftExtended::FromBits(static_cast<uint16_t>((choice >> 32 & 0x8000) | (16383 + exponent)), significand);
}

SoftExtended PositiveInInt64Range(Random& random, SoftExtended near) { return Fabs(InInt64Range(random, near)); }

struct Operation {
    const char* name;
    // The operands; the second from the first.
    SoftExtended (*operand)(Random&, SoftExtended);
    SoftExtended (*soft)(SoftExtended, SoftExtended);
    long double (*hard)(long double, long double);
    int64_t count;
};

class Operations : public testing::TestWithParam<Operation> {};

// The operands of one share of the operation's count, compared; the
// failures found, at most ten, in words.
std::vector<std::string> CompareShare(const Operation& operation, uint64_t stream, int64_t count) {
    Random random(stream);
    // In batches: the x87 reads its operands, and the comparison its
    // results, long after they were written, so that moving them between the
    // integer and the x87 registers does not stall at every step.
    constexpr int kBatch = 1024;
    std::vector<SoftExtended> a(kBatch), b(kBatch);
    std::vector<long double> hardA(kBatch), hardB(kBatch), hard(kBatch);
    std::vector<std::string> failures;
    for (int64_t done = 0; done < count && failures.size() < 10; done += kBatch) {
        for (int i = 0; i < kBatch; ++i) {
            a[i] = operation.operand(random, SoftExtended{1});
            b[i] = operation.operand(random, a[i]);
            hardA[i] = Hard(a[i].SignExponent(), a[i].Significand());
            hardB[i] = Hard(b[i].SignExponent(), b[i].Significand());
        }
        for (int i = 0; i < kBatch; ++i) hard[i] = operation.hard(hardA[i], hardB[i]);
        for (int i = 0; i < kBatch; ++i) {
            const SoftExtended soft = operation.soft(a[i], b[i]);
            if (Same(soft, hard[i])) continue;
            failures.push_back(std::string(operation.name) + "(" + Bits(a[i]) + ", " + Bits(b[i]) + "): " +
                               Bits(soft) + ", the x87 " + Bits(Soft(hard[i])));
        }
    }
    return failures;
}

// Shared among the processors, each with operands of its own: the whole
// suite waits for this test's ten million operands per operation otherwise.
TEST_P(Operations, GiveTheX87sBits) {
    const Operation& operation = GetParam();
    const int shares = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    std::vector<std::vector<std::string>> failures(static_cast<size_t>(shares));
    std::vector<std::thread> workers;
    const uint64_t firstStream = std::hash<std::string>{}(operation.name);
    for (int share = 0; share < shares; ++share) {
        workers.emplace_back([&, share] {
            failures[static_cast<size_t>(share)] =
                CompareShare(operation, firstStream + static_cast<uint64_t>(share), (operation.count + shares - 1) / shares);
        });
    }
    for (std::thread& worker : workers) worker.join();
    for (const std::vector<std::string>& found : failures)
        for (const std::string& failure : found) ADD_FAILURE() << failure;
}

// The operations that the program's numbers go through, on ten million
// operands each; the others on a million.
INSTANTIATE_TEST_SUITE_P(
    X87, Operations,
    testing::Values(
        Operation{"plus", Operand, [](SoftExtended a, SoftExtended b) { return a + b; },
                  [](long double a, long double b) { return a + b; }, kOperands},
        Operation{"minus", Operand, [](SoftExtended a, SoftExtended b) { return a - b; },
                  [](long double a, long double b) { return a - b; }, kOperands},
        Operation{"times", Operand, [](SoftExtended a, SoftExtended b) { return a * b; },
                  [](long double a, long double b) { return a * b; }, kOperands},
        Operation{"over", Operand, [](SoftExtended a, SoftExtended b) { return a / b; },
                  [](long double a, long double b) { return a / b; }, kOperands},
        Operation{"sqrt", Operand, [](SoftExtended a, SoftExtended) { return Sqrt(a); },
                  [](long double a, long double) {
                      // The instruction itself: the library's sqrtl sets errno for a
                      // negative radicand, at a hundred times the cost.
                      asm("fsqrt" : "+t"(a));
                      return a;
                  },
                  kOperands},
        Operation{
            "to-double", Operand, [](SoftExtended a, SoftExtended) { return SoftExtended{static_cast<double>(a)}; },
            [](long double a, long double) { return static_cast<long double>(static_cast<double>(a)); }, kOperands},
        Operation{"to-double-at-its-ends", NearDoubleRange,
                  [](SoftExtended a, SoftExtended) { return SoftExtended{static_cast<double>(a)}; },
                  [](long double a, long double) { return static_cast<long double>(static_cast<double>(a)); },
                  kOperands / 10},
        Operation{"to-int64", InInt64Range,
                  [](SoftExtended a, SoftExtended) { return SoftExtended{static_cast<int64_t>(a)}; },
                  [](long double a, long double) { return static_cast<long double>(static_cast<int64_t>(a)); },
                  kOperands},
        Operation{"to-uint64", PositiveInInt64Range,
                  [](SoftExtended a, SoftExtended) { return SoftExtended{static_cast<uint64_t>(a)}; },
                  [](long double a, long double) { return static_cast<long double>(static_cast<uint64_t>(a)); },
                  kOperands / 10},
        Operation{"lrint", InInt64Range, [](SoftExtended a, SoftExtended) { return SoftExtended{NearestInt64(a)}; },
                  [](long double a, long double) { return static_cast<long double>(std::lrint(a)); }, kOperands},
        Operation{"lrint-out-of-range", Operand,
                  [](SoftExtended a, SoftExtended) { return SoftExtended{NearestInt64(a)}; },
                  [](long double a, long double) { return static_cast<long double>(std::lrint(a)); }, kOperands / 10},
        // The comparisons, as 1 for true and 0 for false.
        Operation{"less", Operand, [](SoftExtended a, SoftExtended b) { return SoftExtended{a < b}; },
                  [](long double a, long double b) { return static_cast<long double>(a < b); }, kOperands / 10},
        Operation{"at-most", Operand, [](SoftExtended a, SoftExtended b) { return SoftExtended{a <= b}; },
                  [](long double a, long double b) { return static_cast<long double>(a <= b); }, kOperands / 10},
        Operation{"equal", Operand, [](SoftExtended a, SoftExtended b) { return SoftExtended{a == b}; },
                  [](long double a, long double b) { return static_cast<long double>(a == b); }, kOperands / 10},
        Operation{"negate", Operand, [](SoftExtended a, SoftExtended) { return -a; },
                  [](long double a, long double) { return -a; }, kOperands / 10},
        Operation{"fabs", Operand, [](SoftExtended a, SoftExtended) { return Fabs(a); },
                  [](long double a, long double) { return std::fabs(a); }, kOperands / 10},
        Operation{"frexp", Operand,
                  [](SoftExtended a, SoftExtended) {
                      int exponent;
                      const SoftExtended m = Frexp(a, &exponent);
                      return m + exponent;
                  },
                  [](long double a, long double) {
                      int exponent;
                      const long double m = std::frexp(a, &exponent);
                      return m + exponent;
                  },
                  kOperands / 10},
        Operation{
            "ldexp", Operand,
            [](SoftExtended a, SoftExtended b) { return Ldexp(a, static_cast<int>(b.Significand() % 40000) - 20000); },
            [](long double a, long double b) {
                return std::ldexp(a, static_cast<int>(Soft(b).Significand() % 40000) - 20000);
            },
            kOperands / 10}),
    [](const testing::TestParamInfo<Operation>& info) {
        std::string name = info.param.name;
        std::erase(name, '-');
        return name;
    });

TEST(SoftExtended, DoublesConvertExactly) {
    Random random(53);
    for (int64_t i = 0; i < kOperands; ++i) {
        const uint64_t choice = random.Next();
        double value;
        if (choice % 8 == 0) {
            const double edges[] = {0.0, -0.0, DBL_MIN, DBL_TRUE_MIN, DBL_MAX, -DBL_MAX, INFINITY, -INFINITY, NAN, 1.0};
            value = edges[(choice >> 8) % std::size(edges)];
        } else {
            const uint64_t bits = random.Next();
            std::memcpy(&value, &bits, sizeof value);
        }
        ASSERT_TRUE(Same(SoftExtended{value}, static_cast<long double>(value))) << value;
    }
}

TEST(SoftExtended, IntegersConvertExactly) {
    Random random(64);
    for (int64_t i = 0; i < kOperands; ++i) {
        const uint64_t bits = random.Next();
        const uint64_t unsignedValue = bits >> (bits % 64);
        const int64_t signedValue = static_cast<int64_t>(bits % 2 == 0 ? unsignedValue : 0 - unsignedValue);
        ASSERT_TRUE(Same(SoftExtended{unsignedValue}, static_cast<long double>(unsignedValue))) << unsignedValue;
        ASSERT_TRUE(Same(SoftExtended{signedValue}, static_cast<long double>(signedValue))) << signedValue;
        ASSERT_TRUE(Same(SoftExtended{static_cast<int32_t>(signedValue)},
                         static_cast<long double>(static_cast<int32_t>(signedValue))));
    }
}

TEST(SoftExtended, PowersOfTenAreWhatStrtoldReads) {
    for (int k = 0; k <= 4932; ++k) {
        const std::string text = "1e" + std::to_string(k);
        const long double hard = std::strtold(text.c_str(), nullptr);
        EXPECT_TRUE(Same(SoftPowerOfTen(k), hard)) << text << ": " << Bits(SoftPowerOfTen(k));
    }
}

TEST(SoftExtended, PiIsTheX87s) {
    EXPECT_TRUE(Same(std::numbers::pi_v<SoftExtended>, std::numbers::pi_v<long double>));
}

// How many units in the last place a and b lie apart: 2 stands for two or more.
int UlpsApart(SoftExtended a, SoftExtended b) {
    if (a.SignExponent() == b.SignExponent() && a.Significand() == b.Significand()) return 0;
    if (a.Negative() != b.Negative()) return 2;
    // Counted from the lower exponent, the binades follow one another.
    const int low = std::min(a.SignExponent() & 0x7fff, b.SignExponent() & 0x7fff);
    const auto steps = [low](SoftExtended x) -> uint64_t {
        const int exponent = x.SignExponent() & 0x7fff;
        if (exponent - low > 1) return ~0ull;
        if (exponent == 0) return x.Significand();  // subnormal
        return (x.Significand() & ~kTop) + static_cast<uint64_t>(exponent - std::max(low, 1) + (low == 0)) * kTop;
    };
    const uint64_t x = steps(a), y = steps(b);
    return x == ~0ull || y == ~0ull ? 2 : static_cast<int>(std::min<uint64_t>(x > y ? x - y : y - x, 2));
}

struct FunctionCase {
    const char* name;
    long double (*argument)(Random&);
    // Of two arguments; the arctangent of two coordinates takes both.
    SoftExtended (*soft)(SoftExtended, SoftExtended);
    long double (*hard)(long double, long double);
    // The same function with a 113-bit significand (libquadmath's, which
    // comes with GCC): within about one of its units of the true value, so
    // that rounded to 64 bits it is the correctly rounded result, save where
    // the true value lies within 2^-112 of a rounding boundary.
    __float128 (*reference)(__float128, __float128);
    // The share of arguments that must give glibc's very bits over all: glibc
    // is not correctly rounded on a few per cent of them, and there the
    // software type, which is, cannot agree with it.
    double sameAtLeast;
    int64_t count;
};

// How many of the arguments give glibc's very bits, and how many of the
// others glibc rounds correctly. Where the two agree, both are taken to be
// correctly rounded: the software type is, save within 2^-120 of a rounding
// boundary.
struct Agreement {
    int64_t same = 0;
    int64_t differentWhereGlibcRounded = 0;
    int64_t largestApart = 0;
};

class Functions : public testing::TestWithParam<FunctionCase> {};

// Equal to glibc wherever glibc is correctly rounded; elsewhere one unit in
// the last place away, and closer to the true value than glibc.
TEST_P(Functions, AgreeWithGlibcWhereverItIsCorrectlyRounded) {
    const FunctionCase& function = GetParam();
    Random random(std::hash<std::string>{}(function.name));
    Agreement agreement;
    for (int64_t i = 0; i < function.count; ++i) {
        const long double x = function.argument(random), y = function.argument(random);
        const SoftExtended soft = function.soft(Soft(x), Soft(y));
        const long double hard = function.hard(x, y);
        if (Same(soft, hard)) {
            ++agreement.same;
            continue;
        }
        const int64_t apart = UlpsApart(soft, Soft(hard));
        agreement.largestApart = std::max(agreement.largestApart, apart);
        ASSERT_LE(apart, 1) << function.name << "(" << Bits(Soft(x)) << ", " << Bits(Soft(y)) << "): " << Bits(soft)
                            << ", glibc " << Bits(Soft(hard));
        const __float128 exact = function.reference(x, y);
        agreement.differentWhereGlibcRounded += Same(Soft(static_cast<long double>(exact)), hard);
        const auto error = [exact](long double value) {
            const __float128 difference = static_cast<__float128>(value) - exact;
            return difference < 0 ? -difference : difference;
        };
        ASSERT_LE(error(Hard(soft.SignExponent(), soft.Significand())), error(hard))
            << function.name << "(" << Bits(Soft(x)) << ", " << Bits(Soft(y)) << "): " << Bits(soft)
            << " lies further from the true value than glibc's " << Bits(Soft(hard));
    }
    const int64_t glibcRounded = agreement.same + agreement.differentWhereGlibcRounded;
    const auto percent = [](int64_t part, int64_t whole) { return 100.0 * static_cast<double>(part) / whole; };
    std::printf("%s: the same as glibc on %.4f %% of %lld arguments, and on %.4f %% of the %.4f %% where glibc is "
                "correctly rounded; at most %lld ulp apart\n",
                function.name, percent(agreement.same, function.count), static_cast<long long>(function.count),
                percent(agreement.same, glibcRounded), percent(glibcRounded, function.count),
                static_cast<long long>(agreement.largestApart));
    EXPECT_GE(percent(agreement.same, glibcRounded), 99.99);
    EXPECT_GE(percent(agreement.same, function.count), 100 * function.sameAtLeast);
}

// Angles as the program makes them: degrees turned into radians in extended
// precision, or the steps of a turn.
long double Radians(Random& random) {
    const double degrees = (random.Uniform() - 0.5) * 2880;
    return (std::numbers::pi_v<long double> * degrees) * (1.0L / 180);
}

// Any finite value, of any size.
long double AnyValue(Random& random) {
    const SoftExtended x = Operand(random, SoftExtended{1});
    return Hard(x.SignExponent(), x.Significand());
}

long double AnyFinite(Random& random) {
    long double x;
    do x = AnyValue(random);
    while (!std::isfinite(x));
    return x;
}

// A difference of two coordinates.
long double Coordinate(Random& random) {
    return std::ldexp(random.Uniform() - 0.5, static_cast<int>(random.Next() % 40) - 20);
}

// A ratio of two such differences.
long double Ratio(Random& random) { return Coordinate(random) / Coordinate(random); }

INSTANTIATE_TEST_SUITE_P(
    Glibc, Functions,
    testing::Values(
        FunctionCase{"sin", Radians, [](SoftExtended x, SoftExtended) { return Sin(x); },
                     [](long double x, long double) { return std::sin(x); },
                     [](__float128 x, __float128) { return sinq(x); }, 0.97, kFunctionArguments},
        FunctionCase{"cos", Radians, [](SoftExtended x, SoftExtended) { return Cos(x); },
                     [](long double x, long double) { return std::cos(x); },
                     [](__float128 x, __float128) { return cosq(x); }, 0.97, kFunctionArguments},
        FunctionCase{"sin-anywhere", AnyFinite, [](SoftExtended x, SoftExtended) { return Sin(x); },
                     [](long double x, long double) { return std::sin(x); },
                     [](__float128 x, __float128) { return sinq(x); }, 0.97, kFunctionArguments / 10},
        FunctionCase{"cos-anywhere", AnyFinite, [](SoftExtended x, SoftExtended) { return Cos(x); },
                     [](long double x, long double) { return std::cos(x); },
                     [](__float128 x, __float128) { return cosq(x); }, 0.97, kFunctionArguments / 10},
        FunctionCase{"atan", Ratio, [](SoftExtended x, SoftExtended) { return Atan(x); },
                     [](long double x, long double) { return std::atan(x); },
                     [](__float128 x, __float128) { return atanq(x); }, 0.95, kFunctionArguments},
        FunctionCase{"atan-anywhere", AnyValue, [](SoftExtended x, SoftExtended) { return Atan(x); },
                     [](long double x, long double) { return std::atan(x); },
                     [](__float128 x, __float128) { return atanq(x); }, 0.95, kFunctionArguments / 10},
        FunctionCase{"atan2", Coordinate, [](SoftExtended y, SoftExtended x) { return Atan2(y, x); },
                     [](long double y, long double x) { return std::atan2(y, x); },
                     [](__float128 y, __float128 x) { return atan2q(y, x); }, 0.95, kFunctionArguments},
        FunctionCase{"atan2-anywhere", AnyValue, [](SoftExtended y, SoftExtended x) { return Atan2(y, x); },
                     [](long double y, long double x) { return std::atan2(y, x); },
                     [](__float128 y, __float128 x) { return atan2q(y, x); }, 0.95, kFunctionArguments / 10}),
    [](const testing::TestParamInfo<FunctionCase>& info) {
        std::string name = info.param.name;
        std::erase(name, '-');
        return name;
    });

}  // namespace
