#pragma once

#include <QString>
#include <exception>

#include "rotaxis/floating_point.h"

// A failure as the user meets it: the message that the error box shows and,
// where the arithmetic said why it faulted, the reason in a learner's words
// (the operation, its quantities, the step under way and the field read).
struct FaultReport {
    bool failed = false;
    QString message;
    QString explanation;  // empty when nothing is known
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
