/*
 * Works out the sheet size of a printed handout and the lines of its caption. HandoutCaption
 * computes P, Q and the angles afresh from the field texts, through ReadBox and Decompose, and
 * needs no drawn scene. A text that cannot be read becomes a line of the caption instead of ending
 * it.
 */
#include "rotaxis/engine/handout.h"

#include <numbers>
#include <string_view>
#include <utility>

#include "rotaxis/decomposition.h"
#include "rotaxis/engine/number_format.h"
#include "rotaxis/engine/text.h"
#include "rotaxis/floating_point.h"
#include "rotaxis/start_scene.h"

namespace rotaxis {

namespace {

std::string Point(const TPoint3D& p) {
    return "(" + ShortestNumberText(p.x) + ", " + ShortestNumberText(p.y) + ", " + ShortestNumberText(p.z) + ")";
}

std::string Degrees(double radians) { return Decimals(radians * 180 / std::numbers::pi, 2) + "\u00b0"; }

bool StartsACharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

// The description's first line, cut between words with an ellipsis when it
// is longer than the heading may be.
std::string Heading(std::string_view line) {
    if (CharacterCount(line) <= kLongestHandoutHeading) return std::string(line);
    // The byte where the character after the first kLongestHandoutHeading − 1 begins.
    size_t end = 0;
    for (size_t characters = 0; end < line.size(); ++end) {
        // The count rises only at a byte that begins a character. With a limit of 5 the loop stops
        // at the fifth character, which leaves four and room for the ellipsis.
        if (StartsACharacter(line[end]) && characters++ == kLongestHandoutHeading - 1) break;
    }
    const size_t space = line.substr(0, end).find_last_of(' ');
    // A single long word has no space to cut at and is cut in the middle; a space at the very
    // start is passed over, as it would leave nothing before the ellipsis.
    if (space != std::string_view::npos && space > 0) end = space;
    return std::string(line.substr(0, end)) + "\u2026";
}

}  // namespace

Millimetres SheetSize(const HandoutPage& page) {
    Millimetres sheet = page.paper == Paper::A4 ? Millimetres{210, 297} : Millimetres{215.9, 279.4};
    if (page.orientation == PaperOrientation::Landscape) std::swap(sheet.width, sheet.height);
    return sheet;
}

std::vector<std::string> HandoutCaption(const FieldTexts& texts, AxisMethod method, const std::string& description,
                                        const std::string& shown) {
    std::vector<std::string> lines;
    // Without a line break find returns npos, and substr takes the whole description. An empty
    // first line gives no heading.
    if (const std::string_view first = std::string_view(description).substr(0, description.find('\n')); !first.empty())
        lines.push_back(Heading(first));
    StartScene scene;
    try {
        // Reads the 24 corner fields as well as P and Q, so an unreadable corner also leads to the
        // line in the catch below.
        ReadBox(texts, scene);
        const Decomposition d = Decompose(scene.P, scene.Q, 0, method);
        lines.push_back("P = " + Point(scene.P) + ", Q = " + Point(scene.Q) +
                        ", d = Q \u2212 P = " + Point({d.dx, d.dy, d.dz}));
        const std::string how = method == AxisMethod::Atan2 ? "with atan2" : "with the arctangents";
        // When aligned is empty, fault must hold the reason, because it is read without a test.
        lines.push_back(d.aligned ? "\u03c6 = " + Degrees(d.aligned->phi) + ", \u03b8 = " + Degrees(d.aligned->theta) +
                                        ", found " + how
                                  : "\u03c6 and \u03b8 cannot be found " + how + ": " + d.fault->what());
    } catch (const FloatingPointFault& fault) {
        lines.push_back(std::string("The fields cannot be read: ") + fault.what());
    }
    if (!shown.empty()) lines.push_back(shown);
    return lines;
}

}  // namespace rotaxis
