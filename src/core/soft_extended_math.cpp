// Sine, cosine, arctangent and the powers of ten of the software Extended.
// Each is computed with 128-bit significands (about 120 correct bits) and
// rounded once, which gives the correctly rounded result except where the
// exact value lies within 2^-120 of a rounding boundary.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "rotaxis/soft_extended.h"
#include "soft_extended_rounding.h"
#include "soft_extended_tables.h"

namespace rotaxis {

using namespace soft_extended_rounding;

namespace {

// sig * 2^(exponent - 127), sig's highest bit set; sig = 0 is zero. Every
// operation truncates to 128 bits.
struct Wide {
    bool negative = false;
    int exponent = 0;
    u128 sig = 0;
};

constexpr int LeadingZeros(u128 v) {
    const auto high = static_cast<uint64_t>(v >> 64);
    return high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<uint64_t>(v));
}

constexpr Wide Normalized(bool negative, int exponent, u128 sig) {
    if (sig == 0) return {};
    const int shift = LeadingZeros(sig);
    return {negative, exponent - shift, sig << shift};
}

constexpr Wide Negated(Wide a) { return {!a.negative, a.exponent, a.sig}; }

constexpr Wide FromInteger(uint64_t n) { return Normalized(false, 127, n); }

constexpr Wide FromWords(const uint64_t (&words)[2], int exponent) {
    return Normalized(false, exponent, static_cast<u128>(words[0]) << 64 | words[1]);
}

// Finite, not zero.
Wide FromExtended(SoftExtended x) {
    const Unpacked u = Unpack(x);
    return {u.negative, u.exponent, static_cast<u128>(u.significand) << 64};
}

SoftExtended ToExtended(Wide w) { return w.sig == 0 ? SignedZero(w.negative) : Round(w.negative, w.exponent, w.sig); }

// The high half of the 256-bit product.
constexpr u128 MultiplyHigh(u128 a, u128 b) {
    const auto a0 = static_cast<uint64_t>(a), a1 = static_cast<uint64_t>(a >> 64);
    const auto b0 = static_cast<uint64_t>(b), b1 = static_cast<uint64_t>(b >> 64);
    const u128 low = static_cast<u128>(a0) * b0, cross1 = static_cast<u128>(a0) * b1,
               cross2 = static_cast<u128>(a1) * b0, high = static_cast<u128>(a1) * b1;
    const u128 middle = (low >> 64) + static_cast<uint64_t>(cross1) + static_cast<uint64_t>(cross2);
    return high + (cross1 >> 64) + (cross2 >> 64) + (middle >> 64);
}

constexpr Wide Multiply(Wide a, Wide b) {
    if (a.sig == 0 || b.sig == 0) return {};
    return Normalized(a.negative != b.negative, a.exponent + b.exponent + 1, MultiplyHigh(a.sig, b.sig));
}

constexpr bool MagnitudeBelow(Wide a, Wide b) {
    if (a.sig == 0 || b.sig == 0) return a.sig == 0 && b.sig != 0;
    return a.exponent < b.exponent || (a.exponent == b.exponent && a.sig < b.sig);
}

constexpr Wide Add(Wide a, Wide b) {
    if (MagnitudeBelow(a, b)) std::swap(a, b);
    if (b.sig == 0) return a;
    const int distance = a.exponent - b.exponent;
    const u128 smaller = distance >= 128 ? 0 : b.sig >> distance;
    if (a.negative == b.negative) return Normalized(a.negative, a.exponent + 1, (a.sig >> 1) + (smaller >> 1));
    return Normalized(a.negative, a.exponent, a.sig - smaller);
}

constexpr Wide Subtract(Wide a, Wide b) { return Add(a, Negated(b)); }

// a / b, b not zero: a reciprocal good to 62 bits from one integer
// division, one step of Newton's method to about 124, and a product.
constexpr Wide Divide(Wide a, Wide b) {
    if (a.sig == 0) return {};
    const Wide divisor = {false, 0, b.sig};  // in [1, 2)
    // 2^63 / (the divisor's highest 64 bits + 1): from below, in (1/2, 1].
    const u128 estimate = (u128{1} << 126) / ((b.sig >> 64) + 1);
    Wide reciprocal = Normalized(false, 64, estimate);
    reciprocal = Multiply(reciprocal, Subtract(Wide{false, 1, u128{1} << 127}, Multiply(divisor, reciprocal)));
    Wide quotient = Multiply(a, reciprocal);
    return {a.negative != b.negative, quotient.exponent - b.exponent, quotient.sig};
}

constexpr Wide kOne = FromInteger(1);
constexpr Wide kHalfPi = FromWords(soft_extended_tables::kHalfPi, 0);
constexpr Wide kQuarterPi = {false, kHalfPi.exponent - 1, kHalfPi.sig};
constexpr Wide kPi = {false, kHalfPi.exponent + 1, kHalfPi.sig};

// The series' coefficients, (-1)^k / divisor(k) for k = 0 .. Count - 1.
template <size_t Count, typename Divisor>
constexpr std::array<Wide, Count> AlternatingCoefficients(Divisor divisor) {
    std::array<Wide, Count> coefficients{};
    for (size_t k = 0; k < Count; ++k) {
        coefficients[k] = divisor(k, k == 0 ? kOne : coefficients[k - 1]);
        coefficients[k].negative = k % 2 == 1;
    }
    return coefficients;
}

// |r| <= pi/4: the terms end below 2^-134 of the first.
constexpr auto kSineCoefficients = AlternatingCoefficients<17>([](size_t k, Wide previous) {
    return k == 0 ? kOne : Divide({false, previous.exponent, previous.sig}, FromInteger((2 * k) * (2 * k + 1)));
});
constexpr auto kCosineCoefficients = AlternatingCoefficients<18>([](size_t k, Wide previous) {
    return k == 0 ? kOne : Divide({false, previous.exponent, previous.sig}, FromInteger((2 * k - 1) * (2 * k)));
});
// |v| <= 1/32: the terms end below 2^-135 of the first.
constexpr auto kArctangentCoefficients =
    AlternatingCoefficients<14>([](size_t k, Wide) { return Divide(kOne, FromInteger(2 * k + 1)); });

template <size_t Count>
Wide Polynomial(const std::array<Wide, Count>& coefficients, Wide z) {
    Wide sum = coefficients[Count - 1];
    for (size_t k = Count - 1; k-- > 0;) sum = Add(coefficients[k], Multiply(z, sum));
    return sum;
}

Wide SineOfReduced(Wide r) { return Multiply(r, Polynomial(kSineCoefficients, Multiply(r, r))); }

Wide CosineOfReduced(Wide r) { return Polynomial(kCosineCoefficients, Multiply(r, r)); }

// The 128 bits of a whole number in words, lowest first, from its highest one
// (in words[top]) down: their value is sig * 2^(position - 127).
struct HighBits {
    u128 sig;
    int position;
    bool lower;  // whether any bit below them is one
};

HighBits HighestBits(const uint64_t* words, int top) {
    const int lead = std::countl_zero(words[top]);
    const auto word = [&](int i) { return i >= 0 ? words[i] : uint64_t{0}; };
    const auto shifted = [&](int i) { return lead == 0 ? word(i) : word(i) << lead | word(i - 1) >> (64 - lead); };
    bool lower = (word(top - 2) << lead) != 0;
    for (int i = 0; i < top - 2; ++i) lower = lower || words[i] != 0;
    return {static_cast<u128>(shifted(top)) << 64 | shifted(top - 1), 64 * top + 63 - lead, lower};
}

// 64 bits of 2/pi from bit `first` on (the bit right of the point is bit 1).
uint64_t TwoOverPiBits(int first) {
    const int word = (first - 1) / 64, offset = (first - 1) % 64;
    const uint64_t* table = soft_extended_tables::kTwoOverPi;
    return offset == 0 ? table[word] : table[word] << offset | table[word + 1] >> (64 - offset);
}

// |x| = r + quadrant * pi/2 (mod 2 pi), |r| <= pi/4.
struct Reduced {
    Wide r;
    int quadrant;
};

// |x| * 2/pi from 320 bits of the product of x's significand with 256 bits
// of 2/pi, chosen so that the bits above them only add multiples of 4 and at
// least 254 bits lie right of the point: a value close to a multiple of pi/2
// still keeps over 128 bits after the cancellation.
Reduced Reduce(const Unpacked& u) {
    const int exponent = u.exponent - 63;  // |x| = significand * 2^exponent
    const int first = std::max(1, exponent - 1);
    uint64_t product[5];  // lowest word first
    u128 carry = 0;
    for (int j = 0; j < 4; ++j) {
        carry += static_cast<u128>(u.significand) * TwoOverPiBits(first + 64 * (3 - j));
        product[j] = static_cast<uint64_t>(carry);
        carry >>= 64;
    }
    product[4] = static_cast<uint64_t>(carry);
    const int fractionBits = first + 255 - exponent;  // 254 .. 320
    const auto bit = [&](int i) { return i < 320 ? static_cast<int>(product[i / 64] >> (i % 64) & 1) : 0; };
    int quadrant = bit(fractionBits) + 2 * bit(fractionBits + 1);
    const auto keepFraction = [&] {
        for (int i = 0; i < 5; ++i) {
            const int low = 64 * i;
            if (low >= fractionBits) {
                product[i] = 0;
            } else if (fractionBits - low < 64) {
                product[i] &= (uint64_t{1} << (fractionBits - low)) - 1;
            }
        }
    };
    keepFraction();
    // Past a half, the nearest quadrant is the next one and the fraction
    // is negative: 2^fractionBits - fraction.
    const bool negative = bit(fractionBits - 1) != 0;
    if (negative) {
        ++quadrant;
        uint64_t borrow = 0;
        for (uint64_t& word : product) {
            const uint64_t value = word;
            word = 0 - value - borrow;
            borrow = (value | borrow) != 0;
        }
        keepFraction();
    }
    int top = 4;
    while (top >= 0 && product[top] == 0) --top;
    if (top < 0) return {{}, quadrant & 3};
    const HighBits high = HighestBits(product, top);
    const Wide fraction{negative, high.position - fractionBits, high.sig};
    return {Multiply(fraction, kHalfPi), quadrant & 3};
}

Reduced ReduceToQuarter(SoftExtended x) {
    // Below pi/4 (rounded down) nothing is taken away.
    if (Fabs(x) <= SoftExtended{0.78539816339744828}) return {FromExtended(Fabs(x)), 0};
    return Reduce(Unpack(x));
}

// atan(a), a >= 0 of any size.
Wide ArctangentWide(Wide a) {
    const bool inverted = MagnitudeBelow(kOne, a);
    if (inverted) a = Divide(kOne, a);
    // atan(a) = atan(k/16) + atan(v), v = (a - k/16) / (1 + a k/16), |v| <= 1/32.
    const int scaled = a.exponent + 4;  // a * 16 = sig * 2^(scaled - 127)
    const uint64_t k = a.sig == 0 || scaled < -1 ? 0 : static_cast<uint64_t>(((a.sig >> (126 - scaled)) + 1) >> 1);
    Wide v = a;
    if (k != 0) {
        const Wide c = {false, FromInteger(k).exponent - 4, FromInteger(k).sig};
        v = Divide(Subtract(a, c), Add(kOne, Multiply(a, c)));
    }
    Wide angle = Add(FromWords(soft_extended_tables::kAtanSixteenths[k], -1),
                     Multiply(v, Polynomial(kArctangentCoefficients, Multiply(v, v))));
    if (inverted) angle = Subtract(kHalfPi, angle);
    return angle;
}

Wide WithSign(Wide w, bool negative) { return {negative, w.exponent, w.sig}; }

}  // namespace

