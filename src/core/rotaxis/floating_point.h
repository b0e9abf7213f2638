#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "rotaxis/soft_extended.h"

// Intermediate results carry a 64-bit significand (the x87 extended format);
// values are rounded to double where they are stored. Where long double is
// that format (x86 and x86-64) Extended is long double; elsewhere, or when the
// build asks for it (ROTAXIS_SOFT_EXTENDED), a type of our own that gives the
// same bits: a wider long double would quietly change the pictures.
#if __LDBL_MANT_DIG__ == 64 && !defined(ROTAXIS_SOFT_EXTENDED)
#define ROTAXIS_X87_EXTENDED 1
#endif

namespace rotaxis {

#ifdef ROTAXIS_X87_EXTENDED
using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64);

// <cmath> on Extended, under names that the software type shares.
inline Extended Sqrt(Extended x) { return std::sqrt(x); }
inline Extended Sin(Extended x) { return std::sin(x); }
inline Extended Cos(Extended x) { return std::cos(x); }
inline Extended Atan(Extended x) { return std::atan(x); }
inline Extended Atan2(Extended y, Extended x) { return std::atan2(y, x); }
inline Extended Fabs(Extended x) { return std::fabs(x); }
inline Extended Frexp(Extended x, int* exponent) { return std::frexp(x, exponent); }
inline Extended Ldexp(Extended x, int exponent) { return std::ldexp(x, exponent); }
inline bool IsNan(Extended x) { return std::isnan(x); }
inline bool IsInf(Extended x) { return std::isinf(x); }
// Nearest integer, halves to even: lrint rounds in the default rounding mode
// and stores the integer at once. Converting rint's result instead switches
// the processor to truncation and back for every pixel, and nearbyint saves
// and restores the whole floating-point environment: either cost more than
// the drawing of the line.
inline int64_t NearestInt64(Extended x) { return std::lrint(x); }
// 10^k rounded once, for 0 <= k <= 4932.
Extended PowerOfTen(int k);
#else
#ifndef __SIZEOF_INT128__
#error "the software Extended computes with unsigned __int128: a 64-bit target or WebAssembly"
#endif
using Extended = SoftExtended;
inline bool IsNan(Extended x) { return x.IsNan(); }
inline bool IsInf(Extended x) { return x.IsInf(); }
inline Extended PowerOfTen(int k) { return SoftPowerOfTen(k); }
#endif

// The three arithmetic faults. A fault ends the event handler in which it
// arises; what() is the text that the error box shows.
class FloatingPointFault : public std::runtime_error {
public:
    enum class Kind { DivisionByZero, InvalidOperation, Overflow };

    explicit FloatingPointFault(Kind kind);
    Kind kind() const noexcept { return kind_; }

    // Why the fault arose, in a learner's words: the operation that raised it
    // says what it computed from which quantities, and each step around it
    // adds a sentence on its way out. Empty when nobody said anything.
    const std::string& explanation() const noexcept { return explanation_; }
    void Explain(const std::string& sentence);

private:
    Kind kind_;
    std::string explanation_;
};

// The message of each kind of fault, as what() gives it.
const char* FaultMessage(FloatingPointFault::Kind kind);

// Runs `operation`; a fault inside it leaves with the sentence that
// `describe` makes added to its explanation. Only a fault pays for the words.
template <typename Operation, typename Describe>
decltype(auto) Explaining(Operation&& operation, Describe&& describe) {
    try {
        return operation();
    } catch (FloatingPointFault& fault) {
        fault.Explain(describe());
        throw;
    }
}

// Checked arithmetic: each helper raises its fault at the very operation, so
// that whatever was stored before it stays stored and nothing after it is.

// Throws the fault. Out of line, so that the checks stay small where the
// drawing of every segment inlines them.
[[noreturn]] void RaiseFault(FloatingPointFault::Kind kind);

// Rounds to double; a result beyond the double range is an overflow.
inline double StoreDouble(Extended value) {
    const double stored = static_cast<double>(value);
    if (std::isinf(stored)) [[unlikely]]
        RaiseFault(FloatingPointFault::Kind::Overflow);
    return stored;
}

// a / b; b = 0 is a division by zero, or an invalid operation when a is 0 too.
Extended Quotient(Extended dividend, Extended divisor);

// Square root; a negative radicand is an invalid operation.
Extended SquareRoot(Extended radicand);

// Nearest integer, halves to the even one; a value outside the 32-bit range,
// or not a number, is an invalid operation.
inline int32_t RoundToInt32(Extended value) {
    // Exactly the values that round, halves to even, into the 32-bit range;
    // not a number fails both comparisons.
    if (!(value >= Extended{-2147483648.5} && value < Extended{2147483647.5})) [[unlikely]] {
        RaiseFault(FloatingPointFault::Kind::InvalidOperation);
    }
    return static_cast<int32_t>(NearestInt64(value));
}

}  // namespace rotaxis
