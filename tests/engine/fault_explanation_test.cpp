// The engine words a fault from what the core records: its kind, and for
// each operation of its account the values that operation lists. Each case
// builds the fault from that data alone, without the arithmetic that would
// raise it.
#include "rotaxis/engine/fault_explanation.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "fault_matchers.h"

using namespace rotaxis;

namespace {

using Kind = FloatingPointFault::Kind;

// A fault described by plain data, paired with the text that must come out. The kind is as much an
// input as the sites are, since one operation reads differently under another kind:
// SphericalProjection of (0.5, -1, 40) gives "the point is the eye" for InvalidOperation, but
// "leaves the range of a double" for Overflow.
struct ExplanationCase {
    // Also the source of the test's name, so two cases must still differ once their spaces and
    // punctuation have become underscores.
    const char* what;
    Kind kind;
    // May be empty: the case with nothing recorded expects an empty explanation, not a general
    // sentence about its kind.
    std::vector<FaultSite> sites;  // innermost first
    // Compared whole, down to the single space between two sentences and the closing full stop, so
    // new wording in the engine needs the same change here.
    std::string explanation;
};

// Holds no state of its own: each case builds a fresh fault, so no account carries over from one
// case to the next.
class Explanations : public testing::TestWithParam<ExplanationCase> {};

// For operations whose sentence needs no values, such as DrawingBox or ComposingM. The braces fill
// the first member of FaultSite and leave the others at their defaults, so the operation has to
// stay its first member.
FaultSite Site(FaultOperation operation) { return {operation}; }

// The operation decides what the three numbers mean. PixelScale takes the window's two edges and
// their difference, with the pixels in count; Pixel takes the picture coordinate and the pixel it
// falls at; ViewIntercept takes the direction's component, then the horizontal and the vertical
// angle; AxisPhi and AxisTheta take dx, dy, dz. The axis letter picks the words: 'x' gives width
// and X1, X2, while 'v' gives a pixel row. Operations without such a letter pass 0.
FaultSite Numbers(FaultOperation operation, char axis, int32_t count, std::array<double, 3> numbers) {
    // Designated initializers must follow the order in which FaultSite declares its members, so
    // reordering that struct can stop these helpers from compiling.
    return {.operation = operation, .axis = axis, .count = count, .numbers = numbers};
}

// A segment needs both ends; the projections concern one point and leave the second at its
// default. The cases give each point they name a fourth coordinate of 1, which the expected
// sentences leave out: {1, 2, 3, 1} reads "(1, 2, 3)".
FaultSite Points(FaultOperation operation, TPoint3D first, TPoint3D second = {}) {
    return {.operation = operation, .points = {first, second}};
}

// The count is the view window's width in pixels for EqualScaleY2, and the number of the step for
// DrawingStep and TurningBox.
FaultSite Count(FaultOperation operation, int32_t count) { return {.operation = operation, .count = count}; }

// The text is the number as it was typed for NumberText, and the name of the edit field for
// ReadingField.
FaultSite Text(FaultOperation operation, std::string text) { return {.operation = operation, .text = std::move(text)}; }

// Stands for a pixel position that has itself left the doubles. The sentence must then say "beyond
// the range of a double" in place of a printed infinity.
const double kInfinity = std::numeric_limits<double>::infinity();

// Shared by two cases, because equal points must read the same by either way to the angles:
// AxisPhi with dx, dy and dz all 0, and AxisDirection, which lists no numbers.
const char* const kNoAxis = "P = Q: two equal points fix no axis, and no rotation exists.";

}  // namespace

// Several sites give several sentences, joined by single spaces in the order they were added. The
// last case adds Pixel, Segment and DrawingStep and must read as the pixel that does not fit, then
// the segment, then step 100.
TEST_P(Explanations, WordTheRecordedOperationsInOrder) {
    const ExplanationCase& c = GetParam();
    FloatingPointFault fault(c.kind);
    // The order of these calls is part of what is tested: adding the sites in reverse would put
    // the step before the cause.
    for (const FaultSite& site : c.sites) fault.AddSite(site);
    EXPECT_EQ(ExplanationOf(fault), c.explanation);
    // The report must carry the same text as the direct call, so that the two ways to an
    // explanation cannot drift apart.
    EXPECT_EQ(ReportOf(fault).explanation, c.explanation);
}