SoftExtended Sin(SoftExtended x) {
    if (x.IsNan()) return Quiet(x);
    if (x.IsInf()) return DefaultNan();
    if (IsZero(x)) return x;
    const Reduced reduced = ReduceToQuarter(x);
    const Wide value = reduced.quadrant % 2 == 0 ? SineOfReduced(reduced.r) : CosineOfReduced(reduced.r);
    return ToExtended(WithSign(value, (value.negative != (reduced.quadrant >= 2)) != x.Negative()));
}

SoftExtended Cos(SoftExtended x) {
    if (x.IsNan()) return Quiet(x);
    if (x.IsInf()) return DefaultNan();
    if (IsZero(x)) return 1;
    const Reduced reduced = ReduceToQuarter(x);
    const Wide value = reduced.quadrant % 2 == 0 ? CosineOfReduced(reduced.r) : SineOfReduced(reduced.r);
    const bool flip = reduced.quadrant == 1 || reduced.quadrant == 2;
    return ToExtended(WithSign(value, value.negative != flip));
}

SoftExtended Atan(SoftExtended x) {
    if (x.IsNan()) return Quiet(x);
    if (IsZero(x)) return x;
    if (x.IsInf()) return ToExtended(WithSign(kHalfPi, x.Negative()));
    return ToExtended(WithSign(ArctangentWide(FromExtended(Fabs(x))), x.Negative()));
}

