// The table of edit fields and how their texts are read.
#include "rotaxis/engine/fields.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "fault_matchers.h"
#include "initial_scene.h"
#include "rotaxis/core.h"
#include "rotaxis/engine/fault_explanation.h"

using namespace rotaxis;

namespace {

// Checks the table of edit fields row by row, then the functions that turn the fields' texts into
// a window, angles, corners and axis points. A test starts from InitialFieldTexts, replaces a few
// texts at the number of their Field, and hands the whole set to a reader. Both the numbers stored
// in the view or scene and the messages about a text are compared. The same texts are read in two
// ways, by the program's own rules and by strict input, and the later tests set the two side by
// side.
size_t IndexOf(Field field) { return static_cast<size_t>(field); }

// One expected row of the table, written out by hand. The name is looked up with FieldNamed and
// also becomes the end of the test's name, so it must be unique and hold only letters and digits.
struct NamedField {
    const char* name;
    Field field;
    const char* meaning;
    const char* accessibleName;
};

class FieldTable : public testing::TestWithParam<NamedField> {};

}  // namespace

// FieldTexts is indexed by the number of a Field, so row i of the table must describe field i. A
// row out of place would pair one field's text with another's name.
TEST(Fields, TheTableHasOneRowForEachFieldInItsOrder) {
    ASSERT_EQ(kEditFields.size(), size_t(kFieldCount));
    std::set<std::string> names;
    for (size_t i = 0; i < kEditFields.size(); ++i) {
        EXPECT_EQ(IndexOf(kEditFields[i].field), i);
        // insert gives false in second when the name is in the set already, so a duplicate fails
        // at its second row.
        EXPECT_TRUE(names.insert(kEditFields[i].name).second) << kEditFields[i].name;
        // With start 0, rfind can match only at the beginning: 0 means the name starts with
        // "Edit".
        EXPECT_EQ(std::string(kEditFields[i].name).rfind("Edit", 0), 0u) << kEditFields[i].name;
    }
}

TEST_P(FieldTable, NamesMeaningsAndAccessibleNames) {
    const NamedField& row = GetParam();
    // FieldNamed gives an optional, and an empty one equals no field. An unknown name therefore
    // stops the test here, before its row is described.
    ASSERT_EQ(FieldNamed(row.name), row.field);
    EXPECT_EQ(MeaningOf(Describe(row.field)), row.meaning);
    EXPECT_EQ(AccessibleNameOf(Describe(row.field)), row.accessibleName);
}

// The rows take one of each kind: plain and primed corners, both angles, a typed and the computed
// window edge, and the two axis points. The primed letters are compared with U+2032, not with an
// apostrophe.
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
    // Near misses: no text, a missing digit, another case, a space after or before, a field that
    // does not exist, and a name without its prefix. FieldNamed neither trims nor folds case.
    for (const char* name : {"", "EditA", "edita1", "EditA1 ", " EditA1", "EditZ9", "A1"})
        EXPECT_EQ(FieldNamed(name), std::nullopt) << name;
}

TEST(Fields, OnlyY2IsComputedAndOnlyX1X2Y1SetTheScale) {
    // The loop covers the whole table, so a new field counts as typed and without effect on the
    // scale until this test says otherwise.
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
    SceneView view;
    StartScene scene;
    // The window can come only from ReadSetting, since ReadBox is not given the view. Both readers
    // write into the same scene.
    ReadSetting(InitialFieldTexts(), view, scene);
    ReadBox(InitialFieldTexts(), scene);
    EXPECT_EQ(view.Window.X1, initial_scene::kX1);
    EXPECT_EQ(view.Window.X2, initial_scene::kX2);
    EXPECT_EQ(view.Window.Y1, initial_scene::kY1);
    EXPECT_EQ(view.Window.Y2, initial_scene::kY2);
    EXPECT_EQ(scene.Alfa, initial_scene::kAlfa);
    EXPECT_EQ(scene.Beta, initial_scene::kBeta);
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(scene.Box[i].x, initial_scene::kBox[i].x);
        EXPECT_EQ(scene.Box[i].y, initial_scene::kBox[i].y);
        EXPECT_EQ(scene.Box[i].z, initial_scene::kBox[i].z);
        // The fourth coordinate has no edit field; the reader must set it to 1.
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
    // The largest double is about 1.8e308, so 1e999 overflows. B is the second corner, which makes
    // its y Box[1].y in the checks below.
    texts[IndexOf(Field::B2)] = "1e999";
    StartScene scene;
    try {
        ReadBox(texts, scene);
        // Without this line a ReadBox that accepted the text would go straight on to the checks of
        // the scene. The fault is caught here by hand because ExplanationOf needs the exception
        // itself.
        FAIL() << "no fault";
    } catch (const FloatingPointFault& fault) {
        EXPECT_EQ(std::string(fault.what()), kOverflow);
        EXPECT_NE(ExplanationOf(fault).find("It stands in the field EditB2 (corner B, y)."), std::string::npos)
            << ExplanationOf(fault);
    }
    EXPECT_EQ(scene.Box[1].x, 1);  // B's x came before
    EXPECT_EQ(scene.Box[1].y, 0);  // as the scene had it
}

