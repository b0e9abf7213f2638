// Exploring the scene as changes to the field texts.
#include "rotaxis/engine/explore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "rotaxis/core.h"

using namespace rotaxis;

namespace {

std::string& TextOf(FieldTexts& texts, Field field) { return texts[static_cast<size_t>(field)]; }
const std::string& TextOf(const FieldTexts& texts, Field field) { return texts[static_cast<size_t>(field)]; }

FieldTexts With(Field field, const char* text) {
    FieldTexts texts = InitialFieldTexts();
    TextOf(texts, field) = text;
    return texts;
}

// printf's fixed decimals without trailing zeros: another way to the texts.
std::string Trimmed(double x, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, x);
    std::string trimmed = text;
    if (trimmed.find('.') != std::string::npos) {
        while (trimmed.back() == '0') trimmed.pop_back();
        if (trimmed.back() == '.') trimmed.pop_back();
    }
    return trimmed == "-0" ? "0" : trimmed;
}

// Y2 for one scale along both axes, by the formula: H (X2 - X1) / W + Y1.
std::string EqualScaleText(const FieldTexts& texts, int32_t W, int32_t H) {
    const double x1 = std::stod(TextOf(texts, Field::X1)), x2 = std::stod(TextOf(texts, Field::X2));
    const double y1 = std::stod(TextOf(texts, Field::Y1));
    return FormatFixed(H * (x2 - x1) / W + y1, 4, 2);
}

// How many pixels a picture of H rows is out of square over its height with
// the window the texts give: the top Y2 shows against H (X2 - X1) / W + Y1.
double PixelsOutOfSquare(const FieldTexts& texts, int32_t W, int32_t H) {
    const double x1 = std::stod(TextOf(texts, Field::X1)), x2 = std::stod(TextOf(texts, Field::X2));
    const double y1 = std::stod(TextOf(texts, Field::Y1)), y2 = std::stod(TextOf(texts, Field::Y2));
    return H * std::fabs(y2 - (H * (x2 - x1) / W + y1)) / std::fabs(y2 - y1);
}

// The window's X1, X2 as the core gives them; Y1 moved by less than a
// hundredth; Y2 computed; square within a pixel.
void ExpectTheWindowSquareInTheFields(const FieldTexts& texts, const WindowRange& window, int32_t W, int32_t H) {
    EXPECT_EQ(TextOf(texts, Field::X1), Trimmed(window.X1, 4));
    EXPECT_EQ(TextOf(texts, Field::X2), Trimmed(window.X2, 4));
    EXPECT_LT(std::fabs(std::stod(TextOf(texts, Field::Y1)) - window.Y1), 0.01);
    EXPECT_EQ(TextOf(texts, Field::Y1), Trimmed(std::stod(TextOf(texts, Field::Y1)), 4));
    EXPECT_EQ(TextOf(texts, Field::Y2), EqualScaleText(texts, W, H));
    EXPECT_LE(PixelsOutOfSquare(texts, W, H), 1.0);
}

// Only the named fields differ from the texts explored from.
void ExpectOnlyChanged(const FieldTexts& from, const FieldTexts& to, std::initializer_list<Field> changed) {
    for (const EditField& field : kEditFields) {
        bool named = false;
        for (const Field f : changed) named |= f == field.field;
        if (!named) {
            EXPECT_EQ(TextOf(to, field.field), TextOf(from, field.field)) << field.name;
        }
    }
}

struct OrbitCase {
    const char* alfa;
    const char* beta;
    double dAlfa, dBeta;
    const char* newAlfa;
    const char* newBeta;
};

class Orbits : public testing::TestWithParam<OrbitCase> {};

}  // namespace

TEST_P(Orbits, TurnTheAnglesWithTwoDecimalsAtMost) {
    const OrbitCase& c = GetParam();
    FieldTexts texts = InitialFieldTexts();
    TextOf(texts, Field::Alfa) = c.alfa;
    TextOf(texts, Field::Beta) = c.beta;
    const std::optional<FieldTexts> orbited = Orbited(texts, c.dAlfa, c.dBeta);
    ASSERT_TRUE(orbited);
    EXPECT_EQ(TextOf(*orbited, Field::Alfa), c.newAlfa);
    EXPECT_EQ(TextOf(*orbited, Field::Beta), c.newBeta);
    ExpectOnlyChanged(texts, *orbited, {Field::Alfa, Field::Beta});
}

INSTANTIATE_TEST_SUITE_P(Cases, Orbits,
                         testing::Values(OrbitCase{"30", "20", -10, 5, "20", "25"},
                                         OrbitCase{"30", "20", 0.123, -0.456, "30.12", "19.54"},
                                         OrbitCase{"3", "20", -10, 0, "353", "20"},
                                         OrbitCase{"30", "85", 0, 10, "30", "90"},
                                         OrbitCase{" 30 ", "20", 2.5, 0, "32.5", "20"}));

