// Lessons read from bytes and written back: all or nothing, every key checked.
#include "rotaxis/engine/lesson.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

using namespace rotaxis;

using rotaxis::AxisMethod;
using rotaxis::Projection;

namespace {

// Feeds JSON to ReadLesson and checks the lesson or the exact refusal that comes back, then checks
// the text LessonJson writes for a lesson. The two functions are often joined in a round trip: a
// lesson is written, read again and compared with SameLesson. Good files must give an empty
// problem before their values count, because a refused file gives a lesson with the initial
// values. The refusals stand in one table, in which each row holds the bytes of a file and its
// whole problem text.
const std::string& TextOf(const Lesson& lesson, Field field) { return lesson.texts[static_cast<size_t>(field)]; }

// Compares the values of two lessons member by member. A lesson also remembers the order of the
// keys it was read with, which is not compared here; the tests of order look at the JSON instead.
// A new member must be added to this list, or the round trips and the refusals would pass without
// looking at it. The doubles are compared exactly, since writing and reading must not change them.
bool SameLesson(const Lesson& a, const Lesson& b) {
    return a.texts == b.texts && a.speed == b.speed && a.projection == b.projection && a.eyeDistance == b.eyeDistance &&
           a.axisMethod == b.axisMethod && a.description == b.description && a.checkAngle == b.checkAngle &&
           a.presentation.lineWidth == b.presentation.lineWidth && a.presentation.palette == b.presentation.palette &&
           a.presentation.labels == b.presentation.labels && a.presentation.trace == b.presentation.trace &&
           a.presentation.cornerLabels == b.presentation.cornerLabels &&
           a.presentation.turnedBox == b.presentation.turnedBox && a.strictInput == b.strictInput;
}

struct BadLesson {
    // Becomes the name of the test, with an underscore for each character that is not a letter or
    // digit. Two rows must still differ after that.
    const char* what;
    // A std::string rather than a C string, because some files hold a NUL byte and go on after it.
    std::string bytes;
    std::string problem;  // the whole text
};

class BadLessons : public testing::TestWithParam<BadLesson> {};

}  // namespace

TEST(Lesson, AGoodLessonGivesEveryKey) {
    const LessonReading reading = ReadLesson(R"({
        "format": 2,
        "description": "Caf\u00e9 au lait, \u03c6 = 30\u00b0",
        "fields": {"EditA1": "1,5", "EditAlfa": "  45 ", "EditQ3": "-7"},
        "speed": 7,
        "projection": "spherical",
        "eyeDistance": 25.5,
        "axisMethod": "atan2",
        "checkAngle": -90.5,
        "lineWidth": 6,
        "palette": "colourblind",
        "labels": false,
        "cornerLabels": true,
        "trace": false,
        "turnedBox": true,
        "strictInput": true
    })");
    ASSERT_EQ(reading.problem, "");
    const Lesson& lesson = reading.lesson;
    EXPECT_EQ(lesson.description, "Caf\u00e9 au lait, \u03c6 = 30\u00b0");
    // The texts of fields are kept as typed. The comma and the spaces are left for the reading of
    // the fields, not interpreted or trimmed here.
    EXPECT_EQ(TextOf(lesson, Field::A1), "1,5");
    EXPECT_EQ(TextOf(lesson, Field::Alfa), "  45 ");
    EXPECT_EQ(TextOf(lesson, Field::Q3), "-7");
    EXPECT_EQ(TextOf(lesson, Field::Q2), "20");  // left out: the initial text
    EXPECT_EQ(lesson.speed, 7);
    EXPECT_EQ(lesson.projection, Projection::Spherical);
    EXPECT_EQ(lesson.eyeDistance, 25.5);
    EXPECT_EQ(lesson.axisMethod, AxisMethod::Atan2);
    EXPECT_EQ(lesson.checkAngle, -90.5);
    EXPECT_EQ(lesson.presentation.lineWidth, 6);
    EXPECT_EQ(lesson.presentation.palette, PresentationLook::Palette::ColourBlind);
    EXPECT_FALSE(lesson.presentation.labels);
    EXPECT_FALSE(lesson.presentation.trace);
    EXPECT_TRUE(lesson.presentation.cornerLabels);
    EXPECT_TRUE(lesson.presentation.turnedBox);
    EXPECT_TRUE(lesson.strictInput);
}