struct ScaleCase {
    const char* x1;
    const char* x2;
    const char* y1;
    int32_t W, H;
    // For 400 x 300 pixels, X from 0 to 10 and Y1 = 0 this is 300 * 10 / 400 + 0 = 7.5.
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
    SceneView view;
    // ReadEqualScale has two results: the text for the Y2 field, with two decimals, and the number
    // it stores in the view. The numbers in the table are exact as doubles, so they can be
    // compared without a tolerance.
    EXPECT_EQ(ReadEqualScale(texts, view, c.W, c.H), c.text);
    EXPECT_EQ(view.Window.Y2, c.y2);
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
    SceneView view;
    // Only the text may differ from ReadEqualScale: the initial window in a 500 x 500 picture
    // gives "15", as the table of fields has it, where the plain calculation writes "15.00".
    EXPECT_EQ(ReadEqualScaleOfLesson(texts, view, c.W, c.H), c.text);
    SceneView left;
    // The comma expression first fills a second view by the plain calculation and then yields its
    // Y2. The outer parentheses keep the macro from taking the commas as separators of its
    // arguments.
    EXPECT_EQ(view.Window.Y2, (ReadEqualScale(texts, left, c.W, c.H), left.Window.Y2));
}

// In the last row the top is 300 * 30 / 600 - 15 = 0, which is not the initial 15, so the
// calculated text is written although the three typed texts are the initial ones.
INSTANTIATE_TEST_SUITE_P(Cases, EqualScaleOfLesson,
                         testing::Values(LessonScaleCase{"-10", "20", "-15", 500, 500, "15"},
                                         // the same numbers in other words are not the initial texts
                                         LessonScaleCase{"-10.0", "20", "-15", 500, 500, "15.00"},
                                         LessonScaleCase{"-8", "20", "-15", 500, 500, "13.00"},
                                         // the initial texts in another picture give another top
                                         LessonScaleCase{"-10", "20", "-15", 600, 300, "0.00"}));

TEST(Fields, EqualScaleOfAWindowWithoutWidthFaults) {
    SceneView view;
    // The zero is the width of the picture, by which the height times X2 - X1 is divided; the
    // texts themselves are good.
    EXPECT_EQ(FaultOf([&] { ReadEqualScale(InitialFieldTexts(), view, 0, 500); }), kDivisionByZero);
}

struct ShortName {
    Field field;
    const char* name;
};

class ShortNames : public testing::TestWithParam<ShortName> {};

TEST_P(ShortNames, ComeFromTheTable) { EXPECT_EQ(ShortNameOf(Describe(GetParam().field)), GetParam().name); }

// A coordinate is shown as its point and axis, while an angle or a window edge keeps its field
// name without "Edit".
INSTANTIATE_TEST_SUITE_P(Rows, ShortNames,
                         testing::Values(ShortName{Field::A1, "A x"}, ShortName{Field::Ac3, "A\u2032 z"},
                                         ShortName{Field::Dc2, "D\u2032 y"}, ShortName{Field::P3, "P z"},
                                         ShortName{Field::Q1, "Q x"}, ShortName{Field::Alfa, "Alfa"},
                                         ShortName{Field::Y1, "Y1"}));

// One text in EditP3, as the program's rules and as strict input read it:
// the note of the Matrices window, or none for a plain number.
struct TypedText {
    const char* text;
    // Empty when the text is not listed at all; otherwise the end of the note, after the quoted
    // text.
    const char* program;  // what the program's rules make of it
    const char* strict;   // what strict input makes of it
};

class TypedTexts : public testing::TestWithParam<TypedText> {};

