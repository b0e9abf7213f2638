// The command line as a table of options: each option, each usage error, and
// --help made from the same table.
#include "rotaxis/engine/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rotaxis/engine/text.h"

using namespace rotaxis;

using Action = CommandLine::Action;
using rotaxis::AxisMethod;
using rotaxis::OutlineStyle;
using rotaxis::Projection;

namespace {

// Puts a program name in front, since ParseCommandLine takes the list as main gets it, with the
// name first. The vector is taken by value, so the insertion changes this call's own copy:
// Parse({"--help"}) hands on {"rotaxis", "--help"}, and Parse({}) hands on the name alone.
CommandLine Parse(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "rotaxis");
    return ParseCommandLine(arguments);
}

// The reference points into the lesson passed in. With a temporary, as in
// TextOf(Parse(...).lesson, ...), it lives only until the end of that expression, so such a result
// may be compared on the spot but not kept in a reference variable.
const std::string& TextOf(const Lesson& lesson, Field field) { return lesson.texts[static_cast<size_t>(field)]; }

// Used for failure messages, not for expected values. A space goes in front of an argument only
// once some text has gathered, so {"--render", "a.png"} becomes "--render a.png", while an empty
// first argument leaves no trace in the text.
std::string Joined(const std::vector<std::string>& arguments) {
    std::string joined;
    for (const std::string& argument : arguments) joined += (joined.empty() ? "" : " ") + argument;
    return joined;
}

// One refused call. The error is compared as a whole, not searched for a part, so rewording a
// message in the parser means changing each row that quotes it.
struct UsageError {
    std::vector<std::string> arguments;
    std::string error;  // the whole line
};

// Adds nothing to the base class. It gives TEST_P and INSTANTIATE_TEST_SUITE_P a common suite name
// and fixes the parameter type.
class UsageErrors : public testing::TestWithParam<UsageError> {};

}  // namespace

// The empty call fixes the starting state: no action asked for, no lesson named, and the field
// texts those of InitialFieldTexts(), over which --set and a lesson file are later laid.
TEST(CommandLine, NothingOpensTheWindows) {
    const CommandLine line = Parse({});
    EXPECT_EQ(line.action, Action::OpenWindows);
    EXPECT_EQ(line.lessonFile, "");
    EXPECT_FALSE(line.lessonGiven);
    EXPECT_EQ(line.lesson.texts, InitialFieldTexts());
}

// Render and Animate share outputFile, so the action alone tells what kind of file the name stands
// for. Help has a short form, -h, that must give the same action.
TEST(CommandLine, TheActions) {
    EXPECT_EQ(Parse({"--render", "a.png"}).action, Action::Render);
    EXPECT_EQ(Parse({"--render", "a.png"}).outputFile, "a.png");
    EXPECT_EQ(Parse({"--animate", "a.gif"}).action, Action::Animate);
    EXPECT_EQ(Parse({"--animate", "a.gif"}).outputFile, "a.gif");
    EXPECT_EQ(Parse({"--matrices"}).action, Action::Matrices);
    EXPECT_EQ(Parse({"--help"}).action, Action::Help);
    EXPECT_EQ(Parse({"-h"}).action, Action::Help);
    EXPECT_EQ(Parse({"--version"}).action, Action::Version);
    // Help and version stop the reading, whatever follows or came before.
    EXPECT_EQ(Parse({"--help", "--frobnicate"}).action, Action::Help);
    // The action --render has already set gives way to Version without a complaint. Two ordinary
    // actions, such as --render with --matrices, are refused as not to be combined, so help and
    // version have to be handled ahead of that check.
    EXPECT_EQ(Parse({"--render", "a.png", "--version"}).action, Action::Version);
}

// Parsing opens nothing: a lesson that does not exist and an output in a
// folder that does not exist are only recorded.
TEST(CommandLine, ParsingLooksAtNoFile) {
    // A bare argument and the value of --lesson land in the same member, lessonFile. lessonGiven
    // stays false here, as it turns true only when the caller has read the file and passed the
    // result to TakeLesson.
    const CommandLine named = Parse({"/no/such/folder/lesson.rotaxis"});
    EXPECT_EQ(named.action, Action::OpenWindows);
    EXPECT_EQ(named.lessonFile, "/no/such/folder/lesson.rotaxis");
    EXPECT_FALSE(named.lessonGiven);
    const CommandLine render = Parse({"--render", "/no/such/folder/x.png", "--lesson", "/no/such/lesson"});
    EXPECT_EQ(render.action, Action::Render);
    EXPECT_EQ(render.lessonFile, "/no/such/lesson");
}

TEST(CommandLine, TheLessonOptions) {
    // The eye distance is written with blanks around it to show that they are allowed, and EditQ1
    // is set twice to show that a repeated --set is no error, unlike a repeated --render.
    const CommandLine line =
        Parse({"--render", "a.png", "--set", "EditQ1=14", "--set", "EditA1=1,5", "--set", "EditQ1=15", "--speed", "4",
               "--projection", "central", "--eye-distance", " 25 ", "--robust-axis"});
    // An assertion rather than an expectation: after a refused call the checks on the lesson would
    // only add noise, and the error printed here already says why it was refused.
    ASSERT_EQ(line.action, Action::Render) << line.error;
    EXPECT_EQ(TextOf(line.lesson, Field::Q1), "15");  // the later --set
    EXPECT_EQ(TextOf(line.lesson, Field::A1), "1,5");
    EXPECT_EQ(line.lesson.speed, 4);
    EXPECT_EQ(line.lesson.projection, Projection::Central);
    EXPECT_EQ(line.lesson.eyeDistance, 25);
    EXPECT_EQ(line.lesson.axisMethod, AxisMethod::Atan2);
    // EditQ1 and EditA1 were both set above and leave scaleFieldSet false, while EditY1 turns it
    // on. The flag therefore depends on which field is named, not on --set having been used.
    EXPECT_FALSE(line.scaleFieldSet);
    EXPECT_TRUE(Parse({"--render", "a.png", "--set", "EditY1=-3"}).scaleFieldSet);
    // Nothing after the equals sign is still a value: the field becomes empty and does not keep
    // its initial text. Leaving out the sign itself, as in "EditA1", is a usage error.
    EXPECT_EQ(TextOf(Parse({"--render", "a.png", "--set", "EditA1="}).lesson, Field::A1), "");
    // The name ends at the first equals sign, so EditA1 gets "a=b". A split at the last one would
    // look for a field called "EditA1=a" and refuse the call.
    EXPECT_EQ(TextOf(Parse({"--render", "a.png", "--set", "EditA1=a=b"}).lesson, Field::A1), "a=b");
}

