/*
 * Turns a floating-point fault thrown by a call into its message, so that a test can compare it
 * with the constants below; exceptions of other types pass through.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "rotaxis/floating_point.h"

// The fault's message, or "no fault" when the call returns.
template <typename Call>
std::string FaultOf(Call&& call) {
    try {
        call();
    } catch (const rotaxis::FloatingPointFault& fault) {
        return fault.what();
    }
    return "no fault";
}

inline const std::string kDivisionByZero = "Floating point division by zero";
inline const std::string kInvalidOperation = "Invalid floating point operation";
inline const std::string kOverflow = "Floating point overflow";