SoftExtended Atan2(SoftExtended y, SoftExtended x) {
    if (y.IsNan() || x.IsNan()) return PropagateNan(y, x);
    const bool negative = y.Negative();
    Wide angle;
    if (IsZero(y)) {
        if (!x.Negative()) return y;
        angle = kPi;
    } else if (IsZero(x)) {
        angle = kHalfPi;
    } else if (y.IsInf()) {
        angle = !x.IsInf() ? kHalfPi : x.Negative() ? Add(kHalfPi, kQuarterPi) : kQuarterPi;
    } else if (x.IsInf()) {
        if (!x.Negative()) return SignedZero(negative);
        angle = kPi;
    } else {
        angle = ArctangentWide(Divide(FromExtended(Fabs(y)), FromExtended(Fabs(x))));
        if (x.Negative()) angle = Subtract(kPi, angle);
    }
    return ToExtended(WithSign(angle, negative));
}

SoftExtended SoftPowerOfTen(int k) {
    // 5^k in words, lowest first: 5^4932 has 11452 bits.
    uint64_t words[180] = {1};
    int count = 1;
    for (int remaining = k; remaining > 0;) {
        const int step = std::min(remaining, 27);  // 5^27 < 2^64
        uint64_t factor = 1;
        for (int i = 0; i < step; ++i) factor *= 5;
        u128 carry = 0;
        for (int i = 0; i < count; ++i) {
            carry += static_cast<u128>(words[i]) * factor;
            words[i] = static_cast<uint64_t>(carry);
            carry >>= 64;
        }
        if (carry != 0) words[count++] = static_cast<uint64_t>(carry);
        remaining -= step;
    }
    // Any lower one bit is kept as a sticky bit.
    const HighBits high = HighestBits(words, count - 1);
    return Round(false, high.position + k, high.sig | high.lower);
}

}  // namespace rotaxis
