#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rotaxis/engine/drawing_format.h"
#include "rotaxis/engine/fields.h"
#include "rotaxis/engine/handout.h"
#include "rotaxis/engine/lesson.h"
#include "rotaxis/engine/matrices_report.h"
#include "rotaxis/engine/practice.h"
#include "rotaxis/engine/presentation_look.h"
#include "rotaxis/start_scene.h"

namespace rotaxis {

// What --set, --speed, --projection, --eye-distance, --robust-axis, --angle,
// --line-width, --palette, --labels corners, --turned-box, --no-trace,
// --description and --strict-input change in the lesson, the lesson file's
// or the initial one.
struct LessonChanges {
    std::vector<std::pair<Field, std::string>> texts;  // --set, in their order
    std::optional<int> speed;
    std::optional<rotaxis::Projection> projection;
    std::optional<double> eyeDistance;
    std::optional<rotaxis::AxisMethod> axisMethod;
    std::optional<double> checkAngle;  // --angle, which has checks of its own
    // --line-width, --palette, --labels corners, --turned-box and
    // --no-trace, which go with the presentation style or --write-lesson.
    std::optional<int> lineWidth;
    std::optional<PresentationLook::Palette> palette;
    bool cornerLabels = false;
    bool turnedBox = false;
    bool noTrace = false;
    std::optional<std::string> description;  // --description, for --write-lesson and --page
    bool strictInput = false;                // --strict-input, which the windows take too
    // --tasks and --no-reveal: what a practice of the lesson asks.
    std::optional<std::vector<std::string>> practiceTasks;
    bool noReveal = false;

    bool Empty() const { return texts.empty() && !speed && !projection && !eyeDistance && !axisMethod; }
};

// What the command line asks for. Without arguments the program opens its
// windows, with a lesson file as its one argument it opens them on that
// lesson; --render plays one Start without any window and writes the
// picture, --animate writes the turn as an animated GIF, --matrices prints
// how the turn is composed, --write-lesson writes the lesson the options
// make, --practice prints a practice's tasks, checks its answers or a
// result code, or reveals its answers, --worksheet writes the practice as a
// PDF worksheet or its key.
struct CommandLine {
    enum class Action { OpenWindows, Render, Animate, Matrices, WriteLesson, Help, Version, Invalid, Practice, Worksheet };
    enum class Format { Text, Latex, Json };
    // What --practice prints.
    enum class PracticeOutput { Tasks, Results, CodeResults, Answers };

    Action action = Action::OpenWindows;
    std::string outputFile;
    // The lesson file named by --lesson or as the one argument, or empty.
    // Parsing never opens it: the program reads it and hands it to
    // TakeLesson.
    std::string lessonFile;
    LessonChanges changes;
    // The initial lesson with the changes over it, until TakeLesson puts
    // them over the lesson file's.
    Lesson lesson;
    bool lessonGiven = false;
    bool scaleFieldSet = false;     // --set gave EditX1, EditX2 or EditY1
    // --angle, or else the lesson's check angle, for --matrices, --stage and
    // --write-lesson.
    double handAngleDegrees = 3.6;
    Format format = Format::Text;   // --format, for --matrices
    // --digits, for --matrices' text and LaTeX: in full unless given, as
    // scripts have had it.
    Rounding rounding = kFullPrecision;
    // For --render: the file's format (--format, or the name's extension),
    // the style and its choices (the lesson's look with --line-width,
    // --palette, --labels corners, --turned-box and --no-trace over it), and
    // the size (the style's own unless given).
    DrawingFormat drawingFormat = DrawingFormat::Png;
    PresentationLook look{rotaxis::OutlineStyle::Plain};
    std::optional<PixelSize> size;
    // --stage: the presentation shows the decomposition after this many
    // factors (0 to 7) instead of the finished turn.
    std::optional<int> stage;
    // --decomposition: the animation plays the decomposition instead of the
    // turn.
    bool decomposition = false;
    // --page: a PDF handout on a sheet of paper, with its caption.
    std::optional<HandoutPage> page;
    // --practice: what it prints, the student's key (--seed), the answers
    // file (read by the program and handed to TakeAnswers) and its answers,
    // the result code of --check-code; the sheet once the lesson is taken.
    PracticeOutput practiceOutput = PracticeOutput::Tasks;
    std::optional<std::string> studentKey;
    std::string answersFile;
    PracticeAnswers answers;
    std::string resultCode;
    std::optional<PracticeSheet> practiceSheet;
    // --worksheet: the key with the answers (--key); the paper is --page's,
    // A4 unless given.
    bool worksheetKey = false;
    std::string error;  // one line naming what is wrong, for Action::Invalid
};

// The program's own arguments, argv[0] included, as the process got them.
// Text that is not UTF-8 is refused rather than read as another name. No
// file is opened or looked at.
CommandLine ParseCommandLine(int argc, const char* const argv[]);
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The lesson file's lesson, read by the program, becomes the command line's,
// with the changes of the options over it. Under strict input (the
// lesson's or --strict-input's), a field that is not a number makes
// --render, --animate, --matrices and --write-lesson Action::Invalid; so
// does --write-lesson of a lesson whose file would be larger than
// kLargestLesson, which reading refuses.
void TakeLesson(CommandLine& line, const Lesson& lesson);

// The answers file's bytes, read by the program, or why it could not read
// them: the answers checked, or Action::Invalid naming the file and why.
void TakeAnswers(CommandLine& line, std::string_view bytes, const std::string& problem);

// What --practice prints to standard output.
std::string PracticeOutputOf(const CommandLine& line);

// The PDF that --worksheet writes.
std::string WorksheetOutputOf(const CommandLine& line);

// The size --render and --animate draw at: --size, or the style's own (for
// an animation in the presentation style, kPresentationAnimationSize).
PixelSize DrawingSizeOf(const CommandLine& line);

// One option of the command line, as parsing applies it and --help shows it.
struct OptionsRead;
struct CommandLineOption {
    enum class Group { Action, Drawing, Format, Matrices, Practice, Lesson, Other };

    std::string_view name;       // "--render"
    std::string_view shortName;  // "-h", or empty
    std::string_view argument;   // what its value stands for, "FILE.png"; empty for none
    Group group;
    std::string_view help;       // one paragraph
    // Takes the option and its value into what has been read; returns why
    // the value is refused, or an empty text.
    std::string (*apply)(OptionsRead& read, const std::string& value);
};

// Every option, in the order --help lists them.
std::span<const CommandLineOption> CommandLineOptions();

std::string CommandLineHelp();

// The eye distance that a text gives, or why it cannot be one: the central
// and spherical projections need a finite number above 1.
struct EyeDistanceReading {
    double distance = 0;
    std::string problem;  // empty when the distance is good
};
EyeDistanceReading ReadEyeDistance(std::string_view text);

// What the eye distance's dialog asks, and what it warns of a text that
// cannot be one: the problem as a sentence, and the distance that stays.
inline constexpr const char* kEyeDistanceQuestion = "Distance of the eye from the origin, above 1:";
std::string EyeDistanceWarning(const std::string& problem, double staying);

// What each exit status of the program means.
std::string ExitStatusTable();

}  // namespace rotaxis