// The lesson first, wherever it stood; then the options over it.
TEST(CommandLine, TheOptionsGoOverTheLessonFile) {
    // The options stand before --lesson on purpose. Parsing has no file contents yet, so it has to
    // remember which values were given, for TakeLesson to lay them over the file afterwards.
    CommandLine line = Parse({"--matrices", "--set", "EditQ1=14", "--speed", "9", "--lesson", "x.rotaxis"});
    ASSERT_EQ(line.action, Action::Matrices) << line.error;
    Lesson file;
    file.texts[static_cast<size_t>(Field::Q1)] = "12";
    file.texts[static_cast<size_t>(Field::Alfa)] = "60";
    file.speed = 4;
    file.projection = Projection::Spherical;
    file.axisMethod = AxisMethod::Atan2;
    // Merges value by value. Q1 is "12" in the file and "14" on the command line, so 14 stays;
    // Alfa was not given, so the file's "60" comes in. In the same way speed 9 beats the file's 4,
    // while projection and axis method come from the file.
    TakeLesson(line, file);
    EXPECT_TRUE(line.lessonGiven);
    EXPECT_EQ(TextOf(line.lesson, Field::Q1), "14");
    EXPECT_EQ(TextOf(line.lesson, Field::Alfa), "60");
    EXPECT_EQ(line.lesson.speed, 9);
    EXPECT_EQ(line.lesson.projection, Projection::Spherical);
    EXPECT_EQ(line.lesson.axisMethod, AxisMethod::Atan2);  // the file's, no --robust-axis
}

TEST(CommandLine, TheMatricesOptions) {
    // The angle begins with a dash, yet it is no option here: --angle needs a value, so the next
    // argument is taken as that value whatever it starts with.
    const CommandLine line = Parse({"--matrices", "--angle", "-90.5", "--format", "json"});
    ASSERT_EQ(line.action, Action::Matrices) << line.error;
    EXPECT_EQ(line.handAngleDegrees, -90.5);
    EXPECT_EQ(line.format, CommandLine::Format::Json);
    EXPECT_EQ(Parse({"--matrices", "--format", "latex"}).format, CommandLine::Format::Latex);
    EXPECT_EQ(Parse({"--matrices"}).format, CommandLine::Format::Text);
    // The default angle is the same 3.6 degrees that the lesson tests further down treat as one
    // step, at which a presentation does not show a turned box by itself.
    EXPECT_EQ(Parse({"--matrices"}).handAngleDegrees, 3.6);
    // Without --digits the numbers keep full precision. That is a setting of its own and must not
    // be mixed up with --digits 0, which is a valid choice of no decimals; 0 and 17 are the ends
    // of the range, and -1 and 18 are among the refused calls.
    EXPECT_EQ(Parse({"--matrices"}).rounding, kFullPrecision);
    EXPECT_EQ(Parse({"--matrices", "--digits", "6"}).rounding, Rounding(6));
    EXPECT_EQ(Parse({"--matrices", "--digits", "0"}).rounding, Rounding(0));
    EXPECT_EQ(Parse({"--matrices", "--digits", "17"}).rounding, Rounding(17));
}

