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
        EXPECT_EQ(TextOf(*zoomed, Field::X1), Trimmed(expected.X1, 4));
        EXPECT_EQ(TextOf(*zoomed, Field::X2), Trimmed(expected.X2, 4));
        EXPECT_EQ(TextOf(*zoomed, Field::Y1), Trimmed(expected.Y1, 4));
        EXPECT_EQ(TextOf(*zoomed, Field::Y2), EqualScaleText(*zoomed, 500, 400));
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
    TDraw3D view;
    view.SetView(60, 20);
    StartScene scene;
    ReadBox(texts, scene);
    const WindowRange expected = FitTurn(view, scene, 500, 500);
    EXPECT_EQ(TextOf(*fitted, Field::X1), Trimmed(expected.X1, 4));
    EXPECT_EQ(TextOf(*fitted, Field::X2), Trimmed(expected.X2, 4));
    EXPECT_EQ(TextOf(*fitted, Field::Y1), Trimmed(expected.Y1, 4));
    EXPECT_EQ(TextOf(*fitted, Field::Y2), EqualScaleText(*fitted, 500, 500));
    ExpectOnlyChanged(texts, *fitted, {Field::X1, Field::X2, Field::Y1, Field::Y2});
}
