#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "rotaxis/soft_extended.h"
#include "rotaxis/types.h"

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

// The operations a fault can arise in, and those under way around it on its
// way out, each with the values that its FaultSite holds. The engine words
// them for a learner; the core only names them.
enum class FaultOperation : uint8_t {
    // Where the arithmetic fails:
    // a text read as a number; text: the text.
    NumberText,
    // Y2 = Y1 + (X2 - X1) * H / W; count: W, the view's width in pixels.
    EqualScaleY2,
    // Pixels per unit along the visible window's axis 'x' (X1 to X2) or 'y'
    // (Y1 to Y2); count: the picture's pixels that way; numbers: the low
    // edge, the high edge, high - low.
    PixelScale,
    // The pixel offset of the visible window's corner X1, Y2.
    PixelOffset,
    // A picture coordinate, axis 'u' (to a column) or 'v' (to a row), to a
    // pixel; numbers: the coordinate, the pixel it falls at.
    Pixel,
    // 1 / the viewing direction's component along axis 'x', 'y' or 'z';
    // numbers: the component, the horizontal and the vertical viewing angle.
    ViewIntercept,
    // A point carried onto the picture plane, or onto the sphere; points: the
    // point. The kind tells a divisor of 0 (how far the point lies in front
    // of the eye, or from it) from a quotient beyond the range of a double.
    CentralProjection,
    SphericalProjection,
    // phi = arctan(dy/dx) and theta = arctan(r/dz); numbers: dx, dy, dz.
    AxisPhi,
    AxisTheta,
    // The direction Q - P, which atan2 needs other than 0.
    AxisDirection,
    // The products of the seven factors of the turn.
    AxisFactors,

    // What was under way around it:
    // a segment drawn; points: its two ends.
    Segment,
    DrawingAxes,
    DrawingBox,
    DrawingAxisPQ,
    // count: the step drawn (drawing frame k puts step k on show).
    DrawingStep,
    // count: the step whose position is computed.
    TurningBox,
    ComposingM,
    ErasingLastPosition,
    // text: the name of the field being read.
    ReadingField,
};

// One operation of a fault's account with the values its FaultOperation
// lists; the others keep their initial values.
struct FaultSite {
    FaultOperation operation{};
    char axis = 0;                     // an axis or a picture coordinate, by its letter
    int32_t count = 0;                 // pixels, or a step of the turn
    std::array<double, 3> numbers{};   // in the order the operation lists them
    std::array<TPoint3D, 2> points{};  // likewise
    std::string text{};
};

// The three arithmetic faults. A fault ends the event handler in which it
// arises; what() is the message that the error box shows.
class FloatingPointFault : public std::runtime_error {
public:
    enum class Kind { DivisionByZero, InvalidOperation, Overflow };

    explicit FloatingPointFault(Kind kind);
    Kind kind() const noexcept { return kind_; }

    // Why the fault arose, as data: the operation that raised it with its
    // quantities, then each operation around it that added itself on the
    // way out, innermost first. Empty when nobody added anything.
    const std::vector<FaultSite>& sites() const noexcept { return sites_; }
    void AddSite(FaultSite site);

private:
    Kind kind_;
    std::vector<FaultSite> sites_;
};

// The message of each kind of fault, as what() gives it: the platform's own
// words for the fault, which the error box shows as they are. The only
// English in the core, since what() is how every std::exception tells its
// message to whoever catches it, the core's own callers among them.
const char* FaultMessage(FloatingPointFault::Kind kind);

// Runs `operation`; a fault inside it leaves with the site that `site`
// makes added to its account. Only a fault pays for building the site.
template <typename Operation, typename MakeSite>
decltype(auto) WithFaultSite(Operation&& operation, MakeSite&& site) {
    try {
        return operation();
    } catch (FloatingPointFault& fault) {
        fault.AddSite(site());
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
