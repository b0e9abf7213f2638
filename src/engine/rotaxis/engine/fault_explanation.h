#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "rotaxis/floating_point.h"

namespace rotaxis {

// A failure as the user meets it: the message that the error box shows and,
// where the fault recorded why it arose, the reason in a learner's words
// (the operation, its quantities, the step under way and the field read).
struct FaultReport {
    bool failed = false;
    std::string message;
    std::string explanation;  // empty when nothing is known
};

FaultReport ReportOf(const std::exception& failure);

// Why a fault arose, in a learner's words: a sentence for each site of its
// account, from the operation that raised it out to the field being read;
// empty when the account is. A site's sentence may depend on the kind, which
// tells a divisor of 0 from a quotient beyond the range of a double.
std::string ExplanationOf(const rotaxis::FloatingPointFault& fault);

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
