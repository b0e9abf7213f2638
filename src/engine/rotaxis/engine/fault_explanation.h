#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "rotaxis/floating_point.h"

namespace rotaxis {

// A failure as the user meets it: the message that the error box shows and,
// where the arithmetic said why it faulted, the reason in a learner's words
// (the operation, its quantities, the step under way and the field read).
struct FaultReport {
    bool failed = false;
    std::string message;
    std::string explanation;  // empty when nothing is known
};

FaultReport ReportOf(const std::exception& failure);

// Runs `work`; an arithmetic fault inside it becomes the report, anything
// else goes on.
template <typename Work>
FaultReport ArithmeticFaultIn(Work&& work) {
    try {
        work();
    } catch (const rotaxis::FloatingPointFault& fault) {
        return ReportOf(fault);
    }
    return {};
}

// The text of the standard error box: the message with a full stop appended
// when its last character comes after the full stop.
std::string ErrorBoxText(std::string_view message);

}  // namespace rotaxis