// Neighbouring cases differ in just the value or kind that selects another sentence. For AxisPhi,
// dx = 0 with dy = 19 is a division by zero and means an axis parallel to the y-z plane; {0, 0,
// 35} is 0/0 and means one parallel to z; {0, 0, 0} has the same kind, and dz alone turns it into
// P = Q. The long number has 45 characters, of which the first 40 are kept before the dots. EditW
// checks that an unknown field is still named, without the description in brackets that EditB2
// gets.
INSTANTIATE_TEST_SUITE_P(
    Operations, Explanations,
    testing::Values(
        ExplanationCase{"nothing recorded", Kind::Overflow, {}, ""},
        ExplanationCase{"a number too large",
                        Kind::Overflow,
                        {Text(FaultOperation::NumberText, "1e999")},
                        "The number \"1e999\" is beyond the range of a double, whose largest value is about 1.8e308."},
        ExplanationCase{"a long number cut short",
                        Kind::Overflow,
                        {Text(FaultOperation::NumberText, "12345678901234567890123456789012345678901e999")},
                        "The number \"1234567890123456789012345678901234567890...\" is beyond the range of a double, "
                        "whose largest value is about 1.8e308."},
        ExplanationCase{"Y2 without a width",
                        Kind::DivisionByZero,
                        {Count(FaultOperation::EqualScaleY2, 0)},
                        "Y2 cannot be computed: Y2 is Y1 + (X2 - X1) * H / W for the view window's W x H pixels, "
                        "and the view window has no width."},
        ExplanationCase{"Y2 too large",
                        Kind::Overflow,
                        {Count(FaultOperation::EqualScaleY2, 500)},
                        "Y2 is Y1 + (X2 - X1) * H / W for the view window's W x H pixels, and it leaves the range of "
                        "a double: the visible window is too wide."},
        ExplanationCase{"no width",
                        Kind::DivisionByZero,
                        {Numbers(FaultOperation::PixelScale, 'x', 500, {-10, -10, 0})},
                        "The pixel scale divides the picture's width of 500 pixels by X2 - X1, and the visible window "
                        "has no width: X1 = X2 = -10."},
        ExplanationCase{"no height",
                        Kind::InvalidOperation,
                        {Numbers(FaultOperation::PixelScale, 'y', 400, {-15, -15, 0})},
                        "The pixel scale divides the picture's height of 400 pixels by Y2 - Y1, and the visible "
                        "window has no height: Y1 = Y2 = -15."},
        ExplanationCase{"a window too narrow",
                        Kind::Overflow,
                        {Numbers(FaultOperation::PixelScale, 'x', 500, {0, 5e-324, 5e-324})},
                        "The pixel scale, 500 pixels divided by X2 - X1 = 5e-324, leaves the range of a double: the "
                        "visible window is too narrow, or its edges too far out."},
        ExplanationCase{"the offset",
                        Kind::Overflow,
                        {Site(FaultOperation::PixelOffset)},
                        "The pixel offset of the visible window's corner X1, Y2 leaves the range of a double."},
        ExplanationCase{"a column",
                        Kind::InvalidOperation,
                        {Numbers(FaultOperation::Pixel, 'u', 0, {1e300, 5e301, 0})},
                        "A point lands beyond the pixel range: its picture coordinate u = 1e+300 falls at pixel "
                        "column 5e+301, which does not fit a 32-bit integer."},
        ExplanationCase{"a row beyond the doubles",
                        Kind::InvalidOperation,
                        {Numbers(FaultOperation::Pixel, 'v', 0, {2.5, kInfinity, 0})},
                        "A point lands beyond the pixel range: its picture coordinate v = 2.5 falls at pixel row "
                        "beyond the range of a double, which does not fit a 32-bit integer."},
        ExplanationCase{"a viewing direction in a coordinate plane",
                        Kind::DivisionByZero,
                        {Numbers(FaultOperation::ViewIntercept, 'y', 0, {0, 0, 20})},
                        "The view set-up divides 1 by the viewing direction's y component, which is 0 at a horizontal "
                        "angle of 0 and a vertical angle of 20 degrees: the viewing direction lies in a coordinate "
                        "plane, and the y axis never meets the picture plane."},
        ExplanationCase{"a viewing direction nearly in a coordinate plane",
                        Kind::Overflow,
                        {Numbers(FaultOperation::ViewIntercept, 'z', 0, {1e-320, 30, 1e-318})},
                        "The view set-up divides 1 by the viewing direction's z component, which is 1e-320 at a "
                        "horizontal angle of 30 and a vertical angle of 1e-318 degrees, so small that the quotient "
                        "leaves the range of a double."},
        ExplanationCase{"a point in the eye's plane",
                        Kind::DivisionByZero,
                        {Points(FaultOperation::CentralProjection, {1, 2, 3, 1})},
                        "The central projection divides by how far (1, 2, 3) lies in front of the eye along the "
                        "viewing direction, and that is 0: the point lies in the plane through the eye across the "
                        "viewing direction."},
        ExplanationCase{"a central projection too far",
                        Kind::Overflow,
                        {Points(FaultOperation::CentralProjection, {1, 2, 3, 1})},
                        "The central projection of (1, 2, 3) leaves the range of a double."},
        ExplanationCase{"a point at the eye",
                        Kind::InvalidOperation,
                        {Points(FaultOperation::SphericalProjection, {0.5, -1, 40, 1})},
                        "The spherical projection divides by the distance of (0.5, -1, 40) from the eye, and that is "
                        "0: the point is the eye."},
        ExplanationCase{"a spherical projection too far",
                        Kind::Overflow,
                        {Points(FaultOperation::SphericalProjection, {0.5, -1, 40, 1})},
                        "The spherical projection of (0.5, -1, 40) leaves the range of a double."},
        ExplanationCase{"dy/dx too large",
                        Kind::Overflow,
                        {Numbers(FaultOperation::AxisPhi, 0, 0, {1e-300, 1e300, 5})},
                        "phi = arctan(dy/dx): dx is so small beside dy that dy/dx leaves the range of a double."},
        ExplanationCase{"an axis parallel to the y-z plane",
                        Kind::DivisionByZero,
                        {Numbers(FaultOperation::AxisPhi, 0, 0, {0, 19, 35})},
                        "phi = arctan(dy/dx) needs dx != 0: the axis is parallel to the y-z plane (Q.x = P.x)."},
        ExplanationCase{"an axis parallel to z",
                        Kind::InvalidOperation,
                        {Numbers(FaultOperation::AxisPhi, 0, 0, {0, 0, 35})},
                        "phi = arctan(dy/dx) is 0/0: the axis is parallel to the z axis (Q.x = P.x and Q.y = P.y), so "
                        "no turn about z brings it into the x-z plane; it already is the z direction."},
        ExplanationCase{"P = Q for phi", Kind::InvalidOperation, {Numbers(FaultOperation::AxisPhi, 0, 0, {0, 0, 0})},
                        kNoAxis},
        ExplanationCase{"r/dz too large",
                        Kind::Overflow,
                        {Numbers(FaultOperation::AxisTheta, 0, 0, {9, 19, 1e-300})},
                        "theta = arctan(r/dz): dz is so small beside r that r/dz leaves the range of a double."},
        ExplanationCase{"an axis parallel to the x-y plane",
                        Kind::DivisionByZero,
                        {Numbers(FaultOperation::AxisTheta, 0, 0, {9, 19, 0})},
                        "theta = arctan(r/dz) needs dz != 0: the axis is parallel to the x-y plane (Q.z = P.z)."},
        ExplanationCase{"P = Q by atan2", Kind::InvalidOperation, {Site(FaultOperation::AxisDirection)}, kNoAxis},
        ExplanationCase{"the factors' products",
                        Kind::Overflow,
                        {Site(FaultOperation::AxisFactors)},
                        "The coordinates are so large that a product leaves the range of a double."},
        ExplanationCase{"a segment",
                        Kind::InvalidOperation,
                        {Points(FaultOperation::Segment, {1e300, 0, 3, 1}, {1, 0, 3, 1})},
                        "It arose on the segment from (1e+300, 0, 3) to (1, 0, 3)."},
        ExplanationCase{"the axes", Kind::InvalidOperation, {Site(FaultOperation::DrawingAxes)},
                        "It arose while drawing the axes."},
        ExplanationCase{"the box", Kind::InvalidOperation, {Site(FaultOperation::DrawingBox)},
                        "It arose while drawing the box."},
        ExplanationCase{"PQ", Kind::InvalidOperation, {Site(FaultOperation::DrawingAxisPQ)},
                        "It arose while drawing the axis PQ."},
        ExplanationCase{"a step drawn", Kind::InvalidOperation, {Count(FaultOperation::DrawingStep, 25)},
                        "It arose while drawing step 25 of the turn."},
        ExplanationCase{"a step turned", Kind::Overflow, {Count(FaultOperation::TurningBox, 3)},
                        "It arose while turning the box for step 3."},
        ExplanationCase{"M", Kind::DivisionByZero, {Site(FaultOperation::ComposingM)},
                        "It arose while composing the matrix M of one step of the turn."},
        ExplanationCase{"the last erase", Kind::InvalidOperation, {Site(FaultOperation::ErasingLastPosition)},
                        "It arose while erasing the last position of the turn."},
        ExplanationCase{"a field", Kind::Overflow, {Text(FaultOperation::ReadingField, "EditB2")},
                        "It stands in the field EditB2 (corner B, y)."},
        ExplanationCase{"a field the panel lacks", Kind::Overflow, {Text(FaultOperation::ReadingField, "EditW")},
                        "It stands in the field EditW."},
        ExplanationCase{"a number in a field",
                        Kind::Overflow,
                        {Text(FaultOperation::NumberText, "1e999"), Text(FaultOperation::ReadingField, "EditP3")},
                        "The number \"1e999\" is beyond the range of a double, whose largest value is about 1.8e308. "
                        "It stands in the field EditP3 (axis point P, z)."},
        ExplanationCase{"a corner of a turned box",
                        Kind::InvalidOperation,
                        {Numbers(FaultOperation::Pixel, 'u', 0, {1e12, 2e13, 0}),
                         Points(FaultOperation::Segment, {1, 0, 3, 1}, {1, 5, 3, 1}),
                         Count(FaultOperation::DrawingStep, 100)},
                        "A point lands beyond the pixel range: its picture coordinate u = 1e+12 falls at pixel column "
                        "2e+13, which does not fit a 32-bit integer. It arose on the segment from (1, 0, 3) to (1, 5, "
                        "3). It arose while drawing step 100 of the turn."}),
    [](const testing::TestParamInfo<ExplanationCase>& info) {
        // GoogleTest wants parameter names that are unique and free of spaces and punctuation. "P
        // = Q for phi" becomes "P___Q_for_phi", one underscore for each character replaced.
        std::string name;
        // The cast matters because isalnum is undefined for a negative value other than EOF, which
        // a plain char can hold where char is signed.
        for (const char c : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// Pairs a kind with the message it must show, apart from any explanation.
struct MessageCase {
    Kind kind;
    // A reference, not a copy: it has to be bound to a std::string that outlives the tests. A
    // literal written in its place would create a temporary that is gone before the test reads it.
    const std::string& message;
};

class Messages : public testing::TestWithParam<MessageCase> {};

// Whatever the account, the message stays the platform's.
TEST_P(Messages, StayTheFaultsOwn) {
    const MessageCase& c = GetParam();
    FloatingPointFault fault(c.kind);
    // Gives the fault an account, without which the test would prove little: the words about step
    // 7 belong in the explanation and must not leak into the message.
    fault.AddSite(Count(FaultOperation::DrawingStep, 7));
    // Compares characters, not pointers, because the expected side is a std::string.
    EXPECT_EQ(fault.what(), c.message);
    EXPECT_EQ(ReportOf(fault).message, c.message);
}

// One case for each kind used in this test. Without a name function GoogleTest numbers them from
// 0, so their order here decides which number a failure shows.
INSTANTIATE_TEST_SUITE_P(Kinds, Messages,
                         testing::Values(MessageCase{Kind::DivisionByZero, kDivisionByZero},
                                         MessageCase{Kind::InvalidOperation, kInvalidOperation},
                                         MessageCase{Kind::Overflow, kOverflow}));