TEST(Explore, NothingToExploreFromAFieldBeyondTheDoubles) {
    EXPECT_FALSE(Orbited(With(Field::Beta, "1e999"), 1, 1));
    EXPECT_FALSE(Zoomed(With(Field::Y2, "1e999"), 1, 500, 500));
    EXPECT_FALSE(Fitted(With(Field::Q2, "1e999"), AxisMethod::Classic, 500, 500));
    EXPECT_FALSE(Fitted(With(Field::Alfa, "1e999"), AxisMethod::Classic, 500, 500));
}

TEST(Explore, AZoomIsTheCoresZoomAsTheFieldsShowIt) {
    const FieldTexts texts = InitialFieldTexts();
    for (const int notches : {1, -1, 3, -7}) {
        const std::optional<FieldTexts> zoomed = Zoomed(texts, notches, 500, 400);
        ASSERT_TRUE(zoomed);
        const WindowRange expected = ZoomWindow(-10, 20, -15, 15, std::pow(kZoomPerNotch, notches), 500, 400);
        ExpectTheWindowSquareInTheFields(*zoomed, expected, 500, 400);
        ExpectOnlyChanged(texts, *zoomed, {Field::X1, Field::X2, Field::Y1, Field::Y2});
    }
}

TEST(Explore, HomeIsTheInitialViewWithY2ForThePicture) {
    FieldTexts texts = InitialFieldTexts();
    for (const Field field : {Field::Alfa, Field::Beta, Field::X1, Field::X2, Field::Y1, Field::Y2, Field::Q1})
        TextOf(texts, field) = "7";
    const FieldTexts home = AtHome(texts, 500, 250);
    for (const Field field : {Field::Alfa, Field::Beta, Field::X1, Field::X2, Field::Y1})
        EXPECT_EQ(TextOf(home, field), Describe(field).initialText);
    EXPECT_EQ(TextOf(home, Field::Y2), "0.00");  // 250 (20 + 10) / 500 - 15
    EXPECT_EQ(TextOf(home, Field::Q1), "7");
    // A picture without width: Y2 keeps its text.
    EXPECT_EQ(TextOf(AtHome(texts, 0, 250), Field::Y2), "7");
}

// The fitted window holds every position of the box and PQ: checked
// against the core's fit as the fields show it.
TEST(Explore, AFitIsTheCoresFitAsTheFieldsShowIt) {
    const FieldTexts texts = With(Field::Alfa, "60");
    const std::optional<FieldTexts> fitted = Fitted(texts, AxisMethod::Classic, 500, 500);
    ASSERT_TRUE(fitted);
    Camera camera;
    camera.SetAxonometric(60, 20);
    StartScene scene;
    ReadBox(texts, scene);
    const WindowRange expected = FitTurn(camera, scene, 500, 500);
    ExpectTheWindowSquareInTheFields(*fitted, expected, 500, 500);
    ExpectOnlyChanged(texts, *fitted, {Field::X1, Field::X2, Field::Y1, Field::Y2});
}

// Y2 shows two decimals: notch after notch the picture stays square within a
// pixel, and where the fields cannot keep it so the zoom stops.
TEST(Explore, ADeepZoomStaysSquareAndThenStops) {
    for (const auto& [W, H] : {std::pair<int32_t, int32_t>{500, 500}, {500, 400}, {640, 480}, {333, 500}}) {
        FieldTexts texts = InitialFieldTexts();
        int notches = 0;
        for (; notches < 100; ++notches) {
            const std::optional<FieldTexts> zoomed = Zoomed(texts, 1, W, H);
            ASSERT_TRUE(zoomed);
            EXPECT_LE(PixelsOutOfSquare(*zoomed, W, H), 1.0) << W << "x" << H << " after " << notches + 1;
            if (*zoomed == texts) break;
            texts = *zoomed;
        }
        // From 30 units across to a few hundredths, and then no further.
        EXPECT_LT(notches, 100) << W << "x" << H;
        const double width = std::stod(TextOf(texts, Field::X2)) - std::stod(TextOf(texts, Field::X1));
        EXPECT_LT(width, 0.1) << W << "x" << H;
        EXPECT_EQ(Zoomed(texts, 3, W, H), texts) << W << "x" << H;
    }
}

// A turn smaller than the fields can show square gets the narrowest window
// that they can.
TEST(Explore, AFitOfATinyTurnIsSquare) {
    // Every corner and P at the origin, Q a few thousandths from it.
    FieldTexts texts = InitialFieldTexts();
    for (const EditField& field : kEditFields)
        if (field.field <= Field::Dc3 || (field.field >= Field::P1 && field.field <= Field::P3))
            TextOf(texts, field.field) = "0";
    TextOf(texts, Field::Q1) = "0.001";
    TextOf(texts, Field::Q2) = "0.002";
    TextOf(texts, Field::Q3) = "0.003";
    for (const auto& [W, H] : {std::pair<int32_t, int32_t>{500, 500}, {500, 400}, {333, 500}}) {
        const std::optional<FieldTexts> fitted = Fitted(texts, AxisMethod::Classic, W, H);
        ASSERT_TRUE(fitted);
        EXPECT_LE(PixelsOutOfSquare(*fitted, W, H), 1.0) << W << "x" << H;
    }
}
