#include "rotaxis/floating_point.h"

#include <cmath>

namespace rotaxis {
namespace {

const char* MessageOf(FloatingPointFault::Kind kind) {
    switch (kind) {
        case FloatingPointFault::Kind::DivisionByZero: return "Floating point division by zero";
        case FloatingPointFault::Kind::InvalidOperation: return "Invalid floating point operation";
        case FloatingPointFault::Kind::Overflow: return "Floating point overflow";
    }
    return "Invalid floating point operation";
}

}  // namespace

FloatingPointFault::FloatingPointFault(Kind kind) : std::runtime_error(MessageOf(kind)), kind_(kind) {}

void FloatingPointFault::Explain(const std::string& sentence) {
    if (sentence.empty()) return;
    if (!explanation_.empty()) explanation_ += ' ';
    explanation_ += sentence;
}

double StoreDouble(Extended value) {
    const double stored = static_cast<double>(value);
    if (std::isinf(stored)) throw FloatingPointFault(FloatingPointFault::Kind::Overflow);
    return stored;
}

Extended Quotient(Extended dividend, Extended divisor) {
    if (divisor == 0) {
        throw FloatingPointFault(dividend == 0 || std::isnan(dividend)
                                     ? FloatingPointFault::Kind::InvalidOperation
                                     : FloatingPointFault::Kind::DivisionByZero);
    }
    const Extended quotient = dividend / divisor;
    if (std::isinf(quotient)) throw FloatingPointFault(FloatingPointFault::Kind::Overflow);
    return quotient;
}

Extended SquareRoot(Extended radicand) {
    if (radicand < 0 || std::isnan(radicand)) throw FloatingPointFault(FloatingPointFault::Kind::InvalidOperation);
    return std::sqrt(radicand);
}

int32_t RoundToInt32(Extended value) {
    // Exactly the values that round, halves to even, into the 32-bit range;
    // not a number fails both comparisons.
    if (!(value >= -2147483648.5L && value < 2147483647.5L)) {
        throw FloatingPointFault(FloatingPointFault::Kind::InvalidOperation);
    }
    // rint is one instruction in the default rounding mode, to nearest with
    // halves to even; nearbyint does the same but saves and restores the
    // floating-point environment around it, which cost half of a Start.
    return static_cast<int32_t>(std::rint(value));
}

}  // namespace rotaxis