// --angle and --turned-box draw the turned box in the presentation style,
// but not at a stage of the decomposition, which plays that very turn;
// --labels corners names the corners; --no-trace leaves out the trace.
TEST(CommandLine, TheTurnedBoxTheCornersAndTheTraceOfThePresentation) {
    // The options go after "--render a.svg". The three flags are filled by position, in the order
    // turnedBox, cornerLabels, trace; a later test has a Case with the first two the other way
    // round, so rows cannot be copied between them unchanged.
    struct Case {
        std::vector<std::string> options;
        bool turnedBox, cornerLabels, trace;
    };
    // An angle of 90 alone turns the box on, and adding --stage 3 turns it off again. With
    // --turned-box the box shows even at 3.6 degrees, since the flag asks for it outright. Some
    // rows name --labels or --no-trace before --style: both need the presentation style, so
    // whether they fit can be judged only after the last argument is read.
    const Case cases[] = {
        {{"--style", "presentation"}, false, false, true},
        {{"--style", "presentation", "--angle", "90"}, true, false, true},
        {{"--style", "presentation", "--angle", "90", "--stage", "3"}, false, false, true},
        {{"--style", "presentation", "--labels", "corners"}, false, true, true},
        {{"--labels", "corners", "--angle", "-30", "--style", "presentation"}, true, true, true},
        {{"--style", "presentation", "--turned-box"}, true, false, true},
        {{"--turned-box", "--angle", "3.6", "--style", "presentation"}, true, false, true},
        {{"--style", "presentation", "--no-trace"}, false, false, false},
        {{"--no-trace", "--style", "presentation", "--stage", "3"}, false, false, false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments{"--render", "a.svg"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const CommandLine line = Parse(arguments);
        ASSERT_EQ(line.action, Action::Render) << Joined(arguments) << ": " << line.error;
        EXPECT_EQ(line.look.turnedBox, c.turnedBox) << Joined(arguments);
        EXPECT_EQ(line.look.cornerLabels, c.cornerLabels) << Joined(arguments);
        EXPECT_EQ(line.look.trace, c.trace) << Joined(arguments);
    }
    // An animation has no still check to show, but labels and leaves out.
    const CommandLine animation =
        Parse({"--animate", "a.gif", "--style", "presentation", "--labels", "corners", "--no-trace"});
    ASSERT_EQ(animation.action, Action::Animate) << animation.error;
    EXPECT_TRUE(animation.look.cornerLabels);
    EXPECT_FALSE(animation.look.trace);
}

// The lesson the options make, the check angle included, for --write-lesson.
TEST(CommandLine, WriteLessonTakesTheLessonOptions) {
    // Here --angle goes into the lesson as checkAngle, because the file has to keep it; for
    // --matrices the same option is read back from handAngleDegrees.
    const CommandLine line =
        Parse({"--write-lesson", "out.rotaxis", "--set", "EditQ1=3", "--angle", "90", "--robust-axis", "--speed", "4"});
    ASSERT_EQ(line.action, Action::WriteLesson) << line.error;
    EXPECT_EQ(line.outputFile, "out.rotaxis");
    EXPECT_EQ(TextOf(line.lesson, Field::Q1), "3");
    EXPECT_EQ(line.lesson.checkAngle, 90);
    EXPECT_EQ(line.lesson.axisMethod, AxisMethod::Atan2);
    EXPECT_EQ(line.lesson.speed, 4);
    Lesson file;
    file.checkAngle = 45;
    CommandLine withFile = Parse({"--write-lesson", "out.rotaxis", "--lesson", "in.rotaxis"});
    // No --angle was given, so the 45 of the file must survive the merge. If TakeLesson wrote the
    // default angle over it, rewriting a lesson would silently lose its check angle.
    TakeLesson(withFile, file);
    EXPECT_EQ(withFile.lesson.checkAngle, 45);  // the file's, no --angle
}

namespace {

// A fragment of the written JSON, spelled exactly as LessonJson spaces it. Whole numbers carry the
// comma that follows them, so that a 7 cannot be matched by the start of 70, and angles and
// distances carry their ".0".
struct WrittenChoice {
    std::vector<std::string> options;
    std::string written;  // what the file says of the choice
};

// The lesson file that a call of --write-lesson writes, with the options.
std::string WrittenLesson(const std::vector<std::string>& options) {
    std::vector<std::string> arguments{"--write-lesson", "out.rotaxis"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const CommandLine line = Parse(arguments);
    // An expectation, because GoogleTest's ASSERT macros return without a value and so cannot
    // stand in a function that returns a string. After a failure the function goes on and returns
    // the JSON of the refused call's lesson.
    EXPECT_EQ(line.action, Action::WriteLesson) << Joined(arguments) << ": " << line.error;
    return LessonJson(line.lesson);
}

}  // namespace

// Every choice that a lesson keeps has an option that writes it, as the file
// says it and reading takes it back; without the option the file says
// otherwise.
TEST(CommandLine, EachWriteLessonOptionLandsInTheFile) {
    const WrittenChoice cases[] = {
        {{"--set", "EditQ1=3"}, "\"EditQ1\": \"3\""},
        {{"--speed", "7"}, "\"speed\": 7,"},
        {{"--projection", "central"}, "\"projection\": \"central\""},
        {{"--eye-distance", "25"}, "\"eyeDistance\": 25.0"},
        {{"--robust-axis"}, "\"axisMethod\": \"atan2\""},
        {{"--angle", "-30"}, "\"checkAngle\": -30.0"},
        {{"--line-width", "5"}, "\"lineWidth\": 5,"},
        {{"--palette", "colourblind"}, "\"palette\": \"colourblind\""},
        {{"--labels", "corners"}, "\"cornerLabels\": true"},
        {{"--no-trace"}, "\"trace\": false"},
        {{"--turned-box"}, "\"turnedBox\": true"},
        {{"--description", "Two axes\none turn, \u03c6 = 30\u00b0"},
         "\"description\": \"Two axes\\none turn, \u03c6 = 30\u00b0\""},
        {{"--strict-input"}, "\"strictInput\": true"},
    };
    // The file written without any option is the control. Each fragment must be absent from it;
    // otherwise a row would pass on a default value even if its option had no effect.
    const std::string initial = WrittenLesson({});
    for (const WrittenChoice& c : cases) {
        const std::string json = WrittenLesson(c.options);
        // The fragment is looked for behind four spaces, as the member stands indented in the
        // file. The control below is searched without the spaces, which is the stricter test for
        // absence.
        EXPECT_NE(json.find("    " + c.written), std::string::npos) << Joined(c.options) << " in " << json;
        EXPECT_EQ(initial.find(c.written), std::string::npos) << Joined(c.options);
        const LessonReading reading = ReadLesson(json);
        EXPECT_EQ(reading.problem, "") << Joined(c.options);
        // Reading the text and writing it again must give the same bytes. This catches a value
        // that is written but dropped or changed by ReadLesson, which a search for the fragment
        // alone would miss.
        EXPECT_EQ(LessonJson(reading.lesson), json) << Joined(c.options);
    }
}

// Over a lesson file, the options change what they name and keep the rest
// of its look and its description.
TEST(CommandLine, TheWriteLessonOptionsGoOverTheLessonFile) {
    // The flags come in the order cornerLabels, turnedBox, trace, followed by the line width and
    // the description. They are the values after the merge, not those of the command line.
    struct Case {
        std::vector<std::string> options;
        bool cornerLabels, turnedBox, trace;
        int lineWidth;
        std::string description;
    };
    // The first row gives no option and must return the file's look untouched. An empty
    // --description differs from none at all: it replaces "the file's" by an empty text. In the
    // last row --labels and --no-trace repeat what the file says, so the line width, 6 becoming 1,
    // is the visible change.
    const Case cases[] = {
        {{}, true, false, false, 6, "the file's"},
        {{"--turned-box"}, true, true, false, 6, "the file's"},
        {{"--description", "ours"}, true, false, false, 6, "ours"},
        {{"--description", ""}, true, false, false, 6, ""},
        {{"--labels", "corners", "--no-trace", "--line-width", "1"}, true, false, false, 1, "the file's"},
    };
    // The values differ from what a call without options gives, such as trace being on, so that a
    // merge that skipped the file would show. One lesson serves all the rows, so TakeLesson has to
    // leave it as it is.
    Lesson file;
    file.presentation.cornerLabels = true;
    file.presentation.trace = false;
    file.presentation.lineWidth = 6;
    file.description = "the file's";
    for (const Case& c : cases) {
        std::vector<std::string> arguments{"--write-lesson", "out.rotaxis", "--lesson", "in.rotaxis"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        CommandLine line = Parse(arguments);
        TakeLesson(line, file);
        ASSERT_EQ(line.action, Action::WriteLesson) << Joined(arguments) << ": " << line.error;
        const PresentationLook& look = line.lesson.presentation;
        EXPECT_EQ(look.cornerLabels, c.cornerLabels) << Joined(arguments);
        EXPECT_EQ(look.turnedBox, c.turnedBox) << Joined(arguments);
        EXPECT_EQ(look.trace, c.trace) << Joined(arguments);
        EXPECT_EQ(look.lineWidth, c.lineWidth) << Joined(arguments);
        EXPECT_EQ(line.lesson.description, c.description) << Joined(arguments);
    }
}

// A handout's caption begins with the lesson's description: --description
// gives it, over the lesson file's.
TEST(CommandLine, TheDescriptionOfAHandout) {
    struct Case {
        std::vector<std::string> arguments;
        std::string description;
    };
    // The last row has no lesson file and puts --description ahead of --render and --page. It is
    // accepted because --page makes the drawing a handout; the same option on a render without
    // --page is a usage error.
    const Case cases[] = {
        {{"--render", "h.pdf", "--page", "a4", "--lesson", "in.rotaxis"}, "the file's"},
        {{"--render", "h.pdf", "--page", "a4", "--lesson", "in.rotaxis", "--description", "ours"}, "ours"},
        {{"--description", "ours", "--render", "h", "--format", "pdf", "--page", "letter"}, "ours"},
    };
    Lesson file;
    file.description = "the file's";
    for (const Case& c : cases) {
        CommandLine line = Parse(c.arguments);
        ASSERT_EQ(line.action, Action::Render) << Joined(c.arguments) << ": " << line.error;
        // TakeLesson stands for the moment after the file has been read, so it is called only
        // where the arguments name a file. The row without one keeps the description that parsing
        // alone put into the lesson.
        if (!line.lessonFile.empty()) TakeLesson(line, file);
        EXPECT_EQ(line.lesson.description, c.description) << Joined(c.arguments);
    }
}

// --write-lesson writes only what reading takes back: a lesson file of more
// than kLargestLesson bytes is refused as a bad argument, before anything is
// written, whether the texts of --set or the lesson file make it so large.
TEST(CommandLine, WriteLessonRefusesALessonTooLargeToRead) {
    // Measures what the file takes apart from EditA1's text. The field is emptied first, since its
    // initial text would otherwise count as part of the rest and make the room too small.
    Lesson empty;
    empty.texts[static_cast<size_t>(Field::A1)] = "";
    // An x needs no escape: each is one byte of the file.
    const size_t room = kLargestLesson - LessonJson(empty).size();
    struct Case {
        const char* what;
        std::string text;  // EditA1's
        bool written;
    };
    // The first text fills the file to exactly kLargestLesson bytes, which is still allowed; the
    // second goes one over. In the third, 1048576 / 6 gives 174762 characters, which grow to
    // 1048572 bytes when escaped, and the rest of the file takes it over the limit. So the size
    // that counts is that of the written JSON, not of the typed text.
    const Case cases[] = {
        {"as large as a lesson file may be", std::string(room, 'x'), true},
        {"one byte larger", std::string(room + 1, 'x'), false},
        {"a sixth of it, each byte escaped in six", std::string(kLargestLesson / 6, '\x01'), false},
    };
    for (const Case& c : cases) {
        Lesson typed;
        typed.texts[static_cast<size_t>(Field::A1)] = c.text;
        const std::string json = LessonJson(typed);
        // Asks the reader first. It has to agree with the row before the parser is tested against
        // the same limit; if the two limits drifted apart, a lesson could be written that cannot
        // be opened again.
        ASSERT_EQ(ReadLesson(json).problem.empty(), c.written) << c.what;
        // No lesson file is named, so parsing already has the whole lesson and can refuse it at
        // once. With --lesson the size is known only after TakeLesson, which the second half of
        // this test covers.
        const CommandLine line = Parse({"--write-lesson", "big.rotaxis", "--set", "EditA1=" + c.text});
        if (c.written) {
            EXPECT_EQ(line.action, Action::WriteLesson) << c.what << ": " << line.error;
            EXPECT_EQ(LessonJson(line.lesson), json) << c.what;
        } else {
            EXPECT_EQ(line.action, Action::Invalid) << c.what;
            // The size in the message is that of the whole file after escaping. For the text one
            // byte too long it is 1048577, not the length of the text typed.
            EXPECT_EQ(line.error, "the lesson would take " + std::to_string(json.size()) +
                                      " bytes, more than the 1 MB (1048576 bytes) that a lesson file may hold")
                << c.what;
        }
    }

    // A lesson file as large as may be read, then one more letter typed.
    Lesson file;
    file.description = "x";
    // The measured size already contains the one letter, hence the + 1. If the file took 1000
    // bytes with it, the description would become 1048576 - 1000 + 1 = 1047577 letters long, which
    // adds 1047576 bytes and makes the file exactly 1048576.
    file.description.resize(kLargestLesson - LessonJson(file).size() + 1, 'x');
    ASSERT_EQ(LessonJson(file).size(), kLargestLesson);
    struct Typed {
        std::vector<std::string> set;
        bool written;
    };
    // The second row sets EditA1 to the text it already has plus one x, so the merged lesson is a
    // single byte larger than allowed. The first row shows that the file alone still passes.
    const Typed typed[] = {
        {{}, true},
        {{"--set", "EditA1=" + TextOf(file, Field::A1) + "x"}, false},
    };
    for (const Typed& t : typed) {
        std::vector<std::string> arguments{"--write-lesson", "big.rotaxis", "--lesson", "in.rotaxis"};
        arguments.insert(arguments.end(), t.set.begin(), t.set.end());
        CommandLine line = Parse(arguments);
        // Parsing accepts both rows, because the contents of the lesson file are not known yet.
        ASSERT_EQ(line.action, Action::WriteLesson) << line.error;
        TakeLesson(line, file);
        // TakeLesson can turn an accepted call into Invalid. A caller must therefore look at the
        // action again after the merge and before it writes anything; looking only after parsing
        // would let the oversized lesson through.
        EXPECT_EQ(line.action, t.written ? Action::WriteLesson : Action::Invalid) << Joined(arguments);
    }
}

// A lesson's check angle is the one --matrices and --stage turn by, unless
// --angle says otherwise.
TEST(CommandLine, TheLessonsCheckAngleIsTheHandAngle) {
    Lesson file;
    file.checkAngle = 90;
    // Parsing leaves the default in handAngleDegrees, and TakeLesson then replaces it by the
    // file's 90. In the second call --angle was given, so its 45 stays although the file says 90.
    CommandLine line = Parse({"--matrices", "--lesson", "in.rotaxis"});
    TakeLesson(line, file);
    EXPECT_EQ(line.handAngleDegrees, 90);
    CommandLine angle = Parse({"--matrices", "--lesson", "in.rotaxis", "--angle", "45"});
    TakeLesson(angle, file);
    EXPECT_EQ(angle.handAngleDegrees, 45);
}

// A lesson's line width, palette and labels draw the presentation, unless
// --line-width and --palette say otherwise.
TEST(CommandLine, TheLessonsLookDrawsThePresentation) {
    // TakeLesson carries the lesson's presentation over into line.look, from which the drawing is
    // made. The style is not among these values: it comes from --style.
    Lesson file;
    file.presentation.lineWidth = 6;
    file.presentation.palette = PresentationLook::Palette::ColourBlind;
    file.presentation.labels = false;
    CommandLine line = Parse({"--render", "a.png", "--style", "presentation", "--lesson", "in.rotaxis"});
    TakeLesson(line, file);
    EXPECT_EQ(line.look.style, OutlineStyle::Presentation);
    EXPECT_EQ(line.look.lineWidth, 6);
    EXPECT_EQ(line.look.palette, PresentationLook::Palette::ColourBlind);
    EXPECT_FALSE(line.look.labels);
    // Both options are given and win over the file's 6 and ColourBlind, although --lesson comes
    // after them. Neither touches look.labels, so the file's false still holds.
    CommandLine chosen = Parse({"--render", "a.png", "--style", "presentation", "--line-width", "2", "--palette",
                                "program", "--lesson", "in.rotaxis"});
    TakeLesson(chosen, file);
    EXPECT_EQ(chosen.look.lineWidth, 2);
    EXPECT_EQ(chosen.look.palette, PresentationLook::Palette::Program);
    EXPECT_FALSE(chosen.look.labels);
}

// A lesson that checks a turn by another angle than one step shows the box
// turned by it in the presentation's drawing, as the window does; its trace
// choice holds too.
TEST(CommandLine, TheLessonsCheckTurnAndTraceDrawThePresentation) {
    struct Case {
        std::vector<std::string> arguments;
        double checkAngle;
        bool turnedBox;
    };
    // An angle of 90 differs from the one step of 3.6, so the box appears in the first row and not
    // in the second. A stage in the third row and the plain style in the fourth each keep it out,
    // at the same 90 degrees.
    const Case cases[] = {
        {{"--render", "a.png", "--style", "presentation", "--lesson", "in.rotaxis"}, 90, true},
        {{"--render", "a.png", "--style", "presentation", "--lesson", "in.rotaxis"}, 3.6, false},
        {{"--render", "a.png", "--style", "presentation", "--stage", "2", "--lesson", "in.rotaxis"}, 90, false},
        {{"--render", "a.png", "--lesson", "in.rotaxis"}, 90, false},
    };
    for (const Case& c : cases) {
        Lesson file;
        file.checkAngle = c.checkAngle;
        file.presentation.trace = false;
        CommandLine line = Parse(c.arguments);
        ASSERT_EQ(line.action, Action::Render) << line.error;
        TakeLesson(line, file);
        EXPECT_EQ(line.look.turnedBox, c.turnedBox) << c.checkAngle;
        // The trace choice and the angle are carried over in each row, the plain one included.
        // Only the turned box depends on style, stage and angle.
        EXPECT_FALSE(line.look.trace);
        EXPECT_EQ(line.handAngleDegrees, c.checkAngle);
    }
}

// A lesson that labels the corners labels them in the presentation's
// drawings; one that shows the turned box shows it in a still one, unless a
// stage plays the turn instead.
TEST(CommandLine, TheLessonsCornerLabelsAndTurnedBoxDrawThePresentation) {
    struct Case {
        std::vector<std::string> arguments;
        bool cornerLabels, turnedBox;  // the lesson's
        bool labelled, turned;         // the drawing's
    };
    // The third row adds corner labels that the lesson lacks, and the turned box stays off. In the
    // last row the lesson's turned box is quietly left out of an animation, whereas --turned-box
    // typed together with --animate is refused: a lesson may hold choices that the present action
    // does not use.
    const Case cases[] = {
        {{"--render", "a.png", "--style", "presentation"}, true, true, true, true},
        {{"--render", "a.png", "--style", "presentation"}, false, false, false, false},
        {{"--render", "a.png", "--style", "presentation", "--labels", "corners"}, false, false, true, false},
        {{"--render", "a.png", "--style", "presentation", "--stage", "2"}, true, true, true, false},
        {{"--render", "a.png"}, false, true, false, false},
        {{"--animate", "a.gif", "--style", "presentation"}, true, true, true, false},
    };
    for (const Case& c : cases) {
        Lesson file;
        file.presentation.cornerLabels = c.cornerLabels;
        file.presentation.turnedBox = c.turnedBox;
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.end(), {"--lesson", "in.rotaxis"});
        CommandLine line = Parse(arguments);
        // The rows hold both renderings and animations, so the check is that the call was
        // accepted, not which action it has.
        ASSERT_NE(line.action, Action::Invalid) << Joined(arguments) << ": " << line.error;
        TakeLesson(line, file);
        EXPECT_EQ(line.look.cornerLabels, c.labelled) << Joined(arguments);
        EXPECT_EQ(line.look.turnedBox, c.turned) << Joined(arguments);
    }
}

// --strict-input: the windows open with it ticked; a headless action
// refuses a field that is no number, given by --set or by the lesson.
TEST(CommandLine, StrictInputRefusesAFieldThatIsNoNumber) {
    const CommandLine windows = Parse({"--strict-input"});
    EXPECT_EQ(windows.action, Action::OpenWindows) << windows.error;
    EXPECT_TRUE(windows.lesson.strictInput);
    // A decimal comma and a blank at the end still make a number under strict input. The check
    // must not tidy the text, because the field is kept exactly as typed.
    const CommandLine comma = Parse({"--render", "a.png", "--strict-input", "--set", "EditP3=-15,5 "});
    EXPECT_EQ(comma.action, Action::Render) << comma.error;
    EXPECT_TRUE(comma.lesson.strictInput);
    EXPECT_EQ(TextOf(comma.lesson, Field::P3), "-15,5 ");  // as typed, for --write-lesson
    // Without strict input any text goes, as it always has.
    EXPECT_EQ(Parse({"--render", "a.png", "--set", "EditP3=-15 x"}).action, Action::Render);

    Lesson strict;
    strict.strictInput = true;
    // The second character is a capital letter O, not a zero, so the text looks like 20 but is no
    // number.
    strict.texts[static_cast<size_t>(Field::Q2)] = "2O";
    for (const char* action : {"--render", "--animate", "--matrices", "--write-lesson"}) {
        std::vector<std::string> arguments{action, "--strict-input", "--set", "EditP3=-15 x"};
        // Each action but --matrices needs a file name right behind it. For --render the name is
        // then changed to out.png, as a drawing cannot end in .gif; --write-lesson takes the name
        // as it is. For --matrices, element 1 is already --strict-input.
        if (std::string_view(action) != "--matrices") arguments.insert(arguments.begin() + 1, "out.gif");
        if (std::string_view(action) == "--render") arguments[1] = "out.png";
        const CommandLine line = Parse(arguments);
        EXPECT_EQ(line.action, Action::Invalid) << action;
        EXPECT_EQ(line.error, "P z: '-15 x' is not a number") << action;
        // Drops --strict-input, --set and its value, which leaves the bare action and its file.
        // Strictness and the bad field now come from the lesson alone, so the refusal has to
        // happen in TakeLesson instead of in parsing.
        arguments.erase(arguments.end() - 3, arguments.end());
        CommandLine byLesson = Parse(arguments);
        TakeLesson(byLesson, strict);
        EXPECT_EQ(byLesson.action, Action::Invalid) << action;
        EXPECT_EQ(byLesson.error, "Q y: '2O' is not a number") << action;
    }
    // The same lesson that stops the four actions above must still open in the windows, since the
    // user can correct the field there.
    CommandLine opened = Parse({"in.rotaxis"});
    TakeLesson(opened, strict);
    EXPECT_EQ(opened.action, Action::OpenWindows);  // the windows mark the field
}

TEST(CommandLine, TheDrawingOptions) {
    // The size has blanks around it and a capital X, and both are accepted. The output name has no
    // extension, so SVG can come only from --format.
    const CommandLine line = Parse({"--render", "out", "--format", "svg", "--style", "presentation", "--size",
                                    " 800 X 450 ", "--line-width", "6", "--palette", "colourblind"});
    ASSERT_EQ(line.action, Action::Render) << line.error;
    EXPECT_EQ(line.drawingFormat, DrawingFormat::Svg);
    EXPECT_EQ(line.look.style, OutlineStyle::Presentation);
    EXPECT_EQ(line.size, (PixelSize{800, 450}));
    EXPECT_EQ(DrawingSizeOf(line), (PixelSize{800, 450}));
    EXPECT_EQ(line.look.lineWidth, 6);
    EXPECT_EQ(line.look.palette, PresentationLook::Palette::ColourBlind);

    // The extension is read without regard to case. With neither --style nor --size the drawing is
    // plain and 500 x 500, while the presentation style brings its own default of 1920 x 1080.
    const CommandLine plain = Parse({"--render", "x.PDF"});
    EXPECT_EQ(plain.drawingFormat, DrawingFormat::Pdf);
    EXPECT_EQ(plain.look.style, OutlineStyle::Plain);
    EXPECT_EQ(DrawingSizeOf(plain), (PixelSize{500, 500}));
    EXPECT_EQ(DrawingSizeOf(Parse({"--render", "x.png", "--style", "presentation"})), (PixelSize{1920, 1080}));
    // A name without an extension gets PNG.
    EXPECT_EQ(Parse({"--render", "/dev/stdout"}).drawingFormat, DrawingFormat::Png);
    // The dot belongs to the folder, not to the file name. Taking everything after the last dot of
    // the path would see "svg/picture" instead of no extension.
    EXPECT_EQ(Parse({"--render", "folder.svg/picture"}).drawingFormat, DrawingFormat::Png);
}

// A handout is a PDF on a sheet of paper, landscape unless told.
TEST(CommandLine, TheHandoutOptions) {
    struct Case {
        std::vector<std::string> arguments;
        Paper paper;
        PaperOrientation orientation;
    };
    // The second row names --orientation before --page. Since --orientation without --page is a
    // usage error, that check must wait until all arguments are read. The first row gives no
    // orientation and gets landscape.
    const Case cases[] = {
        {{"--render", "h.pdf", "--page", "a4"}, Paper::A4, PaperOrientation::Landscape},
        {{"--render", "h.pdf", "--orientation", "portrait", "--page", "letter"}, Paper::Letter,
         PaperOrientation::Portrait},
        {{"--render", "h", "--format", "pdf", "--style", "presentation", "--page", "a4", "--orientation", "landscape"},
         Paper::A4, PaperOrientation::Landscape},
    };
    for (const Case& c : cases) {
        const CommandLine line = Parse(c.arguments);
        ASSERT_EQ(line.action, Action::Render) << line.error;
        // An assertion, because the next two lines reach through line.page, which is empty when no
        // --page was given, as the last check of this test shows.
        ASSERT_TRUE(line.page);
        EXPECT_EQ(line.page->paper, c.paper);
        EXPECT_EQ(line.page->orientation, c.orientation);
    }
    EXPECT_FALSE(Parse({"--render", "h.pdf"}).page);
}

// An animation takes the drawing's options; in the presentation style it is
// smaller than a screen unless --size says otherwise.
TEST(CommandLine, TheAnimationsDrawingOptions) {
    struct Case {
        std::vector<std::string> arguments;
        OutlineStyle style;
        PixelSize size;
    };
    // The default of 960 x 540 is half the width and height of a still presentation. It gives way
    // to --size, and --decomposition does not change it.
    const Case cases[] = {
        {{"--animate", "a.gif"}, OutlineStyle::Plain, {500, 500}},
        {{"--animate", "a.gif", "--size", "300x200"}, OutlineStyle::Plain, {300, 200}},
        {{"--animate", "a.gif", "--style", "presentation"}, OutlineStyle::Presentation, {960, 540}},
        {{"--animate", "a.gif", "--style", "presentation", "--size", "640x480", "--line-width", "2"},
         OutlineStyle::Presentation, {640, 480}},
        {{"--animate", "a.gif", "--style", "presentation", "--decomposition", "--angle", "90"},
         OutlineStyle::Presentation, {960, 540}},
    };
    for (const Case& c : cases) {
        const CommandLine line = Parse(c.arguments);
        ASSERT_EQ(line.action, Action::Animate) << line.error;
        EXPECT_EQ(line.look.style, c.style);
        EXPECT_EQ(DrawingSizeOf(line), c.size);
        // The expected flag is worked out from the row's own arguments, so a new row needs no
        // further column for it.
        const bool decomposition =
            std::find(c.arguments.begin(), c.arguments.end(), "--decomposition") != c.arguments.end();
        EXPECT_EQ(line.decomposition, decomposition);
    }
}

TEST_P(UsageErrors, NameWhatIsWrongInOneLine) {
    const UsageError& c = GetParam();
    const CommandLine line = Parse(c.arguments);
    EXPECT_EQ(line.action, Action::Invalid) << Joined(c.arguments);
    EXPECT_EQ(line.error, c.error) << Joined(c.arguments);
}

// A row often breaks a single rule, but where several could apply, the text also fixes which
// complaint comes first. Two calls that differ only in order, such as --render with --matrices,
// name the actions in the order typed. Cases are named by position, as the texts hold characters
// that a test name may not, so a row put in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, UsageErrors,
    testing::Values(
        UsageError{{"--frobnicate"}, "unknown option '--frobnicate'"},
        UsageError{{"-platform", "offscreen"}, "unknown option '-platform'"}, UsageError{{"-"}, "unknown option '-'"},
        UsageError{{"--render"}, "--render needs a value"},
        UsageError{{"--render", "a.png", "--set"}, "--set needs a value"},
        UsageError{{"a.rotaxis", "b.rotaxis"}, "one lesson at a time, not also 'b.rotaxis'"},
        UsageError{{"a.rotaxis", "--lesson", "b.rotaxis"}, "one lesson at a time, not also 'b.rotaxis'"},
        UsageError{{"--render", "a.png", "--render", "b.png"}, "one output at a time, not also --render"},
        UsageError{{"--render", "a.png", "--set", "EditA1"}, "--set 'EditA1' is not NAME=TEXT"},
        UsageError{{"--render", "a.png", "--set", "EditY2=4"}, "--set: unknown field 'EditY2'"},
        UsageError{{"--render", "a.png", "--set", "EditZ9=4"}, "--set: unknown field 'EditZ9'"},
        UsageError{{"--render", "a.png", "--speed", "0"}, "--speed '0' is not a whole number from 1 to 10"},
        UsageError{{"--render", "a.png", "--speed", "11"}, "--speed '11' is not a whole number from 1 to 10"},
        UsageError{{"--render", "a.png", "--speed", "fast"}, "--speed 'fast' is not a whole number from 1 to 10"},
        UsageError{{"--render", "a.png", "--speed", "2.0"}, "--speed '2.0' is not a whole number from 1 to 10"},
        UsageError{{"--render", "a.png", "--projection", "oblique"},
                   "--projection 'oblique' is not parallel, central or spherical"},
        UsageError{{"--render", "a.png", "--eye-distance", "1"},
                   "--eye-distance: the eye distance must be a finite number above 1, not '1'"},
        UsageError{{"--render", "a.png", "--eye-distance", "nan"},
                   "--eye-distance: the eye distance must be a finite number above 1, not 'nan'"},
        UsageError{{"--matrices", "--angle", "inf"}, "--angle 'inf' is not a number of degrees"},
        UsageError{{"--matrices", "--angle", "1e400"}, "--angle '1e400' is not a number of degrees"},
        UsageError{{"--matrices", "--angle", "3,6"}, "--angle '3,6' is not a number of degrees"},
        UsageError{{"--render", "a.png", "--style", "fancy"}, "--style 'fancy' is not plain or presentation"},
        UsageError{{"--render", "a.png", "--size", "800"},
                   "--size '800' is not WIDTHxHEIGHT, each from 1 to 8192 pixels"},
        UsageError{{"--render", "a.png", "--size", "0x5"},
                   "--size '0x5' is not WIDTHxHEIGHT, each from 1 to 8192 pixels"},
        UsageError{{"--render", "a.png", "--size", "8193x5"},
                   "--size '8193x5' is not WIDTHxHEIGHT, each from 1 to 8192 pixels"},
        UsageError{{"--render", "a.png", "--size", "8x4x2"},
                   "--size '8x4x2' is not WIDTHxHEIGHT, each from 1 to 8192 pixels"},
        UsageError{{"--render", "a.png", "--style", "presentation", "--line-width", "7"},
                   "--line-width '7' is not a whole number from 1 to 6"},
        UsageError{{"--render", "a.png", "--palette", "grey"}, "--palette 'grey' is not program or colourblind"},
        UsageError{{"--set", "EditA1=2"},
                   "--set, --speed, --projection, --eye-distance and --robust-axis go with --render FILE.png, "
                   "--animate FILE.gif, --matrices, --write-lesson FILE, --practice or --worksheet FILE.pdf"},
        UsageError{{"lesson.rotaxis", "--robust-axis"},
                   "--set, --speed, --projection, --eye-distance and --robust-axis go with --render FILE.png, "
                   "--animate FILE.gif, --matrices, --write-lesson FILE, --practice or --worksheet FILE.pdf"},
        UsageError{
            {"--render", "a.png", "--angle", "90"},
            "--angle goes with --matrices, --write-lesson, --practice, --worksheet, --decomposition or --render "
            "and --style presentation"},
        UsageError{{"--render", "a.png", "--page", "a4"}, "--page goes with --render FILE.pdf or --worksheet FILE.pdf"},
        UsageError{{"--animate", "a.gif", "--page", "a4"}, "--page goes with --render FILE.pdf or --worksheet FILE.pdf"},
        UsageError{{"--render", "a.pdf", "--page", "a3"}, "--page 'a3' is not a4 or letter"},
        UsageError{{"--render", "a.pdf", "--page", "a4", "--size", "10x10"},
                   "--page sets the size of the drawing; leave out --size"},
        UsageError{{"--render", "a.pdf", "--orientation", "portrait"}, "--orientation goes with --page"},
        UsageError{{"--render", "a.pdf", "--page", "letter", "--orientation", "upright"},
                   "--orientation 'upright' is not landscape or portrait"},
        UsageError{{"--animate", "a.gif", "--decomposition"},
                   "--decomposition goes with --animate and --style presentation"},
        UsageError{{"--render", "a.png", "--style", "presentation", "--decomposition"},
                   "--decomposition goes with --animate and --style presentation"},
        UsageError{{"--render", "a.png", "--labels", "corners"},
                   "--labels goes with --render or --animate and --style presentation, or --write-lesson"},
        UsageError{{"--matrices", "--labels", "corners"},
                   "--labels goes with --render or --animate and --style presentation, or --write-lesson"},
        UsageError{{"--write-lesson", "a.rotaxis", "--labels", "edges"}, "--labels 'edges' is not corners"},
        UsageError{{"--matrices", "--turned-box"},
                   "--turned-box goes with --render and --style presentation without --stage, or --write-lesson"},
        UsageError{{"--animate", "a.gif", "--style", "presentation", "--turned-box"},
                   "--turned-box goes with --render and --style presentation without --stage, or --write-lesson"},
        UsageError{{"--render", "a.png", "--turned-box"},
                   "--turned-box goes with --render and --style presentation without --stage, or --write-lesson"},
        UsageError{{"--render", "a.png", "--style", "presentation", "--stage", "2", "--turned-box"},
                   "--turned-box goes with --render and --style presentation without --stage, or --write-lesson"},
        UsageError{{"--render", "a.png", "--no-trace"},
                   "--no-trace goes with --render or --animate and --style presentation, or --write-lesson"},
        UsageError{{"lesson.rotaxis", "--no-trace"},
                   "--no-trace goes with --render or --animate and --style presentation, or --write-lesson"},
        UsageError{{"--matrices", "--description", "A skew axis"}, "--description goes with --write-lesson, --page or --worksheet"},
        UsageError{{"--render", "a.png", "--style", "presentation", "--description", "A skew axis"},
                   "--description goes with --write-lesson, --page or --worksheet"},
        UsageError{{"lesson.rotaxis", "--description", "A skew axis"},
                   "--description goes with --write-lesson, --page or --worksheet"},
        UsageError{{"--write-lesson", "a.rotaxis", "--description"}, "--description needs a value"},
        UsageError{{"--render", "a.png", "--style", "presentation", "--labels", "edges"},
                   "--labels 'edges' is not corners"},
        UsageError{{"--write-lesson", ""}, "--write-lesson needs a file name, not an empty text"},
        UsageError{{"--write-lesson", "a.rotaxis", "--digits", "3"}, "--digits goes with --matrices"},
        UsageError{{"--write-lesson", "a.rotaxis", "--matrices"}, "--write-lesson and --matrices cannot be combined"},
        UsageError{{"--render", "a.png", "--digits", "3"}, "--digits goes with --matrices"},
        UsageError{{"--matrices", "--digits", "18"}, "--digits '18' is not a whole number from 0 to 17"},
        UsageError{{"--matrices", "--digits", "-1"}, "--digits '-1' is not a whole number from 0 to 17"},
        UsageError{{"--matrices", "--digits", "2.5"}, "--digits '2.5' is not a whole number from 0 to 17"},
        UsageError{{"--render", "a.png", "--stage", "3"}, "--stage goes with --render and --style presentation"},
        UsageError{{"--matrices", "--stage", "3"}, "--stage goes with --render and --style presentation"},
        UsageError{{"--render", "a.png", "--style", "presentation", "--stage", "8"},
                   "--stage '8' is not a whole number from 0 to 7"},
        UsageError{{"--matrices", "--style", "plain"}, "--style and --size go with --render or --animate"},
        UsageError{{"--write-lesson", "a.rotaxis", "--size", "10x10"},
                   "--style and --size go with --render or --animate"},
        UsageError{{"--write-lesson", "a.rotaxis", "--style", "presentation"},
                   "--style and --size go with --render or --animate"},
        UsageError{{"--animate", "a.gif", "--line-width", "2"},
                   "--line-width and --palette go with --render or --animate and --style presentation, or "
                   "--write-lesson"},
        UsageError{{"--render", "a.png", "--line-width", "2"},
                   "--line-width and --palette go with --render or --animate and --style presentation, or "
                   "--write-lesson"},
        UsageError{{"--render", "a.png", "--palette", "program"},
                   "--line-width and --palette go with --render or --animate and --style presentation, or "
                   "--write-lesson"},
        UsageError{{"--matrices", "--line-width", "2"},
                   "--line-width and --palette go with --render or --animate and --style presentation, or "
                   "--write-lesson"},
        UsageError{{"--write-lesson", "a.rotaxis", "--line-width", "0"},
                   "--line-width '0' is not a whole number from 1 to 6"},
        UsageError{{"--matrices", "--format", "png"}, "--format 'png' is not text, latex or json"},
        UsageError{{"--render", "a.png", "--format", "json"}, "--format 'json' is not png, svg or pdf"},
        UsageError{{"--render", "a.jpg"}, "'a.jpg' does not end in .png, .svg or .pdf; name the format with --format"},
        UsageError{{"--animate", "a.gif", "--format", "png"}, "--format goes with --render, --matrices or --practice"},
        UsageError{{"--animate", "x.png"}, "'x.png' does not end in .gif, the animation's format"},
        UsageError{{"--animate", "x.GIF.pdf"}, "'x.GIF.pdf' does not end in .gif, the animation's format"},
        UsageError{{"--render", ""}, "--render needs a file name, not an empty text"},
        UsageError{{"--animate", ""}, "--animate needs a file name, not an empty text"},
        UsageError{{"--render", "a.png", "--lesson", ""}, "a lesson needs a file name, not an empty text"},
        UsageError{{""}, "a lesson needs a file name, not an empty text"},
        UsageError{{"--format", "png"}, "--format goes with --render, --matrices or --practice"},
        UsageError{{"--render", "caf\xe9.png"}, "'caf\\xe9.png' is not UTF-8 text"},
        UsageError{{"--render", "a\x01\xff.png"}, "'a\\x01\\xff.png' is not UTF-8 text"},
        // One action to a call, in either order.
        UsageError{{"--render", "x.png", "--matrices"}, "--render and --matrices cannot be combined"},
        UsageError{{"--matrices", "--render", "x.png"}, "--matrices and --render cannot be combined"},
        UsageError{{"--render", "x.png", "--animate", "x.gif"}, "--render and --animate cannot be combined"},
        UsageError{{"--animate", "x.gif", "--render", "x.png"}, "--animate and --render cannot be combined"},
        UsageError{{"--animate", "x.gif", "--matrices"}, "--animate and --matrices cannot be combined"},
        UsageError{{"--matrices", "--animate", "x.gif"}, "--matrices and --animate cannot be combined"}),
    [](const testing::TestParamInfo<UsageError>& info) { return std::to_string(info.index); });

// An animation's name without an extension, such as a pipe's, says nothing
// against the GIF; one in capitals is still .gif.
TEST(CommandLine, AnAnimationIsNamedAsAGifOrNotAtAll) {
    // Only an extension that says something else is refused, as x.png is in the usage errors. The
    // dot in "folder.d/pipe" is the folder's and does not count, so that name passes as one
    // without an extension.
    for (const char* name : {"a.gif", "A.GIF", "/dev/stdout", "folder.d/pipe"})
        EXPECT_EQ(Parse({"--animate", name}).action, Action::Animate) << name;
}

// The program's own name is only shown: one that is not UTF-8 is no error.
TEST(CommandLine, TheProgramsNameMayBeAnyBytes) {
    // Calls the form that takes a count and an array directly, since Parse would put its own name
    // in front. The byte that is accepted here in the program's name makes "caf\xe9.png" a usage
    // error when it stands in an argument.
    const char* const arguments[] = {"rot\xe9", "--version"};
    EXPECT_EQ(ParseCommandLine(2, arguments).action, Action::Version);
}

TEST(CommandLine, TheHelpListsEveryOptionOfTheTable) {
    const std::string help = CommandLineHelp();
    // With an empty table the loop below would check nothing and the test would pass, so the table
    // must hold something first.
    ASSERT_FALSE(CommandLineOptions().empty());
    for (const CommandLineOption& option : CommandLineOptions()) {
        // Builds the start of the line as the help prints it, for example "  -h, --help" for an
        // option with a short name. The search then demands a space or a line break after it, so a
        // longer name with the same beginning does not count as a match.
        std::string head = "  ";
        if (!option.shortName.empty()) head += std::string(option.shortName) + ", ";
        head += option.name;
        if (!option.argument.empty()) head += " " + std::string(option.argument);
        EXPECT_TRUE(help.find(head + " ") != std::string::npos || help.find(head + "\n") != std::string::npos) << head;
        // The first words of its help, wherever the line breaks.
        const std::string_view firstWord = option.help.substr(0, option.help.find(' '));
        EXPECT_NE(help.find(firstWord), std::string::npos) << option.name;
    }
    // Every field that takes input, the computed one on no line of its own.
    for (const EditField& field : kEditFields)
        EXPECT_EQ(help.find(" " + std::string(field.name) + " ") != std::string::npos, IsInputField(field.field))
            << field.name;
    EXPECT_NE(help.find(ExitStatusTable()), std::string::npos);
}

// The options' lines, that is; the fields' meanings run longer.
TEST(CommandLine, TheHelpFitsATerminal) {
    // Cuts the help just before the line break that leads to "Fields". If that heading were
    // renamed, find would return npos and the whole help would be measured, the longer lines
    // included.
    const std::string help = CommandLineHelp().substr(0, CommandLineHelp().find("\nFields"));
    size_t start = 0;
    while (start < help.size()) {
        const size_t end = help.find('\n', start);
        // Each line, the last included, has to end in a line break. As the cut drops the break in
        // front of "Fields", a blank line must stand before that heading.
        ASSERT_NE(end, std::string::npos);
        const std::string line = help.substr(start, end - start);
        // The width is counted in bytes, so a character outside ASCII counts more than once and
        // the line reaches the limit sooner.
        EXPECT_LE(line.size(), size_t(kProseWidth)) << line;
        start = end + 1;
    }
}

// Every option the table holds is taken by parsing, its value too.
TEST(CommandLine, EveryOptionOfTheTableIsKnownToParsing) {
    for (const CommandLineOption& option : CommandLineOptions()) {
        // Each option is given alone. One that takes a value must complain that it is missing; one
        // that takes none may still be refused for lacking its action, as --no-trace is, but not
        // as unknown. An empty error passes too, since find then returns npos and not 0.
        const CommandLine line = Parse({std::string(option.name)});
        if (option.argument.empty()) {
            EXPECT_NE(line.error.find("unknown option"), 0u) << option.name << ": " << line.error;
        } else {
            EXPECT_EQ(line.error, std::string(option.name) + " needs a value");
        }
    }
}

// A distance of 0 can serve as the mark for a refusal because no valid distance is 0: they all lie
// above 1.
struct EyeDistanceCase {
    const char* text;
    double distance;  // 0: refused
};

class EyeDistances : public testing::TestWithParam<EyeDistanceCase> {};

TEST_P(EyeDistances, AreFiniteNumbersAboveOne) {
    // The problem text comes without an option name in front. On the command line the same
    // sentence follows "--eye-distance: ", so a change of wording touches the usage errors as
    // well.
    const EyeDistanceCase& c = GetParam();
    const EyeDistanceReading reading = ReadEyeDistance(c.text);
    if (c.distance == 0) {
        EXPECT_EQ(reading.problem,
                  "the eye distance must be a finite number above 1, not '" + std::string(c.text) + "'");
    } else {
        EXPECT_EQ(reading.problem, "");
        EXPECT_EQ(reading.distance, c.distance);
    }
}

// Blanks around the number, a plus sign and an exponent are accepted. The limit itself, 1, is
// refused while 1.0000001 passes. 1e999 is too large for a double and so counts as not finite, and
// "40 cm" shows that the whole text must be a number, not just its start.
INSTANTIATE_TEST_SUITE_P(Cases, EyeDistances,
                         testing::Values(EyeDistanceCase{"40", 40}, EyeDistanceCase{" 12.5\t", 12.5},
                                         EyeDistanceCase{"+2e1", 20}, EyeDistanceCase{"1.0000001", 1.0000001},
                                         EyeDistanceCase{"1", 0}, EyeDistanceCase{"-40", 0}, EyeDistanceCase{"", 0},
                                         EyeDistanceCase{"inf", 0}, EyeDistanceCase{"1e999", 0},
                                         EyeDistanceCase{"40 cm", 0}, EyeDistanceCase{"0x40", 0}),
                         [](const testing::TestParamInfo<EyeDistanceCase>& info) {
                             return std::to_string(info.index);
                         });

namespace {

// specialFile is passed in by the caller, so the rows need no real device or pipe. settled is the
// full name that is expected back.
struct SaveNameCase {
    std::string typed;
    bool specialFile;
    std::string settled;
};

class SaveNames : public testing::TestWithParam<SaveNameCase> {};

}  // namespace

// What a save dialog of the presentation writes to, the PDF type chosen: the
// name that is asked about before anything is replaced.
TEST_P(SaveNames, GetTheChosenTypesExtensionUnlessTheyHaveAKnownOne) {
    const SaveNameCase& c = GetParam();
    // The extensions are listed without their dot and in lower case, yet ".SVG" has to be
    // recognised. "pdf" is the type chosen in the dialog, which is added only when the typed name
    // ends in none of the three.
    static constexpr std::string_view kExtensions[] = {"png", "svg", "pdf"};
    EXPECT_EQ(SettledSaveName(c.typed, kExtensions, "pdf", c.specialFile), c.settled) << c.typed;
}

// An unknown extension is kept and the chosen one added, so report.txt becomes report.txt.pdf and
// no file called report.pdf is touched. The dot in the folder v1.2 does not count, and a dot at
// the end stays, which gives "report..pdf". A special file keeps its name even with an unknown
// extension, because another name would be another file.
INSTANTIATE_TEST_SUITE_P(Cases, SaveNames,
                         testing::Values(SaveNameCase{"/home/t/report", false, "/home/t/report.pdf"},
                                         SaveNameCase{"/home/t/report.png", false, "/home/t/report.png"},
                                         SaveNameCase{"/home/t/report.SVG", false, "/home/t/report.SVG"},
                                         SaveNameCase{"/home/t/report.txt", false, "/home/t/report.txt.pdf"},
                                         SaveNameCase{"/home/t/v1.2/report", false, "/home/t/v1.2/report.pdf"},
                                         SaveNameCase{"/home/t/report.", false, "/home/t/report..pdf"},
                                         SaveNameCase{"/dev/full", true, "/dev/full"},
                                         SaveNameCase{"/tmp/pipe.txt", true, "/tmp/pipe.txt"}),
                         [](const testing::TestParamInfo<SaveNameCase>& info) { return std::to_string(info.index); });
