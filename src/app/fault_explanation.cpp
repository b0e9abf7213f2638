/*
 * Turns a caught exception into a FaultReport, adding an explanation only when it is a
 * FloatingPointFault.
 */
#include "fault_explanation.h"


FaultReport ReportOf(const std::exception& failure) {
    FaultReport report{true, QString::fromUtf8(failure.what()), {}};
    if (const auto* fault = dynamic_cast<const rotaxis::FloatingPointFault*>(&failure)) {
        report.explanation = QString::fromStdString(fault->explanation());
    }
    return report;
}
