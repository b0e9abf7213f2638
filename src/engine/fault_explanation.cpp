/*
 * Turns a floating-point fault into sentences that tell a user which computation failed and why. A
 * fault carries a list of sites; ExplanationOf walks them in order, and SentenceOf picks the
 * wording by the site's operation, leaving the longer cases to helpers that look at the recorded
 * numbers to tell a division by zero from a quotient too large for a double. ReportOf wraps this
 * for exceptions in general, and ErrorBoxText finishes a message for display.
 */
#include "rotaxis/engine/fault_explanation.h"

#include <cmath>

#include "rotaxis/engine/fields.h"
#include "rotaxis/number_text.h"

namespace rotaxis {

namespace {

// A field's text as an explanation quotes it; a long one is cut short.
std::string Quoted(std::string_view text) {
    // The limit counts bytes: a text of 40 is quoted whole, one of 41 shows its first 40 and three
    // dots.
    constexpr size_t kLongest = 40;
    if (text.size() <= kLongest) return "\"" + std::string(text) + "\"";
    return "\"" + std::string(text.substr(0, kLongest)) + "...\"";
}

std::string PixelScaleSentence(const FaultSite& site) {
    const bool across = site.axis == 'x';
    const std::string extent = across ? "width" : "height";
    const std::string lowName = across ? "X1" : "Y1", highName = across ? "X2" : "Y2";
    // The site must record the lower edge, the upper edge and their difference in this order, with
    // the picture's pixels in count.
    const auto [low, high, span] = site.numbers;
    const std::string pixels = std::to_string(site.count);
    const std::string edges = highName + " - " + lowName;
    // Equal edges mean a division by zero, so the shared value is quoted. With distinct edges the
    // size of the quotient is at fault, and their difference is quoted instead.
    if (low == high) {
        return "The pixel scale divides the picture's " + extent + " of " + pixels + " pixels by " + edges +
               ", and the visible window has no " + extent + ": " + lowName + " = " + highName + " = " +
               NumberForReading(low) + ".";
    }
    return "The pixel scale, " + pixels + " pixels divided by " + edges + " = " + NumberForReading(span) +
           ", leaves the range of a double: the visible window is too narrow, or its edges too far out.";
}

std::string PixelSentence(const FaultSite& site) {
    // The pixel position may itself have overflowed; it is then described in words, while the
    // picture coordinate is still given as a number.
    const double value = site.numbers[0], pixel = site.numbers[1];
    return "A point lands beyond the pixel range: its picture coordinate " + std::string(1, site.axis) + " = " +
           NumberForReading(value) + " falls at pixel " + (site.axis == 'u' ? "column" : "row") + " " +
           (std::isfinite(pixel) ? NumberForReading(pixel) : std::string("beyond the range of a double")) +
           ", which does not fit a 32-bit integer.";
}

std::string ViewInterceptSentence(const FaultSite& site) {
    const auto [component, horizontal, vertical] = site.numbers;
    const std::string axis(1, site.axis);
    const std::string angles = "a horizontal angle of " + NumberForReading(horizontal) + " and a vertical angle of " +
                               NumberForReading(vertical) + " degrees";
    const std::string divides =
        "The view set-up divides 1 by the viewing direction's " + axis + " component, which is ";
    // A component of exactly 0 has a geometric meaning, told here. A tiny one fails by size alone:
    // 1 / 1e-309 would be 1e309, above the largest double of about 1.8e308.
    if (component == 0) {
        return divides + "0 at " + angles + ": the viewing direction lies in a coordinate plane, and the " + axis +
               " axis never meets the picture plane.";
    }
    return divides + NumberForReading(component) + " at " + angles +
           ", so small that the quotient leaves the range of a double.";
}

// Shared by AxisPhiSentence and the AxisDirection case, so equal points read the same whichever
// computation met them.
const char* const kNoAxis = "P = Q: two equal points fix no axis, and no rotation exists.";

std::string AxisPhiSentence(const FaultSite& site) {
    // The order of the tests carries the meaning. A nonzero dx leaves overflow as the cause, as
    // with dy = 1e10 and dx = 1e-300, whose quotient would be 1e310. Past that line dx is 0, so a
    // nonzero dy means a division by zero; past the next both are 0, and dz tells equal points
    // from an axis along z.
    const auto [dx, dy, dz] = site.numbers;
    if (dx != 0) return "phi = arctan(dy/dx): dx is so small beside dy that dy/dx leaves the range of a double.";
    if (dy != 0) return "phi = arctan(dy/dx) needs dx != 0: the axis is parallel to the y-z plane (Q.x = P.x).";
    if (dz == 0) return kNoAxis;
    return "phi = arctan(dy/dx) is 0/0: the axis is parallel to the z axis (Q.x = P.x and Q.y = P.y), so no turn "
           "about z brings it into the x-z plane; it already is the z direction.";
}

std::string AxisThetaSentence(const FaultSite& site) {
    // The entry at index 2 is dz, as in AxisPhiSentence: nonzero means that the quotient
    // overflowed, zero that there was nothing to divide by.
    if (site.numbers[2] != 0)
        return "theta = arctan(r/dz): dz is so small beside r that r/dz leaves the range of a double.";
    return "theta = arctan(r/dz) needs dz != 0: the axis is parallel to the x-y plane (Q.z = P.z).";
}

std::string EqualScaleSentence(const FaultSite& site) {
    const std::string formula = "Y2 is Y1 + (X2 - X1) * H / W for the view window's W x H pixels";
    // Here count is W, the divisor in the formula, so 0 is the division by zero and any other
    // value is told as an overflow.
    if (site.count == 0) return "Y2 cannot be computed: " + formula + ", and the view window has no width.";
    return formula + ", and it leaves the range of a double: the visible window is too wide.";
}

std::string FieldSentence(const FaultSite& site) {
    // A name that FieldNamed does not know is still quoted, just without its meaning in brackets.
    const std::optional<Field> field = FieldNamed(site.text);
    return "It stands in the field " + site.text + (field ? " (" + MeaningOf(Describe(*field)) + ")" : "") + ".";
}

// What numbers, points, count, axis and text hold depends on the operation, so a case may read
// just what is recorded for its own operation. The kind belongs to the fault as a whole and is the
// same for each of its sites; here it decides the wording of the two projections.
std::string SentenceOf(const FaultSite& site, FloatingPointFault::Kind kind) {
    // A projection divides by how far the point lies from the eye: a divisor
    // of 0 faults otherwise than by overflow, any other divisor by overflow.
    const bool overflow = kind == FloatingPointFault::Kind::Overflow;
    switch (site.operation) {
        case FaultOperation::NumberText:
            return "The number " + Quoted(site.text) +
                   " is beyond the range of a double, whose largest value is about 1.8e308.";
        case FaultOperation::EqualScaleY2:
            return EqualScaleSentence(site);
        case FaultOperation::PixelScale:
            return PixelScaleSentence(site);
        case FaultOperation::PixelOffset:
            return "The pixel offset of the visible window's corner X1, Y2 leaves the range of a double.";
        case FaultOperation::Pixel:
            return PixelSentence(site);
        case FaultOperation::ViewIntercept:
            return ViewInterceptSentence(site);
        case FaultOperation::CentralProjection:
            if (overflow)
                return "The central projection of " + PointForReading(site.points[0]) +
                       " leaves the range of a double.";
            return "The central projection divides by how far " + PointForReading(site.points[0]) +
                   " lies in front of the eye along the viewing direction, and that is 0: the point lies in the plane "
                   "through the eye across the viewing direction.";
        case FaultOperation::SphericalProjection:
            if (overflow)
                return "The spherical projection of " + PointForReading(site.points[0]) +
                       " leaves the range of a double.";
            return "The spherical projection divides by the distance of " + PointForReading(site.points[0]) +
                   " from the eye, and that is 0: the point is the eye.";
        case FaultOperation::AxisPhi:
            return AxisPhiSentence(site);
        case FaultOperation::AxisTheta:
            return AxisThetaSentence(site);
        case FaultOperation::AxisDirection:
            return kNoAxis;
        case FaultOperation::AxisFactors:
            return "The coordinates are so large that a product leaves the range of a double.";
        case FaultOperation::Segment:
            return "It arose on the segment from " + PointForReading(site.points[0]) + " to " +
                   PointForReading(site.points[1]) + ".";
        case FaultOperation::DrawingAxes:
            return "It arose while drawing the axes.";
        case FaultOperation::DrawingBox:
            return "It arose while drawing the box.";
        case FaultOperation::DrawingAxisPQ:
            return "It arose while drawing the axis PQ.";
        case FaultOperation::DrawingStep:
            return "It arose while drawing step " + std::to_string(site.count) + " of the turn.";
        case FaultOperation::TurningBox:
            return "It arose while turning the box for step " + std::to_string(site.count) + ".";
        case FaultOperation::ComposingM:
            return "It arose while composing the matrix M of one step of the turn.";
        case FaultOperation::ErasingLastPosition:
            return "It arose while erasing the last position of the turn.";
        case FaultOperation::ReadingField:
            return FieldSentence(site);
    }
    // Reached by an operation that has no case above. With no default label, compilers that check
    // switches over enumerations can point out a forgotten one.
    return {};
}

}  // namespace

std::string ExplanationOf(const FloatingPointFault& fault) {
    std::string explanation;
    // Sentences such as "It arose while drawing the box." refer back to the one before, so the
    // site that names the cause has to come first in the list.
    for (const FaultSite& site : fault.sites()) {
        if (!explanation.empty()) explanation += ' ';
        explanation += SentenceOf(site, fault.kind());
    }
    return explanation;
}

FaultReport ReportOf(const std::exception& failure) {
    FaultReport report{true, failure.what(), {}};
    // Other exceptions keep an empty explanation and report their what() text alone.
    if (const auto* fault = dynamic_cast<const FloatingPointFault*>(&failure))
        report.explanation = ExplanationOf(*fault);
    return report;
}

// Adds a full stop to a message that ends in a letter or digit, whose codes lie above that of '.':
// "No such file" gains one, while a message that already ends in a full stop, or is empty, stays
// as it is. The cast to unsigned char matters where char is signed, since bytes beyond ASCII would
// otherwise be negative and compare as lower.
std::string ErrorBoxText(std::string_view message) {
    // Any byte of a character beyond ASCII comes after the full stop, as the
    // character itself does.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return std::string(message) + '.';
    return std::string(message);
}

}  // namespace rotaxis
