#pragma once

#include <string>
#include <vector>

#include "rotaxis/engine/fields.h"
#include "rotaxis/types.h"

namespace rotaxis {

// A drawing printed for a class: the presentation's drawing on a sheet of
// paper, with margins, and a caption under it that says what it shows.

enum class Paper { A4, Letter };
enum class PaperOrientation { Landscape, Portrait };

struct HandoutPage {
    Paper paper = Paper::A4;
    PaperOrientation orientation = PaperOrientation::Landscape;
};

// The sheet's width and height in millimetres, as it is turned.
struct Millimetres {
    double width = 0, height = 0;
};
Millimetres SheetSize(const HandoutPage& page);
inline constexpr double kHandoutMargin = 15;  // millimetres on every side

// The longest heading a caption has, in characters: two lines of the
// caption's letters on the narrowest sheet, so that the drawing and the
// facts under it keep their room whatever the description.
inline constexpr size_t kLongestHandoutHeading = 160;

// The caption's lines, UTF-8: the first line of the lesson's description
// when it has one, shortened between words with an ellipsis when it is
// longer than kLongestHandoutHeading; P, Q and d = Q − P; φ and θ as the method finds them, or
// why it cannot; and what the drawing shows (its legend, `shown`).
std::vector<std::string> HandoutCaption(const FieldTexts& texts, rotaxis::AxisMethod method,
                                        const std::string& description, const std::string& shown);

}  // namespace rotaxis