// Saved again, a lesson keeps its keys in the order it had them, and the
// keys it lacked follow in the order of a new lesson; nothing is lost.
TEST(Lesson, SavedAgainItKeepsItsKeysInTheirOrder) {
    // The keys stand in an order that LessonJson would not choose for a new lesson. The empty
    // description is written back because the file had the key; a new lesson without a description
    // leaves it out.
    const LessonReading reading = ReadLesson(R"({
        "speed": 4,
        "description": "",
        "format": 1,
        "labels": false,
        "fields": {"EditQ3": "-7"}
    })");
    ASSERT_EQ(reading.problem, "");
    const std::string json = LessonJson(reading.lesson);
    // The first five keys are those of the file in the file's order, and the rest are the missing
    // ones in the order of a new lesson. Increasing places in the text therefore prove both parts
    // of the order at once.
    std::vector<size_t> places;
    for (const char* key : {"\"speed\"", "\"description\"", "\"format\"", "\"labels\"", "\"fields\"", "\"projection\"",
                            "\"eyeDistance\"", "\"axisMethod\"", "\"checkAngle\"", "\"lineWidth\"", "\"palette\"",
                            "\"cornerLabels\"", "\"trace\"", "\"turnedBox\""}) {
        places.push_back(json.find(key));
        // A missing key gives npos, the largest size_t. At the end of the list it would still
        // count as sorted, so its presence is checked by itself.
        EXPECT_NE(places.back(), std::string::npos) << key << " in " << json;
    }
    EXPECT_TRUE(std::is_sorted(places.begin(), places.end())) << json;
    // The file said format 1: saving keeps the place of the key but writes the current format as
    // its value.
    EXPECT_NE(json.find("\"format\": 2"), std::string::npos);
    const LessonReading again = ReadLesson(json);
    ASSERT_EQ(again.problem, "");
    EXPECT_TRUE(SameLesson(again.lesson, reading.lesson));
    // Writing what was just read gives the same bytes, so saving a lesson again and again does not
    // alter the file.
    EXPECT_EQ(LessonJson(again.lesson), json);
}

// A file of format 1 is still read by this program. Keys it leaves out take the initial values and
// are no problem, whatever the format.
TEST(Lesson, FormatOneWithoutAnAxisMethodIsClassic) {
    const LessonReading reading = ReadLesson(R"({"format": 1, "fields": {"EditQ1": "7"}, "speed": 2})");
    ASSERT_EQ(reading.problem, "");
    EXPECT_EQ(reading.lesson.axisMethod, AxisMethod::Classic);
    EXPECT_EQ(TextOf(reading.lesson, Field::Q1), "7");
    EXPECT_EQ(reading.lesson.speed, 2);
    EXPECT_EQ(reading.lesson.projection, Projection::Parallel);
    EXPECT_EQ(reading.lesson.eyeDistance, rotaxis::kDefaultEyeDistance);
}

TEST(Lesson, NumbersMayBeWrittenWithAPoint) {
    // What counts is the value, not the spelling: 1.0 and 3.0 are whole numbers, while 1.5 and 2.5
    // are among the refusals. The other way round, 40 without a point is accepted for the
    // distance.
    const LessonReading reading = ReadLesson(R"({"format": 1.0, "speed": 3.0, "eyeDistance": 40})");
    ASSERT_EQ(reading.problem, "");
    EXPECT_EQ(reading.lesson.speed, 3);
    EXPECT_EQ(reading.lesson.eyeDistance, 40);
}

TEST(Lesson, AByteOrderMarkIsAllowed) {
    // The three bytes are the UTF-8 form of U+FEFF. One mark at the start is skipped; a second one
    // is refused, as the table of bad lessons shows.
    const LessonReading reading = ReadLesson("\xEF\xBB\xBF{\"format\": 1, \"speed\": 2}");
    EXPECT_EQ(reading.problem, "");
    EXPECT_EQ(reading.lesson.speed, 2);
}

