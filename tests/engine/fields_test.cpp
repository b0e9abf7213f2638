// The table of edit fields and how their texts are read.
#include "rotaxis/engine/fields.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "fault_matchers.h"
#include "initial_scene.h"
#include "rotaxis/core.h"

using namespace rotaxis;

namespace {

size_t IndexOf(Field field) { return static_cast<size_t>(field); }

struct NamedField {
    const char* name;
    Field field;
    const char* meaning;
    const char* accessibleName;
};

class FieldTable : public testing::TestWithParam<NamedField> {};

}  // namespace

TEST(Fields, TheTableHasOneRowForEachFieldInItsOrder) {
    ASSERT_EQ(kEditFields.size(), size_t(kFieldCount));
    std::set<std::string> names;
    for (size_t i = 0; i < kEditFields.size(); ++i) {
        EXPECT_EQ(IndexOf(kEditFields[i].field), i);
        EXPECT_TRUE(names.insert(kEditFields[i].name).second) << kEditFields[i].name;
        EXPECT_EQ(std::string(kEditFields[i].name).rfind("Edit", 0), 0u) << kEditFields[i].name;
    }
}

TEST_P(FieldTable, NamesMeaningsAndAccessibleNames) {
    const NamedField& row = GetParam();
    ASSERT_EQ(FieldNamed(row.name), row.field);
    EXPECT_EQ(MeaningOf(Describe(row.field)), row.meaning);
    EXPECT_EQ(AccessibleNameOf(Describe(row.field)), row.accessibleName);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FieldTable,
    testing::Values(NamedField{"EditA1", Field::A1, "corner A, x", "Corner A, x"},
                    NamedField{"EditAc3", Field::Ac3, "corner A\u2032, z", "Corner A\u2032, z"},
                    NamedField{"EditDc2", Field::Dc2, "corner D\u2032, y", "Corner D\u2032, y"},
                    NamedField{"EditAlfa", Field::Alfa, "horizontal viewing angle, degrees from the x axis toward y",
                               "Horizontal viewing angle, degrees"},
                    NamedField{"EditBeta", Field::Beta, "vertical viewing angle, degrees above the xy plane",
                               "Vertical viewing angle, degrees"},
                    NamedField{"EditX1", Field::X1, "left edge of the visible window", "Visible window, left edge X1"},
                    NamedField{"EditY2", Field::Y2, "top edge of the visible window, computed for an equal scale",
                               "Visible window, top edge Y2, computed"},
                    NamedField{"EditP3", Field::P3, "axis point P, z", "Axis point P, z"},
                    NamedField{"EditQ1", Field::Q1, "axis point Q, x", "Axis point Q, x"}),
    [](const testing::TestParamInfo<NamedField>& info) { return std::string(info.param.name); });

TEST(Fields, OnlyExactNamesAreKnown) {
    for (const char* name : {"", "EditA", "edita1", "EditA1 ", " EditA1", "EditZ9", "A1"})
        EXPECT_EQ(FieldNamed(name), std::nullopt) << name;
}

TEST(Fields, OnlyY2IsComputedAndOnlyX1X2Y1SetTheScale) {
    for (const EditField& field : kEditFields) {
        EXPECT_EQ(IsInputField(field.field), field.field != Field::Y2) << field.name;
        const bool scale = field.field == Field::X1 || field.field == Field::X2 || field.field == Field::Y1;
        EXPECT_EQ(IsScaleField(field.field), scale) << field.name;
    }
}

TEST(Fields, InitialTextsAreTheTables) {
    const FieldTexts texts = InitialFieldTexts();
    for (const EditField& field : kEditFields) EXPECT_EQ(texts[IndexOf(field.field)], field.initialText);
}

// The initial texts read as the initial scene of the core's tests.
TEST(Fields, TheInitialTextsReadAsTheInitialScene) {
    TDraw3D view;
    StartScene scene;
    ReadSetting(InitialFieldTexts(), view, scene);
    ReadBox(InitialFieldTexts(), scene);
    EXPECT_EQ(view.X1, initial_scene::kX1);
    EXPECT_EQ(view.X2, initial_scene::kX2);
    EXPECT_EQ(view.Y1, initial_scene::kY1);
    EXPECT_EQ(view.Y2, initial_scene::kY2);
    EXPECT_EQ(scene.Alfa, initial_scene::kAlfa);
    EXPECT_EQ(scene.Beta, initial_scene::kBeta);
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(scene.Box[i].x, initial_scene::kBox[i].x);
        EXPECT_EQ(scene.Box[i].y, initial_scene::kBox[i].y);
        EXPECT_EQ(scene.Box[i].z, initial_scene::kBox[i].z);
        EXPECT_EQ(scene.Box[i].w, 1);
    }
    EXPECT_EQ(scene.P.x, initial_scene::kP.x);
    EXPECT_EQ(scene.P.z, initial_scene::kP.z);
    EXPECT_EQ(scene.Q.y, initial_scene::kQ.y);
}

