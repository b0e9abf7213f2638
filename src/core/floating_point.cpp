#include "rotaxis/floating_point.h"

#include <cmath>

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

void FloatingPointFault::Explain(const std::string& sentence) {
    if (sentence.empty()) return;
    if (!explanation_.empty()) explanation_ += ' ';
    explanation_ += sentence;
}

void RaiseFault(FloatingPointFault::Kind kind) { throw FloatingPointFault(kind); }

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

}  // namespace rotaxis
