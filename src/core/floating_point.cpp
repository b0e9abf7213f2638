/*
 * Turns divisions and square roots without a usable result into FloatingPointFault exceptions.
 * Quotient and SquareRoot test their values and throw a fault whose kind selects its message.
 * AddSite then appends details of where it arose, kept in the order of the calls.
 */
#include "rotaxis/floating_point.h"

#include <charconv>
#include <cmath>
#include <utility>

namespace rotaxis {
const char* FaultMessage(FloatingPointFault::Kind kind) {
    switch (kind) {
        case FloatingPointFault::Kind::DivisionByZero: return "Floating point division by zero";
        case FloatingPointFault::Kind::InvalidOperation: return "Invalid floating point operation";
        case FloatingPointFault::Kind::Overflow: return "Floating point overflow";
    }
    return "Invalid floating point operation";
}

FloatingPointFault::FloatingPointFault(Kind kind) : std::runtime_error(FaultMessage(kind)), kind_(kind) {}

void FloatingPointFault::AddSite(FaultSite site) { sites_.push_back(std::move(site)); }

void RaiseFault(FloatingPointFault::Kind kind) { throw FloatingPointFault(kind); }

Extended Quotient(Extended dividend, Extended divisor) {
    // Tested before dividing: 0/0 and NaN/0 count as invalid operations, while 5/0 is a division
    // by zero.
    if (divisor == 0) {
        throw FloatingPointFault(dividend == 0 || IsNan(dividend) ? FloatingPointFault::Kind::InvalidOperation
                                                                  : FloatingPointFault::Kind::DivisionByZero);
    }
    const Extended quotient = dividend / divisor;
    if (IsInf(quotient)) throw FloatingPointFault(FloatingPointFault::Kind::Overflow);
    return quotient;
}

Extended SquareRoot(Extended radicand) {
    // NaN needs its own test because NaN < 0 is false.
    if (radicand < 0 || IsNan(radicand)) throw FloatingPointFault(FloatingPointFault::Kind::InvalidOperation);
    return Sqrt(radicand);
}

#ifdef ROTAXIS_X87_EXTENDED
// The library's conversion of "1eK" rounds correctly, whatever the locale.
Extended PowerOfTen(int k) {
    char text[24] = "1e";
    // Appends k after "1e", so -3 gives "1e-3"; no terminator is needed, since from_chars gets the
    // end pointer.
    const auto written = std::to_chars(text + 2, text + sizeof text, k);
    Extended power = 0;
    std::from_chars(text, written.ptr, power);
    return power;
}
#endif

}  // namespace rotaxis
