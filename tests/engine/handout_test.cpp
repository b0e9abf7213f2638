// A handout: the sheet as it is turned, and the caption that says what the
// drawing shows, its angles worked out here by the C library.
#include "rotaxis/engine/handout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>

#include "initial_scene.h"
#include "rotaxis/engine/text.h"

using namespace rotaxis;

using rotaxis::AxisMethod;

namespace {

std::string DegreesText(double radians) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f\u00b0", radians * 180 / std::numbers::pi);
    return text;
}

}  // namespace

TEST(Handout, TheSheetIsTurnedAsAsked) {
    struct Case {
        HandoutPage page;
        double width, height;
    };
    const Case cases[] = {
        {{Paper::A4, PaperOrientation::Landscape}, 297, 210},
        {{Paper::A4, PaperOrientation::Portrait}, 210, 297},
        {{Paper::Letter, PaperOrientation::Landscape}, 279.4, 215.9},
        {{Paper::Letter, PaperOrientation::Portrait}, 215.9, 279.4},
    };
    for (const Case& c : cases) {
        const Millimetres sheet = SheetSize(c.page);
        EXPECT_EQ(sheet.width, c.width);
        EXPECT_EQ(sheet.height, c.height);
    }
}

// The initial axis, d = (9, 19, 35): phi = -arctan(19/9) as dx > 0, theta =
// arctan(r/dz); the description's first line heads the caption.
TEST(Handout, TheCaptionSaysWhatTheDrawingShows) {
    const double r = std::sqrt(9.0 * 9 + 19 * 19);
    const std::vector<std::string> expected{
        "The initial values",
        "P = (1, 1, -15), Q = (10, 20, 20), d = Q \u2212 P = (9, 19, 35)",
        "\u03c6 = " + DegreesText(-std::atan(19.0 / 9)) + ", \u03b8 = " + DegreesText(std::atan(r / 35)) +
            ", found with the arctangents",
        "step 100 of 100",
    };
    EXPECT_EQ(
        HandoutCaption(InitialFieldTexts(), AxisMethod::Classic, "The initial values\nand more", "step 100 of 100"),
        expected);
}

// A long description heads the caption in at most kLongestHandoutHeading
// characters, cut between words with an ellipsis; the facts follow it whole.
TEST(Handout, ALongDescriptionIsShortened) {
    const std::vector<std::string> facts =
        HandoutCaption(InitialFieldTexts(), AxisMethod::Classic, "", "step 100 of 100");
    std::string sixThousand;
    while (sixThousand.size() < 6000) sixThousand += "An \u00e9l\u00e8ve's long description. ";
    const std::string exact(kLongestHandoutHeading, 'x');
    struct Case {
        std::string description, heading;
    };
    const std::vector<Case> cases = {
        {exact + "\nmore", exact},
        {exact + "x", std::string(kLongestHandoutHeading - 1, 'x') + "\u2026"},
        {sixThousand, ""},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> caption =
            HandoutCaption(InitialFieldTexts(), AxisMethod::Classic, c.description, "step 100 of 100");
        ASSERT_EQ(caption.size(), facts.size() + 1);
        EXPECT_EQ(std::vector<std::string>(caption.begin() + 1, caption.end()), facts);
        EXPECT_LE(CharacterCount(caption[0]), kLongestHandoutHeading);
        if (!c.heading.empty()) {
            EXPECT_EQ(caption[0], c.heading);
        }
    }
    // Cut after a whole word: the text before the ellipsis begins the description and the description goes on with a space.
    const std::string heading = HandoutCaption(InitialFieldTexts(), AxisMethod::Classic, sixThousand, "")[0];
    ASSERT_TRUE(heading.ends_with("\u2026"));
    const std::string kept = heading.substr(0, heading.size() - std::string("\u2026").size());
    EXPECT_TRUE(sixThousand.starts_with(kept + " "));
    EXPECT_GT(CharacterCount(kept), kLongestHandoutHeading - 30);
}

// An axis parallel to z: the arctangents cannot find the angles, and the
// caption says why; atan2 finds them. No description, no heading.
TEST(Handout, TheCaptionSaysWhyTheAnglesCannotBeFound) {
    FieldTexts texts = InitialFieldTexts();
    texts[static_cast<size_t>(Field::Q1)] = "1";
    texts[static_cast<size_t>(Field::Q2)] = "1";
    const std::vector<std::string> classic = HandoutCaption(texts, AxisMethod::Classic, "", "");
    ASSERT_EQ(classic.size(), 2u);
    EXPECT_EQ(classic[1], "\u03c6 and \u03b8 cannot be found with the arctangents: Invalid floating point operation");
    const std::vector<std::string> atan2 = HandoutCaption(texts, AxisMethod::Atan2, "", "");
    ASSERT_EQ(atan2.size(), 2u);
    EXPECT_EQ(atan2[1], "\u03c6 = 0.00\u00b0, \u03b8 = 0.00\u00b0, found with atan2");
}