TEST(Lesson, BothAxisMethodsGoRoundTrip) {
    for (const AxisMethod method : {AxisMethod::Classic, AxisMethod::Atan2}) {
        // A new lesson each time, so that only the method differs from the initial values. Both
        // methods are tried because one of them is also the default and would come back even if
        // the key were ignored.
        Lesson lesson;
        lesson.axisMethod = method;
        const LessonReading again = ReadLesson(LessonJson(lesson));
        ASSERT_EQ(again.problem, "");
        EXPECT_EQ(again.lesson.axisMethod, method);
    }
    EXPECT_EQ(AxisMethodName(AxisMethod::Classic), "classic");
    EXPECT_EQ(AxisMethodName(AxisMethod::Atan2), "atan2");
}

TEST(Lesson, EverythingGoesRoundTrip) {
    Lesson lesson;
    lesson.texts[static_cast<size_t>(Field::A1)] = "1,5";
    // Quotes, a backslash, a tab and a newline all need escaping in JSON. Neither this text nor
    // the one for Beta is a number: a lesson stores what was typed and does not judge it.
    lesson.texts[static_cast<size_t>(Field::B2)] = "\"quoted\" \\ back\tslash\n";
    lesson.texts[static_cast<size_t>(Field::Beta)] = "\u00bd";
    lesson.speed = 10;
    lesson.projection = Projection::Central;
    // Seventeen significant digits are enough to tell any two doubles apart. A writer that kept
    // fewer could give back a neighbouring number, which the exact comparison in SameLesson would
    // notice.
    lesson.eyeDistance = 12.345678901234567;
    lesson.axisMethod = AxisMethod::Atan2;
    lesson.description = "Een \u201cles\u201d";
    lesson.checkAngle = 12.345678901234567;
    lesson.presentation.lineWidth = 1;
    lesson.presentation.palette = PresentationLook::Palette::ColourBlind;
    lesson.presentation.labels = false;
    lesson.presentation.trace = false;
    lesson.presentation.cornerLabels = true;
    lesson.presentation.turnedBox = true;
    lesson.strictInput = true;
    const LessonReading again = ReadLesson(LessonJson(lesson));
    ASSERT_EQ(again.problem, "");
    EXPECT_TRUE(SameLesson(again.lesson, lesson));
}

// A text that begins with U+FEFF, raw or escaped, is a text like any other.
TEST(Lesson, AZeroWidthNoBreakSpaceIsKept) {
    // The first form holds the three raw bytes, the second the JSON escape for the same character.
    // The literal is split before the 5 because a hexadecimal escape in C++ takes every
    // hexadecimal digit that follows it.
    for (const char* field : {"\"\xEF\xBB\xBF" "5\"", "\"\\ufeff5\""}) {
        const LessonReading reading = ReadLesson(std::string("{\"format\": 2, \"fields\": {\"EditA1\": ") + field + "}}");
        ASSERT_EQ(reading.problem, "") << field;
        // Only a mark at the very start of the file is dropped. Within a text the character
        // belongs to what was typed, and it survives being saved and read again as well.
        EXPECT_EQ(reading.lesson.texts[static_cast<size_t>(Field::A1)], "\xEF\xBB\xBF" "5") << field;
        EXPECT_TRUE(SameLesson(ReadLesson(LessonJson(reading.lesson)).lesson, reading.lesson)) << field;
    }
}

// Every key in the file, in the order of the table, as a teacher reads it;
// Y2 is computed, never stored.
TEST(Lesson, TheJsonWritesEveryKeyInTheOrderOfTheTable) {
    Lesson lesson;
    lesson.description = "The initial values";
    const std::string json = LessonJson(lesson);
    // rfind from position 0 finds the text only at the beginning, so the result 0 means that the
    // file starts with these lines. They fix the indent of four spaces and the place of the
    // description before the fields.
    EXPECT_EQ(json.rfind("{\n    \"format\": 2,\n    \"description\": \"The initial values\",\n    \"fields\": {\n"
                         "        \"EditA1\": \"0\",\n",
                         0),
              0u)
        << json;
    // From the last field to the closing brace, with the initial value of each key. The distance
    // is written as 40.0, with its point, although it is whole.
    EXPECT_NE(json.find("        \"EditQ3\": \"20\"\n    },\n    \"speed\": 1,\n    \"projection\": \"parallel\",\n"
                        "    \"eyeDistance\": 40.0,\n    \"axisMethod\": \"classic\",\n    \"checkAngle\": 3.6,\n"
                        "    \"lineWidth\": 3,\n    \"palette\": \"program\",\n    \"labels\": true,\n"
                        "    \"cornerLabels\": false,\n    \"trace\": true,\n    \"turnedBox\": false\n}\n"),
              std::string::npos)
        << json;
    EXPECT_EQ(json.find("EditY2"), std::string::npos);
    // The file opens with a brace, so even the first field stands after position 0.
    size_t previous = 0;
    for (const EditField& field : kEditFields) {
        if (!IsInputField(field.field)) continue;
        const size_t at = json.find("\"" + std::string(field.name) + "\"");
        // A field that was missing would give npos, and no later place could be greater, so the
        // next field would fail. The last one, EditQ3, has been found with its text above.
        EXPECT_GT(at, previous) << field.name;
        previous = at;
    }
}

