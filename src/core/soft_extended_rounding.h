#pragma once

// The pieces of the software Extended that its arithmetic and its functions
// share: taking a value apart, and rounding a wide result into the format.

#include <algorithm>
#include <bit>
#include <cstdint>

#include "rotaxis/soft_extended.h"

namespace rotaxis::soft_extended_rounding {

__extension__ typedef unsigned __int128 u128;  // GCC and clang have it on every target we build for

constexpr int kBias = 16383;
constexpr uint64_t kIntegerBit = uint64_t{1} << 63;
constexpr uint64_t kQuietBit = uint64_t{1} << 62;

inline SoftExtended DefaultNan() { return SoftExtended::FromBits(0xffffu, 0xc000000000000000u); }

inline SoftExtended Quiet(SoftExtended nan) {
    return SoftExtended::FromBits(nan.SignExponent(), nan.Significand() | kQuietBit);
}

// The NaN that an operation with NaN operands gives, as the x87 chooses it:
// a quiet one before a signalling one, else the larger significand, and of
// two that differ only in sign, the positive one; quieted in every case.
inline SoftExtended PropagateNan(SoftExtended a, SoftExtended b) {
    if (!a.IsNan()) return Quiet(b);
    if (!b.IsNan()) return Quiet(a);
    const bool aQuiet = (a.Significand() & kQuietBit) != 0, bQuiet = (b.Significand() & kQuietBit) != 0;
    if (aQuiet != bQuiet) return Quiet(aQuiet ? a : b);
    if (a.Significand() != b.Significand()) return Quiet(a.Significand() > b.Significand() ? a : b);
    return Quiet(a.Negative() ? b : a);
}

inline bool IsZero(SoftExtended x) { return (x.SignExponent() & 0x7fffu) == 0 && x.Significand() == 0; }

inline SoftExtended SignedZero(bool negative) { return SoftExtended::FromBits(negative ? 0x8000u : 0, 0); }

inline SoftExtended Infinity(bool negative) {
    return SoftExtended::FromBits(negative ? 0xffffu : 0x7fffu, kIntegerBit);
}

// A finite value other than zero: significand * 2^(exponent - 63), the
// significand's highest bit set (subnormals normalised).
struct Unpacked {
    bool negative;
    int exponent;
    uint64_t significand;
};

inline Unpacked Unpack(SoftExtended x) {
    const int biased = x.SignExponent() & 0x7fff;
    if (biased != 0) return {x.Negative(), biased - kBias, x.Significand()};
    const int shift = std::countl_zero(x.Significand());
    return {x.Negative(), 1 - kBias - shift, x.Significand() << shift};
}

// v / 2^shift, the bits shifted out kept in the lowest bit.
inline u128 ShiftRightSticky(u128 v, int shift) {
    if (shift <= 0) return v;
    if (shift >= 128) return v != 0;
    return v >> shift | ((v << (128 - shift)) != 0);
}

// v / 2^shift rounded to nearest, halves to even (shift >= 0).
inline u128 RoundRightShift(u128 v, int shift) {
    if (shift == 0) return v;
    if (shift >= 129) return 0;
    if (shift == 128) return v > (u128{1} << 127);
    const u128 kept = v >> shift;
    const u128 rest = v & ((u128{1} << shift) - 1);
    const u128 half = u128{1} << (shift - 1);
    return kept + (rest > half || (rest == half && (kept & 1) != 0));
}

// The 64 bits below a kept significand that stand for a rest between 0 and
// 1 (lower above the kept value, upper below the next): zero, below a half,
// a half, or above it. Enough for rounding to nearest even.
inline uint64_t RestBits(uint64_t lower, uint64_t upper) {
    if (lower == 0) return 0;
    if (lower < upper) return 1;
    return lower == upper ? kIntegerBit : kIntegerBit | 1;
}

// sig * 2^(exponent - 127) rounded to the format, to nearest with halves to
// even: an infinity past the largest value, subnormals below the smallest
// normal one. sig is not zero.
inline SoftExtended Round(bool negative, int exponent, u128 sig) {
    const int shift = std::countl_zero(static_cast<uint64_t>(sig >> 64)) +
                      (sig >> 64 == 0 ? std::countl_zero(static_cast<uint64_t>(sig)) : 0);
    sig <<= shift;
    exponent -= shift;
    const uint16_t sign = negative ? 0x8000u : 0;
    int biased = exponent + kBias;
    if (biased >= 0x7fff) return SoftExtended::FromBits(sign | 0x7fffu, kIntegerBit);
    if (biased <= 0) {
        // Subnormal: the significand moves right until the exponent is the
        // smallest one, and is rounded there.
        sig = ShiftRightSticky(sig, 1 - biased);
        biased = 0;
    }
    uint64_t kept = static_cast<uint64_t>(sig >> 64);
    const uint64_t rest = static_cast<uint64_t>(sig);
    if (rest > kIntegerBit || (rest == kIntegerBit && (kept & 1) != 0)) {
        if (++kept == 0) {
            kept = kIntegerBit;
            if (++biased == 0x7fff) return SoftExtended::FromBits(sign | 0x7fffu, kIntegerBit);
        } else if (biased == 0 && (kept & kIntegerBit) != 0) {
            biased = 1;  // rounded up to the smallest normal value
        }
    }
    return SoftExtended::FromBits(static_cast<uint16_t>(sign | biased), kept);
}

}  // namespace rotaxis::soft_extended_rounding
