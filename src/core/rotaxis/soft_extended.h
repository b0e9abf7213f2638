#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <numbers>

namespace rotaxis {

// The x87 extended format in software, for processors whose long double is
// something else (arm64's and WebAssembly's are 128 bits wide): a sign, a
// 15-bit exponent and a 64-bit significand with an explicit integer bit, laid
// out as the x87 stores it. Every operation gives the bits that the x87 gives
// in its default mode (64-bit precision, round to nearest even, exceptions
// masked): the same subnormals, infinities and NaNs, the default NaN of an
// invalid operation, and the propagation of a NaN operand. Faults are not
// raised here; the checks in floating_point.h find them in the results, as
// they do in the hardware's.
class SoftExtended {
public:
    constexpr SoftExtended() = default;
    // Exact, like loading a double or an integer onto the x87 stack.
    SoftExtended(double value);  // NOLINT: converts as long double does
    template <std::integral Integer>
    SoftExtended(Integer value)  // NOLINT: converts as long double does
        : SoftExtended(std::signed_integral<Integer> ? FromInt64(static_cast<int64_t>(value))
                                                     : FromUint64(static_cast<uint64_t>(value))) {}
    // A long double has more digits than 64 bits on the processors this type
    // serves: reading one would round twice. Constants are written as doubles
    // or as quotients of them instead.
    SoftExtended(long double) = delete;

    static constexpr SoftExtended FromBits(uint16_t signExponent, uint64_t significand) {
        SoftExtended x;
        x.signExponent_ = signExponent;
        x.significand_ = significand;
        return x;
    }
    constexpr uint16_t SignExponent() const { return signExponent_; }
    constexpr uint64_t Significand() const { return significand_; }

    // Rounded to nearest even; beyond the double range it is an infinity.
    explicit operator double() const;
    // Truncated toward zero, as a cast of a long double; the value must fit.
    template <std::integral Integer>
    explicit operator Integer() const {
        const uint64_t magnitude = TruncatedMagnitude();
        return static_cast<Integer>(Negative() ? 0 - magnitude : magnitude);
    }

    friend SoftExtended operator+(SoftExtended a, SoftExtended b);
    friend SoftExtended operator-(SoftExtended a, SoftExtended b);
    friend SoftExtended operator*(SoftExtended a, SoftExtended b);
    friend SoftExtended operator/(SoftExtended a, SoftExtended b);
    friend constexpr SoftExtended operator-(SoftExtended a) {
        return FromBits(static_cast<uint16_t>(a.signExponent_ ^ 0x8000u), a.significand_);
    }
    SoftExtended& operator+=(SoftExtended b) { return *this = *this + b; }
    SoftExtended& operator-=(SoftExtended b) { return *this = *this - b; }
    SoftExtended& operator*=(SoftExtended b) { return *this = *this * b; }
    SoftExtended& operator/=(SoftExtended b) { return *this = *this / b; }

    // NaN is unordered, and -0 equals +0.
    friend std::partial_ordering operator<=>(SoftExtended a, SoftExtended b);
    friend bool operator==(SoftExtended a, SoftExtended b) { return (a <=> b) == 0; }

    constexpr bool Negative() const { return (signExponent_ & 0x8000u) != 0; }
    constexpr bool IsNan() const { return (signExponent_ & 0x7fffu) == 0x7fffu && (significand_ << 1) != 0; }
    constexpr bool IsInf() const { return (signExponent_ & 0x7fffu) == 0x7fffu && (significand_ << 1) == 0; }

private:
    static SoftExtended FromInt64(int64_t value);
    static SoftExtended FromUint64(uint64_t value);
    uint64_t TruncatedMagnitude() const;

    uint64_t significand_ = 0;
    uint16_t signExponent_ = 0;
};

// <cmath> for the software type: the results of glibc on x86-64 (fsqrt,
// frexpl, ldexpl, fabsl, lrintl), except sin, cos and the arctangents, which
// are correctly rounded (glibc's sinl and cosl, and the fpatan instruction,
// are within one unit in the last place of that).
SoftExtended Sqrt(SoftExtended x);
SoftExtended Sin(SoftExtended x);
SoftExtended Cos(SoftExtended x);
SoftExtended Atan(SoftExtended x);
SoftExtended Atan2(SoftExtended y, SoftExtended x);
SoftExtended Frexp(SoftExtended x, int* exponent);
SoftExtended Ldexp(SoftExtended x, int exponent);
constexpr SoftExtended Fabs(SoftExtended x) {
    return SoftExtended::FromBits(static_cast<uint16_t>(x.SignExponent() & 0x7fffu), x.Significand());
}
// Nearest integer, halves to even; out of range the x87's integer indefinite.
int64_t NearestInt64(SoftExtended x);
// 10^k rounded once, for 0 <= k <= 4932 (what strtold gives for "1eK").
SoftExtended SoftPowerOfTen(int k);

}  // namespace rotaxis

// pi rounded to 64 bits, as the x87's fldpi and glibc's M_PIl.
template <>
inline constexpr rotaxis::SoftExtended std::numbers::pi_v<rotaxis::SoftExtended> =
    rotaxis::SoftExtended::FromBits(0x4000, 0xc90fdaa22168c235u);