TEST(Lesson, ALessonWithoutDescriptionWritesNone) {
    // The key is left out altogether, not written with an empty text. A file that had an empty
    // description keeps the key, as the test of the order shows.
    EXPECT_EQ(LessonJson(Lesson{}).find("description"), std::string::npos);
}

// Strict input is written where a lesson uses it, last, and kept where a
// file had it, false included; a lesson without it is written as before.
TEST(Lesson, StrictInputIsWrittenWhereItWasChosenOrRead) {
    EXPECT_EQ(LessonJson(Lesson{}).find("strictInput"), std::string::npos);
    Lesson strict;
    strict.strictInput = true;
    // ends_with fixes the place too: in a new lesson the key comes after all the others, with no
    // comma behind it.
    EXPECT_TRUE(LessonJson(strict).ends_with("    \"turnedBox\": false,\n    \"strictInput\": true\n}\n"))
        << LessonJson(strict);
    // False is also the initial value, so the value alone could not tell LessonJson to write the
    // key. The lesson must remember that the file had it, and where: between the format and the
    // speed.
    const LessonReading unticked = ReadLesson(R"({"format": 2, "strictInput": false, "speed": 3})");
    ASSERT_EQ(unticked.problem, "");
    EXPECT_FALSE(unticked.lesson.strictInput);
    EXPECT_NE(LessonJson(unticked.lesson).find("{\n    \"format\": 2,\n    \"strictInput\": false,\n    \"speed\": 3"),
              std::string::npos)
        << LessonJson(unticked.lesson);
    // The flag of the lesson decides how the texts of its fields are read, as strict input or by
    // the program's own rules.
    EXPECT_EQ(ReadingOf(strict), InputReading::Strict);
    EXPECT_EQ(ReadingOf(unticked.lesson), InputReading::Program);
}

namespace {

// A choice of the Presentation's look that a lesson keeps as true or false.
struct LookKey {
    std::string key;
    // A pointer to a member lets one loop set and check either choice. The key and the member must
    // name the same choice, as nothing else ties them together.
    bool PresentationLook::*choice;
    bool value;
};

}  // namespace

// Each is written with its value, and read back the same.
TEST(Lesson, TheCornerLabelsAndTheTurnedBoxGoRoundTrip) {
    // Both values of both keys. False is the initial value and true is not, so the rows show that
    // the key is written whether or not the value was changed.
    const LookKey cases[] = {
        {"cornerLabels", &PresentationLook::cornerLabels, true},
        {"cornerLabels", &PresentationLook::cornerLabels, false},
        {"turnedBox", &PresentationLook::turnedBox, true},
        {"turnedBox", &PresentationLook::turnedBox, false},
    };
    for (const LookKey& c : cases) {
        Lesson lesson;
        // The .* operator binds less tightly than the dot, so this is the member of
        // lesson.presentation that c.choice points to.
        lesson.presentation.*c.choice = c.value;
        const std::string json = LessonJson(lesson);
        // The line break and the four spaces tie the match to a key of the outer object, at the
        // start of its line.
        const std::string written = "\n    \"" + c.key + "\": " + (c.value ? "true" : "false");
        EXPECT_NE(json.find(written), std::string::npos) << c.key << " in " << json;
        const LessonReading again = ReadLesson(json);
        ASSERT_EQ(again.problem, "") << c.key;
        EXPECT_EQ(again.lesson.presentation.*c.choice, c.value) << c.key;
        EXPECT_TRUE(SameLesson(again.lesson, lesson)) << c.key;
    }
}

