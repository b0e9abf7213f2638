#include "rotaxis/soft_extended.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <utility>

#include "soft_extended_rounding.h"

namespace rotaxis {

using namespace soft_extended_rounding;

namespace {

// Both finite and not zero.
SoftExtended AddMagnitudes(SoftExtended a, SoftExtended b, bool subtract) {
    Unpacked x = Unpack(a), y = Unpack(b);
    if (subtract) y.negative = !y.negative;
    // |x| >= |y|.
    if (y.exponent > x.exponent || (y.exponent == x.exponent && y.significand > x.significand)) std::swap(x, y);
    // The integer bit at 126 leaves room for the carry of a sum; 62 bits
    // below the significand and the sticky bit round exactly.
    const u128 big = static_cast<u128>(x.significand) << 63;
    const u128 small = ShiftRightSticky(static_cast<u128>(y.significand) << 63, x.exponent - y.exponent);
    if (x.negative == y.negative) return Round(x.negative, x.exponent + 1, big + small);
    const u128 difference = big - small;
    if (difference == 0) return SignedZero(false);
    return Round(x.negative, x.exponent + 1, difference);
}

SoftExtended Sum(SoftExtended a, SoftExtended b, bool subtract) {
    if (a.IsNan() || b.IsNan()) return PropagateNan(a, b);
    const bool bNegative = b.Negative() != subtract;
    if (a.IsInf()) return b.IsInf() && a.Negative() != bNegative ? DefaultNan() : a;
    if (b.IsInf()) return Infinity(bNegative);
    if (IsZero(b)) return IsZero(a) ? SignedZero(a.Negative() && bNegative) : a;
    if (IsZero(a)) return subtract ? -b : b;
    return AddMagnitudes(a, b, subtract);
}

// The integer square root of n in [2^126, 2^128), rounded down.
uint64_t IntegerSquareRoot(u128 n) {
    // The root of the highest 64 bits, as a double, is within 2^12 of the
    // answer; one step of Newton's method brings it within one, and the
    // comparisons settle it.
    const double estimate = std::sqrt(static_cast<double>(static_cast<uint64_t>(n >> 64))) * 0x1p32;
    u128 root = estimate >= 0x1p64 ? UINT64_MAX : static_cast<uint64_t>(estimate);
    root = (root + n / root) / 2;
    if (root > UINT64_MAX) root = UINT64_MAX;
    while (root * root > n) --root;
    while (root < UINT64_MAX && (root + 1) * (root + 1) <= n) ++root;
    return static_cast<uint64_t>(root);
}

}  // namespace

SoftExtended::SoftExtended(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const uint16_t sign = static_cast<uint16_t>((bits >> 48) & 0x8000u);
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
    if (biased == 0x7ff) {
        // A signalling NaN is quieted on loading.
        *this = FromBits(sign | 0x7fffu, kIntegerBit | (fraction == 0 ? 0 : kQuietBit | fraction << 11));
    } else if (biased == 0) {
        if (fraction == 0) {
            *this = FromBits(sign, 0);
        } else {
            const int shift = std::countl_zero(fraction);
            *this = FromBits(static_cast<uint16_t>(sign | (kBias - 1022 - (shift - 11))), fraction << shift);
        }
    } else {
        *this = FromBits(static_cast<uint16_t>(sign | (biased - 1023 + kBias)), kIntegerBit | fraction << 11);
    }
}

SoftExtended SoftExtended::FromUint64(uint64_t value) {
    if (value == 0) return {};
    const int shift = std::countl_zero(value);
    return FromBits(static_cast<uint16_t>(kBias + 63 - shift), value << shift);
}

SoftExtended SoftExtended::FromInt64(int64_t value) {
    const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    const SoftExtended x = FromUint64(magnitude);
    return value < 0 ? -x : x;
}

SoftExtended::operator double() const {
    uint64_t bits;
    const uint64_t sign = Negative() ? uint64_t{1} << 63 : 0;
    if (IsNan()) {
        bits = sign | 0x7ff8000000000000u | ((significand_ >> 11) & ((uint64_t{1} << 52) - 1));
    } else if (IsInf()) {
        bits = sign | 0x7ff0000000000000u;
    } else if (IsZero(*this)) {
        bits = sign;
    } else {
        const Unpacked x = Unpack(*this);
        if (x.exponent > 1023) {
            bits = 0x7ff0000000000000u;
        } else if (x.exponent >= -1022) {
            // The integer bit lands on the exponent's lowest bit, so that a
            // carry out of the significand raises the exponent.
            const uint64_t rounded = static_cast<uint64_t>(RoundRightShift(x.significand, 11));
            bits = (static_cast<uint64_t>(x.exponent + 1022) << 52) + rounded;  // at most the infinity
        } else {
            // A subnormal, or zero: a carry into bit 52 makes the smallest normal.
            bits = static_cast<uint64_t>(RoundRightShift(x.significand, 11 + (-1022 - x.exponent)));
        }
        bits |= sign;
    }
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

uint64_t SoftExtended::TruncatedMagnitude() const {
    const int exponent = (signExponent_ & 0x7fff) - kBias;
    if (exponent < 0) return 0;
    return exponent >= 63 ? significand_ << (exponent - 63) : significand_ >> (63 - exponent);
}

SoftExtended operator+(SoftExtended a, SoftExtended b) { return Sum(a, b, false); }

SoftExtended operator-(SoftExtended a, SoftExtended b) { return Sum(a, b, true); }

SoftExtended operator*(SoftExtended a, SoftExtended b) {
    if (a.IsNan() || b.IsNan()) return PropagateNan(a, b);
    const bool negative = a.Negative() != b.Negative();
    if (a.IsInf() || b.IsInf()) return IsZero(a) || IsZero(b) ? DefaultNan() : Infinity(negative);
    if (IsZero(a) || IsZero(b)) return SignedZero(negative);
    const Unpacked x = Unpack(a), y = Unpack(b);
    const u128 product = static_cast<u128>(x.significand) * y.significand;  // integer bit at 126 or 127
    return Round(negative, x.exponent + y.exponent + 1, product);
}

SoftExtended operator/(SoftExtended a, SoftExtended b) {
    if (a.IsNan() || b.IsNan()) return PropagateNan(a, b);
    const bool negative = a.Negative() != b.Negative();
    if (a.IsInf()) return b.IsInf() ? DefaultNan() : Infinity(negative);
    if (b.IsInf()) return SignedZero(negative);
    if (IsZero(b)) return IsZero(a) ? DefaultNan() : Infinity(negative);
    if (IsZero(a)) return SignedZero(negative);
    const Unpacked x = Unpack(a), y = Unpack(b);
    const u128 dividend = static_cast<u128>(x.significand) << 64;
    const u128 quotient = dividend / y.significand;  // in (2^63, 2^65)
    const uint64_t remainder = static_cast<uint64_t>(dividend % y.significand);
    if (quotient >> 64 != 0) return Round(negative, x.exponent - y.exponent, quotient << 63 | (remainder != 0));
    // 64 bits of quotient: the remainder tells how the rest compares with a half.
    return Round(negative, x.exponent - y.exponent - 1,
                 quotient << 64 | RestBits(remainder, y.significand - remainder));
}

std::partial_ordering operator<=>(SoftExtended a, SoftExtended b) {
    if (a.IsNan() || b.IsNan()) return std::partial_ordering::unordered;
    if (IsZero(a) && IsZero(b)) return std::partial_ordering::equivalent;
    if (a.Negative() != b.Negative())
        return a.Negative() ? std::partial_ordering::less : std::partial_ordering::greater;
    // The magnitude's bits order as the magnitudes, subnormals included.
    const auto magnitude = [](SoftExtended x) {
        return static_cast<u128>(x.SignExponent() & 0x7fffu) << 64 | x.Significand();
    };
    return a.Negative() ? magnitude(b) <=> magnitude(a) : magnitude(a) <=> magnitude(b);
}

SoftExtended Sqrt(SoftExtended x) {
    if (x.IsNan()) return Quiet(x);
    if (IsZero(x)) return x;
    if (x.Negative()) return DefaultNan();
    if (x.IsInf()) return x;
    const Unpacked u = Unpack(x);
    // value = n * 2^(exponent - odd - 126): an even power of two, n in [2^126, 2^128).
    const int odd = u.exponent & 1;
    const u128 n = static_cast<u128>(u.significand) << (63 + odd);
    const uint64_t root = IntegerSquareRoot(n);
    // n - root^2 <= root: below the half, as (root + 1/2)^2 = root^2 + root + 1/4.
    const u128 rest = n - static_cast<u128>(root) * root;
    const uint64_t restBits = rest == 0 ? 0 : rest <= root ? 1 : kIntegerBit | 1;
    return Round(false, (u.exponent - odd) / 2, static_cast<u128>(root) << 64 | restBits);
}

SoftExtended Frexp(SoftExtended x, int* exponent) {
    *exponent = 0;
    if (x.IsNan()) return Quiet(x);
    if (x.IsInf() || IsZero(x)) return x;
    const Unpacked u = Unpack(x);
    *exponent = u.exponent + 1;
    return SoftExtended::FromBits(static_cast<uint16_t>((u.negative ? 0x8000u : 0) | (kBias - 1)), u.significand);
}

SoftExtended Ldexp(SoftExtended x, int exponent) {
    if (x.IsNan()) return Quiet(x);
    if (x.IsInf() || IsZero(x)) return x;
    const Unpacked u = Unpack(x);
    // Far beyond both ends of the range, a larger shift changes nothing.
    constexpr int kFar = 1 << 20;
    const int scaled = u.exponent + std::max(-kFar, std::min(exponent, kFar));
    return Round(u.negative, scaled, static_cast<u128>(u.significand) << 64);
}

int64_t NearestInt64(SoftExtended x) {
    constexpr int64_t kIndefinite = INT64_MIN;
    if (x.IsNan() || x.IsInf()) return kIndefinite;
    if (IsZero(x)) return 0;
    const Unpacked u = Unpack(x);
    if (u.exponent > 63) return kIndefinite;
    const u128 magnitude = u.exponent < -2 ? 0 : RoundRightShift(u.significand, 63 - u.exponent);
    if (magnitude > (u.negative ? u128{1} << 63 : (u128{1} << 63) - 1)) return kIndefinite;
    return u.negative ? static_cast<int64_t>(0 - static_cast<uint64_t>(magnitude)) : static_cast<int64_t>(magnitude);
}

}  // namespace rotaxis