TEST_P(TypedTexts, AreListedWithWhatTheyReadAs) {
    const TypedText& c = GetParam();
    FieldTexts texts = InitialFieldTexts();
    texts[IndexOf(Field::P3)] = c.text;
    for (const auto& [reading, expected] :
         {std::pair{InputReading::Program, c.program}, std::pair{InputReading::Strict, c.strict}}) {
        // The other fields keep their initial texts, which are plain numbers under both readings,
        // so P3 alone can add an entry.
        const std::vector<LooseText> loose = LooseTexts(texts, reading);
        // Tests the first character: an empty C string begins with its terminating zero.
        if (!*expected) {
            EXPECT_EQ(loose.size(), 0u) << c.text;
            continue;
        }
        ASSERT_EQ(loose.size(), 1u) << c.text;
        EXPECT_EQ(NoteOf(loose.front()), std::string("P z: '") + c.text + "' " + expected);
    }
    // Strict input stops a Start exactly where it lists a text as no number.
    const bool refused = std::string_view(c.strict) == "is not a number";
    // A text beyond the double range is listed under strict input but does not stop a Start, as
    // the last row shows. The view is needed for the comparison above, since == on two char
    // pointers would compare addresses.
    EXPECT_EQ(RefusedByStrictInput(texts), refused ? std::string("P z: '") + c.text + "' is not a number" : "");
}

// The rows show where the readings part. Strict input drops outer spaces and takes a single comma
// as the decimal point and U+2212 as a minus, but refuses a comma together with a point. By the
// program's rules a character after the number can change its value: "-15 " reads as 15 and "2.5x"
// as 25.
INSTANTIATE_TEST_SUITE_P(
    Texts, TypedTexts,
    testing::Values(TypedText{"-15", "", ""}, TypedText{"+.5", "", ""}, TypedText{"2E-3", "", ""},
                    // A plain number beyond the doubles is a fault of the reading, not of the typing.
                    TypedText{"1e999", "", ""}, TypedText{"-15 ", "read as 15", "read as -15"},
                    TypedText{" -15", "read as -15", "read as -15"}, TypedText{"1,5", "read as 1", "read as 1.5"},
                    TypedText{"-1,25", "read as 1", "read as -1.25"}, TypedText{"\u221215", "read as 0", "read as -15"},
                    TypedText{"  2e3 ", "read as 2", "read as 2000"},
                    TypedText{"-15 x", "read as 15", "is not a number"},
                    TypedText{"2.5x", "read as 25", "is not a number"},
                    TypedText{"1,000.5", "read as 1", "is not a number"}, TypedText{"", "read as 0", "is not a number"},
                    TypedText{"-", "read as 0", "is not a number"}, TypedText{".", "read as 0", "is not a number"},
                    TypedText{"1e", "read as 1", "is not a number"},
                    TypedText{"1e999 ", "read as 1", "is beyond the range of a double"}));

TEST(Fields, StrictInputNamesTheFirstFieldThatIsNoNumber) {
    FieldTexts texts = InitialFieldTexts();
    texts[IndexOf(Field::Q1)] = "ten";
    texts[IndexOf(Field::Bc2)] = "5 5";
    // Q1 was spoilt first, but the fields are tried in the order of the table, where the corners
    // come before the axis points. Given a field, as below, the check looks at that one alone.
    EXPECT_EQ(RefusedByStrictInput(texts), "B\u2032 y: '5 5' is not a number");
    EXPECT_EQ(RefusedByStrictInput(texts, Field::Q1), "Q x: 'ten' is not a number");
    EXPECT_EQ(RefusedByStrictInput(texts, Field::A1), "");
    // Y2 is computed, never typed.
    texts = InitialFieldTexts();
    // An empty text in a typed field would be refused by strict input and listed as 0 under the
    // program's rules.
    texts[IndexOf(Field::Y2)] = "";
    EXPECT_EQ(RefusedByStrictInput(texts), "");
    EXPECT_TRUE(LooseTexts(texts, InputReading::Program).empty());
}

// A text is one line in every message, whatever it holds.
TEST(Fields, AControlCharacterIsShownAsItsCode) {
    FieldTexts texts = InitialFieldTexts();
    texts[IndexOf(Field::A1)] = "1\n2";
    // The newline, code 10, appears as the four characters \x0a; the backslash is doubled only for
    // the C++ literal.
    EXPECT_EQ(RefusedByStrictInput(texts), "A x: '1\\x0a2' is not a number");
}

TEST(Fields, StrictInputHandsThePlainNumbersToTheProgramsRules) {
    FieldTexts texts = InitialFieldTexts();
    texts[IndexOf(Field::P3)] = " \u221215,5 ";
    texts[IndexOf(Field::X1)] = "\t-10 ";
    // Under the program's rules the texts pass through untouched, odd spaces included. Strict
    // input rewrites them below as plain numbers, which ReadBox then reads.
    EXPECT_EQ(TextsAsRead(texts, InputReading::Program), texts);
    FieldTexts expected = texts;
    expected[IndexOf(Field::P3)] = "-15.5";
    expected[IndexOf(Field::X1)] = "-10";
    EXPECT_EQ(TextsAsRead(texts, InputReading::Strict), expected);
    StartScene scene;
    ReadBox(TextsAsRead(texts, InputReading::Strict), scene);
    EXPECT_EQ(scene.P.z, -15.5);
}