// A file written before the keys were known: neither the corners labelled
// nor the turned box shown, as a new Presentation starts; saved again, it
// gains both keys after its own.
TEST(Lesson, AnOlderFileWithoutTheNewKeysTakesTheInitialValues) {
    // One file without any key of the look, one with two other keys of it, and one with strict
    // input, which a new lesson would write last.
    const std::string files[] = {
        R"({"format": 1, "speed": 2})",
        R"({"format": 2, "checkAngle": 90, "labels": false, "trace": false})",
        R"({"format": 2, "strictInput": true, "description": "no look at all"})",
    };
    for (const std::string& file : files) {
        const LessonReading reading = ReadLesson(file);
        ASSERT_EQ(reading.problem, "") << file;
        EXPECT_FALSE(reading.lesson.presentation.cornerLabels) << file;
        EXPECT_FALSE(reading.lesson.presentation.turnedBox) << file;
        const std::string json = LessonJson(reading.lesson);
        // The turned box ends even the third file: its strict input keeps the early place it had,
        // and the missing keys are added after the file's own.
        EXPECT_TRUE(json.ends_with("    \"turnedBox\": false\n}\n")) << json;
        EXPECT_NE(json.find("    \"cornerLabels\": false,\n"), std::string::npos) << json;
    }
}

TEST_P(BadLessons, AreRefusedWholeWithTheProblem) {
    const BadLesson& bad = GetParam();
    const LessonReading reading = ReadLesson(bad.bytes);
    // The whole text is compared, so a change of wording in a message, or in the JSON library's
    // own message within it, must be made in the table too.
    EXPECT_EQ(reading.problem, bad.problem);
    // The lesson must equal a new one, also where good keys came before the bad one. A caller that
    // looked only at the lesson would find initial values, never a mixture.
    EXPECT_TRUE(SameLesson(reading.lesson, Lesson{}));
}

