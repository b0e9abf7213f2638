#include "rotaxis/engine/fault_explanation.h"

namespace rotaxis {

FaultReport ReportOf(const std::exception& failure) {
    FaultReport report{true, failure.what(), {}};
    if (const auto* fault = dynamic_cast<const rotaxis::FloatingPointFault*>(&failure)) {
        report.explanation = fault->explanation();
    }
    return report;
}

std::string ErrorBoxText(std::string_view message) {
    // Any byte of a character beyond ASCII comes after the full stop, as the
    // character itself does.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return std::string(message) + '.';
    return std::string(message);
}

}  // namespace rotaxis