// A field beyond the double range is named in the explanation; the fields
// read before it are stored.
TEST(Fields, AFieldThatOverflowsIsNamedAndTheOnesBeforeItStay) {
    FieldTexts texts = InitialFieldTexts();
    texts[IndexOf(Field::B2)] = "1e999";
    StartScene scene;
    try {
        ReadBox(texts, scene);
        FAIL() << "no fault";
    } catch (const FloatingPointFault& fault) {
        EXPECT_EQ(std::string(fault.what()), kOverflow);
        EXPECT_NE(fault.explanation().find("It stands in the field EditB2 (corner B, y)."), std::string::npos)
            << fault.explanation();
    }
    EXPECT_EQ(scene.Box[1].x, 1);  // B's x came before
    EXPECT_EQ(scene.Box[1].y, 0);  // as the scene had it
}

struct ScaleCase {
    const char* x1;
    const char* x2;
    const char* y1;
    int32_t W, H;
    double y2;  // H (X2 - X1) / W + Y1, worked out by hand
    const char* text;
};

class EqualScale : public testing::TestWithParam<ScaleCase> {};

TEST_P(EqualScale, Y2GivesBothAxesOneScale) {
    const ScaleCase& c = GetParam();
    FieldTexts texts = InitialFieldTexts();
    texts[IndexOf(Field::X1)] = c.x1;
    texts[IndexOf(Field::X2)] = c.x2;
    texts[IndexOf(Field::Y1)] = c.y1;
    TDraw3D view;
    EXPECT_EQ(ReadEqualScale(texts, view, c.W, c.H), c.text);
    EXPECT_EQ(view.Y2, c.y2);
}

INSTANTIATE_TEST_SUITE_P(Cases, EqualScale,
                         testing::Values(ScaleCase{"-10", "20", "-15", 500, 500, 15, "15.00"},
                                         ScaleCase{"-8", "20", "-15", 500, 500, 13, "13.00"},
                                         ScaleCase{"0", "10", "0", 400, 300, 7.5, "7.50"},
                                         ScaleCase{"0", "1", "-1", 4, 1, -0.75, "-0.75"}));

struct LessonScaleCase {
    const char* x1;
    const char* x2;
    const char* y1;
    int32_t W, H;
    const char* text;  // what leaving a scale field writes, but for the initial window
};

class EqualScaleOfLesson : public testing::TestWithParam<LessonScaleCase> {};

TEST_P(EqualScaleOfLesson, TheInitialWindowKeepsTheInitialTop) {
    const LessonScaleCase& c = GetParam();
    FieldTexts texts = InitialFieldTexts();
    texts[IndexOf(Field::X1)] = c.x1;
    texts[IndexOf(Field::X2)] = c.x2;
    texts[IndexOf(Field::Y1)] = c.y1;
    TDraw3D view;
    EXPECT_EQ(ReadEqualScaleOfLesson(texts, view, c.W, c.H), c.text);
    TDraw3D left;
    EXPECT_EQ(view.Y2, (ReadEqualScale(texts, left, c.W, c.H), left.Y2));
}

INSTANTIATE_TEST_SUITE_P(Cases, EqualScaleOfLesson,
                         testing::Values(LessonScaleCase{"-10", "20", "-15", 500, 500, "15"},
                                         // the same numbers in other words are not the initial texts
                                         LessonScaleCase{"-10.0", "20", "-15", 500, 500, "15.00"},
                                         LessonScaleCase{"-8", "20", "-15", 500, 500, "13.00"},
                                         // the initial texts in another picture give another top
                                         LessonScaleCase{"-10", "20", "-15", 600, 300, "0.00"}));

TEST(Fields, EqualScaleOfAWindowWithoutWidthFaults) {
    TDraw3D view;
    EXPECT_EQ(FaultOf([&] { ReadEqualScale(InitialFieldTexts(), view, 0, 500); }), kDivisionByZero);
}
