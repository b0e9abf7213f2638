#pragma once

#include <optional>
#include <string>
#include <vector>

#include "rotaxis/decomposition.h"
#include "rotaxis/engine/fault_explanation.h"
#include "rotaxis/engine/fields.h"
#include "rotaxis/engine/text.h"

namespace rotaxis {

// Everything the Matrices window shows, from the fields as they read: the
// decomposition of one step of the turn, and a turn by a chosen angle with
// the box's corners after it, for checking a hand calculation.
struct MatricesReport {
    rotaxis::Decomposition step;     // one step of the turn, 2 pi / 100
    double handAngleDegrees = 3.6;
    rotaxis::Decomposition byHand;   // the same axis turned by handAngleDegrees
    std::optional<rotaxis::TBox> turnedCorners;
    rotaxis::TBox box{};  // the corners as read
    // Why a field could not be read, naming the field whose number is beyond
    // the double range; empty when every field reads.
    std::string unreadable;
    // The fields whose texts are not plain numbers, and what they read as.
    std::vector<LooseText> looseTexts;
    // Under strict input, why a Start would draw nothing; then nothing is
    // computed.
    std::string refused;
    // While a student practises: why the report shows nothing else; the
    // session sets it.
    std::string hidden;
};

// How the text and the LaTeX write their numbers: every angle, matrix entry
// and corner with this many decimals (trailing zeros kept, so that columns
// align, and never a minus before a value that rounds to 0), or, without a
// number, in full: 17 significant digits, matrices with 9 decimals.
using Rounding = std::optional<int>;
inline constexpr int kReadableDecimals = 6;
inline constexpr Rounding kFullPrecision = std::nullopt;

// Reads P, Q and the corners from the texts without raising anything: a
// field whose number overflows is named instead.
MatricesReport MakeMatricesReport(const FieldTexts& texts, double handAngleDegrees, rotaxis::AxisMethod method,
                                  InputReading reading = InputReading::Program);

// The report as plain text, with numbers aligned at the decimal point.
std::string MatricesText(const MatricesReport& report, Rounding rounding);
// What the Matrices window keeps of the latest fault: the error box's text,
// then why it arose, where that is known.
std::string LastFaultOf(const FaultReport& fault);
// The report's text followed by the latest fault (a LastFaultOf, or empty
// when none arose) under "Last fault", broken into indented lines.
std::string MatricesText(const MatricesReport& report, Rounding rounding, const std::string& lastFault);
// The product line, every matrix as a bmatrix and the corners after the
// hand check as an array, for a worksheet.
std::string MatricesLatex(const MatricesReport& report, Rounding rounding);
// The report as JSON whose numbers read back to the same doubles.
std::string MatricesJson(const MatricesReport& report);

}  // namespace rotaxis