// Bytes are counted from 1: the file cut short has 12, so its end is reported at byte 13. Some
// rows fix which problem wins. A key given twice is reported before the format 99 it carries, and
// a number too small to be told from 0 before the rule that the distance is above 1. The text
// "1e-400" in a field is no JSON number and passes. The rows with a NUL byte give their length,
// because a string made from a plain literal would end at that byte.
INSTANTIATE_TEST_SUITE_P(
    Kinds, BadLessons,
    testing::Values(
        BadLesson{"larger than 1 MB", "{\"format\": 1, \"description\": \"" + std::string(kLargestLesson, 'x') + "\"}",
                  "the file is larger than 1 MB: it is not a lesson"},
        BadLesson{"not UTF-8", "{\"format\": 1, \"description\": \"caf\xe9\"}", "the file is not UTF-8 text"},
        BadLesson{"an overlong form", "{\"format\": 1, \"description\": \"\xc0\xaf\"}", "the file is not UTF-8 text"},
        BadLesson{"a surrogate", "{\"format\": 1, \"description\": \"\xed\xa0\x80\"}", "the file is not UTF-8 text"},
        BadLesson{"not JSON", "EditA1=3",
                  "the file is not JSON: syntax error while parsing value - invalid literal at byte 1"},
        BadLesson{"cut short", "{\"format\": 1",
                  "the file is not JSON: syntax error while parsing object - "
                  "unexpected end of input; expected '}' at byte 13"},
        BadLesson{"empty", "",
                  "the file is not JSON: syntax error while parsing value - unexpected end of input; "
                  "expected '[', '{', or a literal at byte 1"},
        BadLesson{"a number beyond the doubles", "{\"format\": 1, \"eyeDistance\": 1e999}",
                  "the file is not JSON: a number is beyond the double range"},
        BadLesson{"not an object", "[1, 2]", "the file holds no JSON object"},
        BadLesson{"a bare number", "7", "the file holds no JSON object"},
        BadLesson{"no format", "{\"fields\": {}}", "\"format\" must be a whole number from 1"},
        BadLesson{"format as text", "{\"format\": \"1\"}", "\"format\" must be a whole number from 1"},
        BadLesson{"format 0", "{\"format\": 0}", "\"format\" must be a whole number from 1"},
        BadLesson{"format 1.5", "{\"format\": 1.5}", "\"format\" must be a whole number from 1"},
        BadLesson{"a newer format", "{\"format\": 3}", "the lesson has format 3, newer than this program's 2"},
        BadLesson{"a far newer format", "{\"format\": 1e20}",
                  "the lesson has format 1e+20, newer than this program's 2"},
        BadLesson{"an unknown key", "{\"format\": 1, \"colour\": \"red\"}", "unknown key \"colour\""},
        BadLesson{"a description as number", "{\"format\": 1, \"description\": 5}", "\"description\" must be a text"},
        BadLesson{"fields as a list", "{\"format\": 1, \"fields\": [\"0\"]}",
                  "\"fields\" must be an object of field names and texts"},
        BadLesson{"an unknown field", "{\"format\": 1, \"fields\": {\"EditZ9\": \"1\"}}", "unknown field \"EditZ9\""},
        BadLesson{"the computed field", "{\"format\": 1, \"fields\": {\"EditY2\": \"1\"}}", "unknown field \"EditY2\""},
        BadLesson{"a number for a text", "{\"format\": 1, \"fields\": {\"EditA1\": 1}}",
                  "the field \"EditA1\" must be a text"},
        BadLesson{"speed 0", "{\"format\": 1, \"speed\": 0}", "\"speed\" must be a whole number from 1 to 10"},
        BadLesson{"speed 11", "{\"format\": 1, \"speed\": 11}", "\"speed\" must be a whole number from 1 to 10"},
        BadLesson{"speed 2.5", "{\"format\": 1, \"speed\": 2.5}", "\"speed\" must be a whole number from 1 to 10"},
        BadLesson{"speed as text", "{\"format\": 1, \"speed\": \"1\"}",
                  "\"speed\" must be a whole number from 1 to 10"},
        BadLesson{"an unknown projection", "{\"format\": 1, \"projection\": \"oblique\"}",
                  "\"projection\" must be \"parallel\", \"central\" or \"spherical\""},
        BadLesson{"a projection as number", "{\"format\": 1, \"projection\": 0}",
                  "\"projection\" must be \"parallel\", \"central\" or \"spherical\""},
        BadLesson{"the eye too near", "{\"format\": 1, \"eyeDistance\": 0.5}",
                  "\"eyeDistance\" must be a finite number above 1"},
        BadLesson{"the eye at 1", "{\"format\": 1, \"eyeDistance\": 1}",
                  "\"eyeDistance\" must be a finite number above 1"},
        BadLesson{"the eye as text", "{\"format\": 1, \"eyeDistance\": \"40\"}",
                  "\"eyeDistance\" must be a finite number above 1"},
        BadLesson{"an unknown axis method", "{\"format\": 2, \"axisMethod\": \"robust\"}",
                  "\"axisMethod\" must be \"classic\" or \"atan2\""},
        BadLesson{"an axis method in capitals", "{\"format\": 2, \"axisMethod\": \"ATAN2\"}",
                  "\"axisMethod\" must be \"classic\" or \"atan2\""},
        BadLesson{"an axis method as number", "{\"format\": 2, \"axisMethod\": 1}",
                  "\"axisMethod\" must be \"classic\" or \"atan2\""},
        BadLesson{"a check angle as text", "{\"format\": 2, \"checkAngle\": \"90\"}",
                  "\"checkAngle\" must be a finite number of degrees"},
        BadLesson{"a line width of 7", "{\"format\": 2, \"lineWidth\": 7}",
                  "\"lineWidth\" must be a whole number from 1 to 6"},
        BadLesson{"a line width of 2.5", "{\"format\": 2, \"lineWidth\": 2.5}",
                  "\"lineWidth\" must be a whole number from 1 to 6"},
        BadLesson{"an unknown palette", "{\"format\": 2, \"palette\": \"grey\"}",
                  "\"palette\" must be \"program\" or \"colourblind\""},
        BadLesson{"labels as text", "{\"format\": 2, \"labels\": \"yes\"}", "\"labels\" must be true or false"},
        BadLesson{"trace as a number", "{\"format\": 2, \"trace\": 1}", "\"trace\" must be true or false"},
        BadLesson{"corner labels as text", "{\"format\": 2, \"cornerLabels\": \"true\"}",
                  "\"cornerLabels\" must be true or false"},
        BadLesson{"corner labels as a number", "{\"format\": 2, \"cornerLabels\": 0}",
                  "\"cornerLabels\" must be true or false"},
        BadLesson{"a turned box as a number", "{\"format\": 2, \"turnedBox\": 1}",
                  "\"turnedBox\" must be true or false"},
        BadLesson{"a turned box as null", "{\"format\": 2, \"turnedBox\": null}",
                  "\"turnedBox\" must be true or false"},
        // All or nothing: the good keys before the bad one are not kept.
        BadLesson{"a good key and a bad one", "{\"format\": 2, \"cornerLabels\": true, \"turnedBox\": \"yes\"}",
                  "\"turnedBox\" must be true or false"},
        BadLesson{"strict input as a number", "{\"format\": 2, \"strictInput\": 1}",
                  "\"strictInput\" must be true or false"},
        BadLesson{"a key twice", "{\"format\": 99, \"format\": 1}", "the key \"format\" appears twice in one object"},
        BadLesson{"a field twice", "{\"format\": 1, \"fields\": {\"EditA1\": \"1\", \"EditA1\": \"2\"}}",
                  "the key \"EditA1\" appears twice in one object"},
        BadLesson{"a raw control character", std::string("{\"format\": 1, \"description\": \"a\x01\"}"),
                  "the file is not JSON: syntax error while parsing value - invalid string: control character U+0001 "
                  "(SOH) must be escaped to \\u0001 at byte 32"},
        // A number read as 0 though it is not 0 is refused, as --angle refuses it.
        BadLesson{"a check angle that reads as 0", "{\"format\": 2, \"checkAngle\": 1e-400}",
                  "the number 1e-400 is too small to be told from 0, as the command line refuses it"},
        BadLesson{"a negative one among the fields", "{\"format\": 2, \"fields\": {\"EditA1\": \"1e-400\"}, \"eyeDistance\": -2.5e-999}",
                  "the number -2.5e-999 is too small to be told from 0, as the command line refuses it"},
        // Keys are quoted whole, escaped.
        BadLesson{"a NUL in a key", "{\"format\": 1, \"bad\\u0000key\": 1}", "unknown key \"bad\\u0000key\""},
        BadLesson{"a NUL in a field's name", "{\"format\": 1, \"fields\": {\"EditA1\\u0000x\": \"1\"}}",
                  "unknown field \"EditA1\\u0000x\""},
        // DEL and the C1 controls, written raw, as the C0 ones are refused.
        BadLesson{"a raw DEL", "{\"format\": 1, \"description\": \"a\x7f\"}",
                  "the control character U+007F at byte 32 must be escaped to \\u007F"},
        BadLesson{"a raw C1 control", "{\"format\": 1, \"fields\": {\"EditA1\": \"1\xC2\x85\"}}",
                  "the control character U+0085 at byte 38 must be escaped to \\u0085"},
        BadLesson{"text after a NUL byte", std::string("{\"format\": 1}\0{\"x\"", 17),
                  "the file is not JSON: a NUL byte at byte 14"},
        BadLesson{"a NUL byte at the end", std::string("{\"format\": 1}\0", 14),
                  "the file is not JSON: a NUL byte at byte 14"},
        BadLesson{"two byte order marks", "\xEF\xBB\xBF\xEF\xBB\xBF{\"format\": 1}",
                  "the file is not JSON: a second byte order mark"},
        // The keys in the order of their names: "fields" before "speed".
        BadLesson{"two problems", "{\"speed\": 0, \"format\": 1, \"fields\": {\"EditZ9\": \"1\"}}",
                  "unknown field \"EditZ9\""}),
    [](const testing::TestParamInfo<BadLesson>& info) {
        // Test names may hold only letters, digits and underscores, so "speed 2.5" becomes
        // "speed_2_5". The cast is needed because isalnum is undefined for a negative char.
        std::string name;
        for (const char c : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(Lesson, ProjectionNames) {
    // These are the words a lesson stores under "projection" and the ones its refusal lists.
    // Changing one would make the files already saved with it unreadable.
    EXPECT_EQ(ProjectionName(Projection::Parallel), "parallel");
    EXPECT_EQ(ProjectionName(Projection::Central), "central");
    EXPECT_EQ(ProjectionName(Projection::Spherical), "spherical");
}
