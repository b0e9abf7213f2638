/*
 * Turns the program's arguments into a CommandLine that says what to do, and prints the help from
 * the same table of options. Parsing goes in steps: each option's function in kOptions notes its
 * value in an OptionsRead, CheckTogether then judges the combination and settles the format, and
 * TakeChangedLesson lays the noted changes over a lesson. The caller afterwards hands in a named
 * lesson file through TakeLesson and an answers file through TakeAnswers, in that order, since
 * answers are read against the practice made from the lesson. Problems travel as texts, empty for
 * success, and end as a CommandLine whose action is Invalid.
 */
#include "rotaxis/engine/command_line.h"

#include <array>

#include "rotaxis/engine/decomposition_show.h"
#include "rotaxis/engine/number_format.h"
#include "rotaxis/engine/text.h"
#include "rotaxis/engine/worksheet.h"

namespace rotaxis {

// What the options have said so far, besides the command line itself.
struct OptionsRead {
    // Filled option by option; the members beside it hold what the finished line does not tell,
    // and they are dropped when parsing ends.
    CommandLine line;
    std::string actionOption;                     // the option that chose the action, or empty
    std::optional<std::string> format;            // which formats depends on the action
    std::optional<PaperOrientation> orientation;  // --orientation, which goes with --page
    // --answers, --check-code or --reveal, which cannot be combined.
    std::string practiceOption;
    // These tell an option that was given from a value that merely equals the default: --angle 3.6
    // changes no number, yet it must be refused with the wrong action and it asks for the turned
    // box. --style and --size share drawingChoices, because they go with the same actions.
    bool angleGiven = false, stageGiven = false, digitsGiven = false, lineWidthGiven = false, paletteGiven = false,
         drawingChoices = false;
};

namespace {

using Action = CommandLine::Action;
using Group = CommandLineOption::Group;

// 17 decimals resolve every double near 1, the size of a rotation's entries.
constexpr int kMostDecimals = 17;

// Starts from a fresh CommandLine, so nothing read so far survives beside the error. Code that
// assigns the result over a line must stop working on that line afterwards.
CommandLine Invalid(std::string error) {
    CommandLine invalid;
    invalid.action = Action::Invalid;
    invalid.error = std::move(error);
    return invalid;
}

// Puts the quotes around the text without escaping quotes inside it; it is for messages, not for a
// shell.
std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// The bytes of a text that is not UTF-8, printable ASCII as it is and every
// other byte as \xhh.
std::string Shown(std::string_view bytes) {
    static constexpr char kHexDigits[] = "0123456789abcdef";
    std::string shown;
    for (const char c : bytes) {
        // A plain char may be signed, and a byte such as 0xE9 would then be negative and index
        // kHexDigits out of range. As unsigned it splits into 14 and 9 and comes out as \xe9.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            shown += c;
        } else {
            shown += {'\\', 'x', kHexDigits[byte >> 4], kHexDigits[byte & 0xF]};
        }
    }
    return shown;
}

// One action to a call: a second one, whichever it is, is refused.
std::string ChooseAction(OptionsRead& read, Action action, std::string_view option) {
    // The same option twice gets past this test, so a repeated --matrices is harmless; a repeated
    // option with a file is stopped earlier, in ChooseOutput.
    if (!read.actionOption.empty() && read.actionOption != option) {
        return read.actionOption + " and " + std::string(option) + " cannot be combined";
    }
    read.actionOption = option;
    read.line.action = action;
    return {};
}

std::string ChooseOutput(OptionsRead& read, Action action, std::string_view option, const std::string& file) {
    if (file.empty()) return std::string(option) + " needs a file name, not an empty text";
    // Only a repeat of the same option is answered here: "--render a.png --render b.png" gets this
    // message, while "--render a.png --animate b.gif" falls through to ChooseAction, which names
    // both options.
    if (!read.line.outputFile.empty() && read.actionOption == option) {
        return "one output at a time, not also " + std::string(option);
    }
    std::string problem = ChooseAction(read, action, option);
    // The file is kept only once the action is accepted, so outputFile and action belong to the
    // same option.
    if (problem.empty()) read.line.outputFile = file;
    return problem;
}

// Serves both --lesson and an argument without a dash, so a file named in each of the two ways
// counts as two lessons and is refused. Only the name is kept; the caller reads the file and
// brings its lesson to TakeLesson.
std::string NameLesson(OptionsRead& read, const std::string& file) {
    if (file.empty()) return "a lesson needs a file name, not an empty text";
    if (!read.line.lessonFile.empty()) return "one lesson at a time, not also " + Quoted(file);
    read.line.lessonFile = file;
    return {};
}

std::string SetField(OptionsRead& read, const std::string& value) {
    // The first equals sign divides name from text, so "EditX1=a=b" types "a=b", and "EditX1="
    // types an empty text. What the text means is not judged here.
    const size_t equals = value.find('=');
    if (equals == std::string::npos) return "--set " + Quoted(value) + " is not NAME=TEXT";
    const std::string name = value.substr(0, equals);
    const std::optional<Field> field = FieldNamed(name);
    if (!field || !IsInputField(*field)) return "--set: unknown field " + Quoted(name);
    // Appended rather than replaced: Changed goes through the list in order, so the last --set of
    // a field wins.
    read.line.changes.texts.emplace_back(*field, value.substr(equals + 1));
    return {};
}

// KindNamed has only these names and the enum's type to go by, so the order of the names here must
// follow the order of the enum's values. A name added in the middle would shift the meaning of
// those after it.
const std::array<std::string_view, 2> kStyleNames{"plain", "presentation"};
const std::array<std::string_view, 2> kPaperNames{"a4", "letter"};
const std::array<std::string_view, 2> kOrientationNames{"landscape", "portrait"};
const std::array<std::string_view, 3> kTextFormatNames{"text", "latex", "json"};
const std::array<std::string_view, 3> kDrawingFormatNames{"png", "svg", "pdf"};

// One of what --practice can print besides its tasks.
std::string ChoosePracticeOutput(OptionsRead& read, CommandLine::PracticeOutput output, std::string_view option) {
    // The first practice option keeps its place and a different one is refused, whichever comes
    // first; the same one repeated is accepted, and its later value has replaced the earlier one
    // by then.
    if (!read.practiceOption.empty() && read.practiceOption != option)
        return read.practiceOption + " and " + std::string(option) + " cannot be combined";
    read.practiceOption = option;
    read.line.practiceOutput = output;
    return {};
}

// Both the parser and the help read this table. The options of one group must stand together,
// because CommandLineHelp writes a heading at each change of group. The size must equal the number
// of entries: with more entries it does not compile, and with fewer the array would end in empty
// options. An entry with an empty argument text takes no value, and its function is called with an
// empty one.
const std::array<CommandLineOption, 37> kOptions{{
    {"--render", "", "FILE.png", Group::Action,
     "play one Start as the Start button does, without any window and without waiting for the timer, and write "
     "the finished 500 x 500 picture; FILE.svg and FILE.pdf write it as a vector drawing (a name without an "
     "extension, such as /dev/stdout, gets PNG)",
     [](OptionsRead& read, const std::string& file) { return ChooseOutput(read, Action::Render, "--render", file); }},
    {"--animate", "", "FILE.gif", Group::Action,
     "write the turn as an animated GIF that loops: the picture while each of the 100 frames waits, then the "
     "finished one; with --style presentation, the presentation's drawing of each (960 x 540 unless --size says "
     "otherwise)",
     [](OptionsRead& read, const std::string& file) { return ChooseOutput(read, Action::Animate, "--animate", file); }},
    {"--matrices", "", "", Group::Action,
     "print how the turn is composed: the axis, phi and theta, the seven factors of one step and their product M, "
     "the check by Rodrigues' formula, and the box turned by --angle DEGREES",
     [](OptionsRead& read, const std::string&) { return ChooseAction(read, Action::Matrices, "--matrices"); }},
    {"--write-lesson", "", "FILE", Group::Action,
     "write the lesson that the options of every action (below), --angle, --line-width, --palette, --labels "
     "corners, --turned-box and --no-trace make, without any window; an old FILE is replaced only when the new one "
     "is whole",
     [](OptionsRead& read, const std::string& file) {
         // A written lesson counts as an output like a picture, so it shares the tests for an
         // empty name, a repeat and a second action.
         return ChooseOutput(read, Action::WriteLesson, "--write-lesson", file);
     }},
    {"--practice", "", "", Group::Action,
     "print a practice of the lesson: its scene and the tasks a student works out by hand (d, phi, theta, the seven "
     "factors, M and the corners turned by the check angle, or which factor fails), without their answers",
     [](OptionsRead& read, const std::string&) { return ChooseAction(read, Action::Practice, "--practice"); }},
    {"--worksheet", "", "FILE.pdf", Group::Action,
     "write the practice on paper, as PDF: the lesson's description, P, Q, the corners, the check angle and a "
     "picture of the scene, then every task with room to work and boxes for the answer (4 x 4 grids for the "
     "matrices); with --key the answers and the decomposition's stages as pictures; with --seed the student's own "
     "variant; on --page a4 (the default) or letter",
     [](OptionsRead& read, const std::string& file) {
         return ChooseOutput(read, Action::Worksheet, "--worksheet", file);
     }},
    {"--style", "", "plain|presentation", Group::Drawing,
     "plain (the default): the picture's lines, 1 pixel wide at its 500 x 500 scale; presentation: what the "
     "Presentation window (F5) shows, thick antialiased lines with labels, the sense of the turn and the step",
     [](OptionsRead& read, const std::string& value) -> std::string {
         const std::optional<rotaxis::OutlineStyle> style = KindNamed<rotaxis::OutlineStyle>(kStyleNames, value);
         if (!style) return "--style " + Quoted(value) + " is not plain or presentation";
         read.line.look.style = *style;
         // Noted even for plain, which is the default, so that --style plain with --matrices is
         // refused like any other style.
         read.drawingChoices = true;
         return {};
     }},
    {"--size", "", "WxH", Group::Drawing,
     "in pixels (plain 500x500, presentation 1920x1080); a plain PNG at 500x500 is the picture itself",
     [](OptionsRead& read, const std::string& value) -> std::string {
         read.line.size = ParseDrawingSize(value);
         if (!read.line.size) {
             return "--size " + Quoted(value) + " is not WIDTHxHEIGHT, each from 1 to " +
                    std::to_string(kLargestDrawingSide) + " pixels";
         }
         read.drawingChoices = true;
         return {};
     }},
    {"--line-width", "", "N", Group::Drawing,
     "with --style presentation or --write-lesson: 1 to 6 pixels (default: the lesson's, or 3)",
     [](OptionsRead& read, const std::string& value) -> std::string {
         const std::optional<int> width = ReadWholeNumber(value);
         if (!width || *width < PresentationLook::kThinnest || *width > PresentationLook::kThickest) {
             return "--line-width " + Quoted(value) + " is not a whole number from " +
                    std::to_string(PresentationLook::kThinnest) + " to " + std::to_string(PresentationLook::kThickest);
         }
         // Goes into the changes, not into line.look: the lesson may still come from a file, and
         // TakeChangedLesson copies the width into the look after laying the changes over it.
         read.line.changes.lineWidth = *width;
         read.lineWidthGiven = true;
         return {};
     }},
    {"--palette", "", "program|colourblind", Group::Drawing,
     "with --style presentation or --write-lesson: the program's colours with PQ darkened (the default, unless the "
     "lesson says), or Okabe-Ito colours safe for colour-blind viewers",
     [](OptionsRead& read, const std::string& value) -> std::string {
         const auto palette = PaletteNamed(value);
         if (!palette) return "--palette " + Quoted(value) + " is not program or colourblind";
         read.line.changes.palette = *palette;
         read.paletteGiven = true;
         return {};
     }},
    {"--stage", "", "K", Group::Drawing,
     "with --style presentation: the decomposition of M after its first K factors (0 to 7), the turn by --angle "
     "DEGREES, with the factor's name, what it achieves and its matrix",
     [](OptionsRead& read, const std::string& value) -> std::string {
         const std::optional<int> stage = ReadWholeNumber(value);
         if (!stage || *stage < 0 || *stage > 7)
             return "--stage " + Quoted(value) + " is not a whole number from 0 to 7";
         read.line.stage = *stage;
         read.stageGiven = true;
         return {};
     }},
    {"--page", "", "a4|letter", Group::Drawing,
     "with --render FILE.pdf: a handout, the drawing on a sheet of that paper with margins of 15 mm, and under it "
     "a caption: the lesson's description, P, Q, phi and theta, and what the drawing shows; with --worksheet: "
     "the worksheet's paper",
     [](OptionsRead& read, const std::string& value) -> std::string {
         const std::optional<Paper> paper = KindNamed<Paper>(kPaperNames, value);
         if (!paper) return "--page " + Quoted(value) + " is not a4 or letter";
         read.line.page = HandoutPage{*paper};
         return {};
     }},
    {"--orientation", "", "landscape|portrait", Group::Drawing,
     "with --page: how the sheet is turned (landscape unless given)",
     [](OptionsRead& read, const std::string& value) -> std::string {
         // Held outside line.page, because --orientation may stand before --page and a later
         // --page makes a new HandoutPage. CheckTogether joins the two.
         read.orientation = KindNamed<PaperOrientation>(kOrientationNames, value);
         if (!read.orientation) return "--orientation " + Quoted(value) + " is not landscape or portrait";
         return {};
     }},
    {"--decomposition", "", "", Group::Drawing,
     "with --animate and --style presentation: the decomposition of M played factor by factor, as the "
     "Presentation plays it, factor 4 turning by --angle DEGREES",
     [](OptionsRead& read, const std::string&) -> std::string {
         // Only noted; whether the action and the style fit is asked in CheckTogether, since
         // either may come later on the line.
         read.line.decomposition = true;
         return {};
     }},
    {"--labels", "", "corners", Group::Drawing,
     "with --style presentation or --write-lesson: also label the corners A to D' of the starting box and of the box "
     "turned by --angle DEGREES",
     [](OptionsRead& read, const std::string& value) -> std::string {
         if (value != "corners") return "--labels " + Quoted(value) + " is not corners";
         // The change can only switch the labels on. Without the option the lesson's own choice
         // stands, and no option switches them off.
         read.line.changes.cornerLabels = true;
         return {};
     }},
    {"--turned-box", "", "", Group::Drawing,
     "with --render and --style presentation, or --write-lesson: also the box turned by the check angle, --angle "
     "DEGREES or the lesson's, as A in the Presentation shows it",
     [](OptionsRead& read, const std::string&) -> std::string {
         read.line.changes.turnedBox = true;
         return {};
     }},
    {"--no-trace", "", "", Group::Drawing,
     "with --style presentation or --write-lesson: leave out the trace, the positions that the turn leaves "
     "standing, as T in the Presentation does",
     [](OptionsRead& read, const std::string&) -> std::string {
         read.line.changes.noTrace = true;
         return {};
     }},
    {"--format", "", "FORMAT", Group::Format,
     "with --render: png, svg or pdf, the file's format whatever its name; with --matrices: text (the default), "
     "latex or json; with --practice: text (the default) or json",
     [](OptionsRead& read, const std::string& value) -> std::string {
         // Kept as typed, because the valid names depend on the action, which may not be known
         // yet: latex is a format of --matrices but not of --practice.
         read.format = value;
         return {};
     }},
    {"--angle", "", "DEGREES", Group::Matrices,
     "the angle of the turn whose matrix and corners check a hand calculation, and of factor 4 of --stage and "
     "--decomposition (default 3.6); with --render and --style presentation, and no --stage, the box turned by it "
     "is drawn too",
     [](OptionsRead& read, const std::string& value) -> std::string {
         const std::optional<double> degrees = ReadFiniteNumber(value);
         if (!degrees) return "--angle " + Quoted(value) + " is not a number of degrees";
         read.line.changes.checkAngle = *degrees;
         read.angleGiven = true;
         return {};
     }},
    {"--digits", "", "N", Group::Matrices,
     "write the text's and the LaTeX's numbers with N decimals, 0 to 17, as the Matrices window does with 6 "
     "(default: in full, 17 significant digits and matrices with 9 decimals)",
     [](OptionsRead& read, const std::string& value) -> std::string {
         const std::optional<int> digits = ReadWholeNumber(value);
         if (!digits || *digits < 0 || *digits > kMostDecimals) {
             return "--digits " + Quoted(value) + " is not a whole number from 0 to 17";
         }
         read.line.rounding = *digits;
         read.digitsGiven = true;
         return {};
     }},
    {"--seed", "", "S", Group::Practice,
     "the student's own variant: a number or a name picks another axis P Q and a check angle for the lesson's box, "
     "the same in every edition of the program; the result code carries it",
     [](OptionsRead& read, const std::string& key) -> std::string {
         if (Trimmed(key).empty()) return "--seed needs a number or a name, not an empty text";
         // The key is kept with its blanks and goes to VariantOfKey in that form; only the copy
         // for the sheet is trimmed.
         read.line.studentKey = key;
         return {};
     }},
    {"--answers", "", "FILE.json", Group::Practice,
     "check the answers of a JSON file that maps task ids to numbers, [x, y, z], four rows of four numbers, or for "
     "fails a factor's number (a text is read as typed: a decimal comma and the minus sign U+2212 are taken); "
     "prints each task right or wrong with the mistake it names and what to look at again, the score and the "
     "result code; the exit status is 0 whatever the score",
     [](OptionsRead& read, const std::string& file) -> std::string {
         if (file.empty()) return "--answers needs a file name, not an empty text";
         // Just the name: the caller reads the file and gives its bytes, or the reason they could
         // not be read, to TakeAnswers.
         read.line.answersFile = file;
         return ChoosePracticeOutput(read, CommandLine::PracticeOutput::Results, "--answers");
     }},
    {"--check-code", "", "CODE", Group::Practice,
     "decode a student's result code: which tasks were right, for the lesson and the variant it was made for",
     [](OptionsRead& read, const std::string& code) -> std::string {
         read.line.resultCode = code;
         return ChoosePracticeOutput(read, CommandLine::PracticeOutput::CodeResults, "--check-code");
     }},
    {"--reveal", "", "", Group::Practice, "print the answers, unless the lesson keeps them",
     [](OptionsRead& read, const std::string&) {
         return ChoosePracticeOutput(read, CommandLine::PracticeOutput::Answers, "--reveal");
     }},
    {"--key", "", "", Group::Practice,
     "with --worksheet: the key for the teacher, the answers in the boxes, unless the lesson keeps them",
     [](OptionsRead& read, const std::string&) -> std::string {
         read.line.worksheetKey = true;
         return {};
     }},
    {"--tasks", "", "ID,ID,...", Group::Practice,
     "with --practice or --write-lesson: ask only these tasks (d, phi, theta, factor-1 to factor-7, M, corner-A to "
     "corner-D', fails), in the lesson's \"practice\"",
     [](OptionsRead& read, const std::string& list) -> std::string {
         std::vector<std::string> ids;
         size_t begin = 0;
         // With <= the text after a last comma is looked at too. "d, phi" has 6 characters: the
         // first round takes "d" and sets begin to 2, the second finds no comma, uses 6 as the
         // end, trims " phi" to "phi" and sets begin to 7, which ends the loop. "d," gives "d" and
         // then an empty id, so a stray comma is tested as a task and not passed over.
         while (begin <= list.size()) {
             const size_t comma = std::min(list.find(',', begin), list.size());
             const std::string id(Trimmed(std::string_view(list).substr(begin, comma - begin)));
             if (!IsPracticeTaskId(id)) return "--tasks: unknown task " + Quoted(id);
             ids.push_back(id);
             begin = comma + 1;
         }
         // Replaces the list of an earlier --tasks; the lists are not joined.
         read.line.changes.practiceTasks = ids;
         return {};
     }},
    {"--no-reveal", "", "", Group::Practice,
     "with --practice or --write-lesson: the lesson's answers may not be revealed",
     [](OptionsRead& read, const std::string&) -> std::string {
         read.line.changes.noReveal = true;
         return {};
     }},
    {"--lesson", "", "FILE", Group::Lesson,
     "first take a lesson file, wherever this option stands: its fields, speed, projection, axis method, check "
     "angle, the presentation's line width, palette, labels, corner labels, trace and turned box, its description, "
     "and whether it checks what is typed",
     NameLesson},
    {"--description", "", "TEXT", Group::Lesson,
     "with --write-lesson, --page or --worksheet: what the lesson is about, in place of the lesson file's; the "
     "worksheet begins with it, and its first line heads "
     "the handout's caption",
     [](OptionsRead& read, const std::string& text) -> std::string {
         // An empty text counts as given, so --description "" clears the description that the
         // lesson file brought.
         read.line.changes.description = text;
         return {};
     }},
    {"--set", "", "NAME=TEXT", Group::Lesson,
     "then type TEXT into the edit field NAME (below); setting EditX1, EditX2 or EditY1 recomputes EditY2, as "
     "leaving the field does",
     SetField},
    {"--speed", "", "N", Group::Lesson,
     "the speed track bar, 1 (fastest, the default) to 10: the animation's 20 ms to 200 ms a frame; it does not "
     "change the picture",
     [](OptionsRead& read, const std::string& value) -> std::string {
         const std::optional<int> speed = ReadWholeNumber(value);
         if (!speed || *speed < 1 || *speed > 10)
             return "--speed " + Quoted(value) + " is not a whole number from 1 to 10";
         read.line.changes.speed = *speed;
         return {};
     }},
    {"--projection", "", "KIND", Group::Lesson,
     "parallel (the default), central or spherical: the last two look from an eye on the viewing direction",
     [](OptionsRead& read, const std::string& value) -> std::string {
         const std::optional<rotaxis::Projection> kind = ProjectionNamed(value);
         if (!kind) return "--projection " + Quoted(value) + " is not parallel, central or spherical";
         read.line.changes.projection = *kind;
         return {};
     }},
    {"--eye-distance", "", "D", Group::Lesson, "the eye's distance from the origin, above 1 (default 40)",
     [](OptionsRead& read, const std::string& value) -> std::string {
         const EyeDistanceReading reading = ReadEyeDistance(value);
         // The problem is tested before the distance is used, because a refused reading carries 0
         // as its distance.
         if (!reading.problem.empty()) return "--eye-distance: " + reading.problem;
         read.line.changes.eyeDistance = reading.distance;
         return {};
     }},
    {"--robust-axis", "", "", Group::Lesson,
     "find phi and theta with atan2, so that every axis turns unless P and Q are one point: the same turn where "
     "the classic method works; an axis parallel to the x-y plane turns counter-clockwise seen from Q looking "
     "toward P",
     [](OptionsRead& read, const std::string&) -> std::string {
         read.line.changes.axisMethod = rotaxis::AxisMethod::Atan2;
         return {};
     }},
    {"--strict-input", "", "", Group::Lesson,
     "take only numbers, as \"Check what is typed\" does: a field whose text is not a number once the blanks "
     "around it are trimmed is a bad argument, named with its text; a decimal comma reads as a point and the minus "
     "sign U+2212 as -",
     [](OptionsRead& read, const std::string&) -> std::string {
         read.line.changes.strictInput = true;
         return {};
     }},
    {"--help", "-h", "", Group::Other, "this text",
     [](OptionsRead& read, const std::string&) -> std::string {
         // Set directly and not through ChooseAction, so help can follow another action without a
         // complaint; the parser returns as soon as it sees this action.
         read.line.action = Action::Help;
         return {};
     }},
    {"--version", "", "", Group::Other, "the program's version",
     [](OptionsRead& read, const std::string&) -> std::string {
         read.line.action = Action::Version;
         return {};
     }},
}};

// Matches whole names only: neither an abbreviation nor "--speed=3" is found. The test for an
// empty short name matters, because an empty argument would otherwise equal the missing short name
// of the first option and be taken for --render; as it is, it reaches NameLesson and is refused
// there.
const CommandLineOption* OptionNamed(std::string_view name) {
    for (const CommandLineOption& option : kOptions)
        if (name == option.name || (!option.shortName.empty() && name == option.shortName)) return &option;
    return nullptr;
}

// Works on its own copy of the lesson and touches only what an option named, so everything else
// stays as the lesson has it. The same changes can therefore be laid over the default lesson first
// and over a file's lesson later.
Lesson Changed(Lesson lesson, const LessonChanges& changes) {
    for (const auto& [field, text] : changes.texts) lesson.texts[static_cast<size_t>(field)] = text;
    if (changes.speed) lesson.speed = *changes.speed;
    if (changes.projection) lesson.projection = *changes.projection;
    if (changes.eyeDistance) lesson.eyeDistance = *changes.eyeDistance;
    if (changes.axisMethod) lesson.axisMethod = *changes.axisMethod;
    if (changes.checkAngle) lesson.checkAngle = *changes.checkAngle;
    if (changes.lineWidth) lesson.presentation.lineWidth = *changes.lineWidth;
    if (changes.palette) lesson.presentation.palette = *changes.palette;
    if (changes.cornerLabels) lesson.presentation.cornerLabels = true;
    if (changes.turnedBox) lesson.presentation.turnedBox = true;
    if (changes.noTrace) lesson.presentation.trace = false;
    if (changes.description) lesson.description = *changes.description;
    if (changes.strictInput) lesson.strictInput = true;
    // A lesson without practice settings gets them only when an option asks for some; otherwise
    // their absence is kept. When they exist, --tasks replaces the list and leaves the reveal
    // choice, and --no-reveal does the reverse.
    if (changes.practiceTasks || changes.noReveal) {
        PracticeSettings practice = lesson.practice.value_or(PracticeSettings{});
        if (changes.practiceTasks) practice.tasks = *changes.practiceTasks;
        if (changes.noReveal) practice.reveal = false;
        lesson.practice = practice;
    }
    return lesson;
}

// The practice's sheet, for the student's key or the result code's
// variant; returns why there is none, or an empty text.
std::string TakePractice(CommandLine& line) {
    // Without a key the variant is 0, which leaves the lesson's own scene. With --check-code the
    // code's variant takes over below, so --seed is not needed there; if given, it must lead to
    // the same variant.
    uint32_t variant = line.studentKey ? VariantOfKey(*line.studentKey) : 0;
    if (line.practiceOutput == CommandLine::PracticeOutput::CodeResults) {
        const ResultCodeReading code = DecodeResultCode(line.resultCode);
        // The problem comes first, since the decoded parts mean something only without one. The
        // lesson is compared before the variant, so a code from another lesson is reported as that
        // and not as a wrong seed.
        if (!code.problem.empty()) return "--check-code " + Quoted(line.resultCode) + ": " + code.problem;
        if (code.code.lessonIdentity != LessonIdentity(line.lesson))
            return "--check-code " + Quoted(line.resultCode) + ": the code was made for another lesson";
        if (line.studentKey && variant != code.code.variant)
            return "--check-code " + Quoted(line.resultCode) + ": the code was made for variant " +
                   std::to_string(code.code.variant) + ", not for --seed " + Quoted(*line.studentKey) + " (variant " +
                   std::to_string(variant) + ")";
        variant = code.code.variant;
        // As the program writes it, for the output.
        line.resultCode = EncodeResultCode(code.code);
    }
    // Made from line.lesson after the options were laid over it, so --tasks and --no-reveal
    // already count, and so does a --set.
    PracticeSheetMaking made = MakePracticeSheet(line.lesson, variant);
    if (made.sheet && line.studentKey && variant) made.sheet->scene.studentKey = std::string(Trimmed(*line.studentKey));
    if (!made.sheet) return "no practice: " + made.problem;
    // The permission is read from the sheet, so these two refusals can come only after it is made.
    // A lesson that keeps its answers still gives its tasks and checks answers.
    if (line.practiceOutput == CommandLine::PracticeOutput::Answers && !made.sheet->revealAllowed)
        return std::string("--reveal: ") + kRevealRefused;
    if (line.worksheetKey && !made.sheet->revealAllowed) return std::string("--key: ") + kRevealRefused;
    // Stored last: a refusal above leaves line.practiceSheet as it was, and the output functions
    // return an empty text when there is none.
    line.practiceSheet = std::move(made.sheet);
    return {};
}

// The lesson with the options over it becomes what the action works with.
void TakeChangedLesson(CommandLine& line, const Lesson& lesson) {
    // Runs once over a default lesson while parsing and again from TakeLesson when a file was
    // named. The options stay in line.changes, so they win over either lesson wherever they stood,
    // and everything copied below is copied afresh. The turned box is the exception: it is only
    // switched on here, so that what CheckTogether decided from --angle is kept.
    line.lesson = Changed(lesson, line.changes);
    line.handAngleDegrees = line.lesson.checkAngle;
    line.look.lineWidth = line.lesson.presentation.lineWidth;
    line.look.palette = line.lesson.presentation.palette;
    line.look.labels = line.lesson.presentation.labels;
    line.look.trace = line.lesson.presentation.trace;
    line.look.cornerLabels = line.lesson.presentation.cornerLabels;
    // As the Presentation shows a check by another angle than one step, the
    // drawing of a lesson that checks one, or that shows the turned box,
    // shows the box turned by it.
    if (line.action == Action::Render && line.look.style == rotaxis::OutlineStyle::Presentation && !line.stage &&
        (line.lesson.checkAngle != kDefaultHandAngleDegrees || line.lesson.presentation.turnedBox))
        line.look.turnedBox = true;
    // Only these actions refuse bad text at this point; for another action the lesson passes on as
    // it is.
    const bool headless = line.action == Action::Render || line.action == Action::Animate ||
                          line.action == Action::Matrices || line.action == Action::WriteLesson ||
                          line.action == Action::Practice || line.action == Action::Worksheet;
    if (headless && line.lesson.strictInput) {
        if (std::string refused = RefusedByStrictInput(line.lesson.texts); !refused.empty()) {
            // The whole line is replaced, action included, so the function must return before the
            // tests below read it again.
            line = Invalid(refused);
            return;
        }
    }
    // A practice and its worksheet wait for the lesson file, if one is named.
    const bool practice = line.action == Action::Practice || line.action == Action::Worksheet;
    // With a file named, the first pass skips this and the practice is made when TakeLesson has
    // set lessonGiven. Made too early, it would belong to the default lesson, and --check-code
    // would refuse a good code as made for another one.
    if (practice && (line.lessonFile.empty() || line.lessonGiven)) {
        if (std::string problem = TakePractice(line); !problem.empty()) line = Invalid(problem);
        return;
    }
    // Reading refuses a larger file, so it would be written for nothing.
    // Texts of --set can make it so, a control character escaped in six
    // bytes, and so can a lesson file at the limit, written again indented
    // and with the keys it lacked.
    if (line.action != Action::WriteLesson) return;
    if (const std::string problem = LessonSizeProblem(LessonJson(line.lesson).size()); !problem.empty())
        line = Invalid(problem);
}

// What the options say together: which go with which action, and the
// format of the output.
std::string CheckTogether(OptionsRead& read) {
    // Runs once, after the last option, so the order of the options does not matter. The first
    // problem found is the one reported, and some later tests lean on earlier ones. Besides
    // judging, it fills in what depends on several options: the turned box, the format and the
    // sheet's orientation.
    CommandLine& line = read.line;
    const bool writes = line.action == Action::Render || line.action == Action::Animate;
    const bool practice = line.action == Action::Practice;
    const bool worksheet = line.action == Action::Worksheet;
    const bool headless = worksheet ||
        writes || line.action == Action::Matrices || line.action == Action::WriteLesson || practice;
    // The changes are meant for an action that uses them at once. Without one, a lesson file may
    // still be named, but an option such as --speed is refused rather than dropped in silence.
    if (!headless && !line.changes.Empty()) {
        return "--set, --speed, --projection, --eye-distance and --robust-axis go with --render FILE.png, "
               "--animate FILE.gif, --matrices, --write-lesson FILE, --practice or --worksheet FILE.pdf";
    }
    // The message names the option that was typed, which is why practiceOption keeps its text and
    // not just a flag.
    if (!practice && !read.practiceOption.empty()) return read.practiceOption + " goes with --practice";
    if (!practice && !worksheet && line.studentKey) return "--seed goes with --practice or --worksheet";
    if (line.worksheetKey && !worksheet) return "--key goes with --worksheet";
    if ((line.changes.practiceTasks || line.changes.noReveal) && !practice && !worksheet &&
        line.action != Action::WriteLesson)
        return "--tasks and --no-reveal go with --practice, --worksheet or --write-lesson";
    if (read.stageGiven && (line.action != Action::Render || line.look.style != rotaxis::OutlineStyle::Presentation))
        return "--stage goes with --render and --style presentation";
    if (line.decomposition &&
        (line.action != Action::Animate || line.look.style != rotaxis::OutlineStyle::Presentation))
        return "--decomposition goes with --animate and --style presentation";
    // True for a still drawing only. An animation in the same style is not included, which is why
    // the test of --angle below asks for line.decomposition separately.
    const bool presentation = line.action == Action::Render && line.look.style == rotaxis::OutlineStyle::Presentation;
    // line.decomposition can be trusted to mean a presentation animation here, because the test
    // above has already refused it with anything else.
    if (read.angleGiven && line.action != Action::Matrices && line.action != Action::WriteLesson && !presentation &&
        !line.decomposition && !practice && !worksheet)
        return "--angle goes with --matrices, --write-lesson, --practice, --worksheet, --decomposition or --render "
               "and --style presentation";
    // The Presentation's choices that a lesson keeps: for a drawing in its
    // style, or for the lesson written.
    const bool keptInLesson = line.action == Action::WriteLesson;
    // Wider than `presentation`: it also takes in the animation and the written lesson, for the
    // choices that a lesson stores or that every frame can show.
    const bool presentationLook = keptInLesson || (writes && line.look.style == rotaxis::OutlineStyle::Presentation);
    if (line.changes.cornerLabels && !presentationLook)
        return "--labels goes with --render or --animate and --style presentation, or --write-lesson";
    // Only a still drawing shows the check; a stage shows its turn factor by
    // factor instead.
    if (line.changes.turnedBox && !keptInLesson && !(presentation && !read.stageGiven))
        return "--turned-box goes with --render and --style presentation without --stage, or --write-lesson";
    if (line.changes.noTrace && !presentationLook)
        return "--no-trace goes with --render or --animate and --style presentation, or --write-lesson";
    if (line.changes.description && !keptInLesson && !line.page && !worksheet)
        return "--description goes with --write-lesson, --page or --worksheet";
    // The decomposition shows the turn by the angle played factor by factor.
    line.look.turnedBox = read.angleGiven && presentation && !read.stageGiven;
    if (read.digitsGiven && line.action != Action::Matrices) return "--digits goes with --matrices";
    // --write-lesson is not among the actions here, unlike for --line-width and --palette below:
    // the lesson is given a width and a palette, but no style or size.
    if (read.drawingChoices && !writes) return "--style and --size go with --render or --animate";
    if ((read.lineWidthGiven || read.paletteGiven) && !presentationLook) {
        return "--line-width and --palette go with --render or --animate and --style presentation, or "
               "--write-lesson";
    }
    // The first branch that fits decides, so the order matters: the branches with read.format
    // settle a format that was typed, and the name of the file is looked at only without one.
    // --format svg therefore writes SVG even to a file called out.pdf.
    if (practice && read.format) {
        // Compared by hand and not through kTextFormatNames, which would let latex through.
        if (*read.format != "text" && *read.format != "json")
            return "--format " + Quoted(*read.format) + " is not text or json";
        line.format = *read.format == "json" ? CommandLine::Format::Json : CommandLine::Format::Text;
    } else if (line.action == Action::Matrices && read.format) {
        const auto format = KindNamed<CommandLine::Format>(kTextFormatNames, *read.format);
        if (!format) return "--format " + Quoted(*read.format) + " is not text, latex or json";
        line.format = *format;
    } else if (line.action == Action::Render && read.format) {
        const std::optional<DrawingFormat> format = KindNamed<DrawingFormat>(kDrawingFormatNames, *read.format);
        if (!format) return "--format " + Quoted(*read.format) + " is not png, svg or pdf";
        line.drawingFormat = *format;
    } else if (line.action == Action::Render) {
        // By the name; a name without an extension, such as a pipe's or
        // /dev/stdout, gets PNG.
        const std::optional<DrawingFormat> named = DrawingFormatOf(line.outputFile);
        // An unknown extension is refused and not turned into PNG: "out.jpg" stops here, while a
        // name with no extension goes on to the default below.
        if (!named && HasExtension(line.outputFile)) {
            return Quoted(line.outputFile) + " does not end in .png, .svg or .pdf; name the format with --format";
        }
        line.drawingFormat = named.value_or(DrawingFormat::Png);
    } else if (read.format) {
        // Reached by an action that takes no --format, such as --animate or --worksheet. The two
        // branches after it therefore deal only with lines that gave none.
        return "--format goes with --render, --matrices or --practice";
    } else if (line.action == Action::Animate && HasExtension(line.outputFile) &&
               !ExtensionIs(line.outputFile, "gif")) {
        // As for --render: a name without an extension, such as a pipe's,
        // is no claim about the format.
        return Quoted(line.outputFile) + " does not end in .gif, the animation's format";
    } else if (worksheet && HasExtension(line.outputFile) && !ExtensionIs(line.outputFile, "pdf")) {
        return Quoted(line.outputFile) + " does not end in .pdf, the worksheet's format";
    }
    // A worksheet uses only the paper of line.page; an orientation is refused here, before the
    // branch for handouts could take it.
    if (line.page && worksheet) {
        if (read.orientation) return "--orientation goes with --page and --render FILE.pdf: a worksheet stands upright";
    } else if (line.page) {
        // Has to follow the choice of format above, since drawingFormat is settled there, by
        // --format or by the file's name: "--render sheet --format pdf --page a4" passes although
        // the name has no extension.
        if (line.action != Action::Render || line.drawingFormat != DrawingFormat::Pdf)
            return "--page goes with --render FILE.pdf or --worksheet FILE.pdf";
        if (line.size) return "--page sets the size of the drawing; leave out --size";
        // Without --orientation the sheet keeps the orientation that HandoutPage starts with.
        if (read.orientation) line.page->orientation = *read.orientation;
    } else if (read.orientation) {
        return "--orientation goes with --page";
    }
    return {};
}

// "  --render FILE.png  " and the help after it, broken into lines that
// begin in one column; a head too wide for the column has a line of its own.
std::string HelpOf(const CommandLineOption& option) {
    // The help text is wrapped with 21 blanks before it, and the head takes the place of the first
    // ones. "  --render FILE.png" has 19 characters, so 19 blanks are cut and two remain as the
    // gap. "  --write-lesson FILE" has exactly 21, which would leave no gap, so it gets a line of
    // its own.
    constexpr size_t kHelpColumn = 21;
    std::string head = "  ";
    if (!option.shortName.empty()) head += std::string(option.shortName) + ", ";
    head += option.name;
    if (!option.argument.empty()) head += " " + std::string(option.argument);
    std::string help = WrappedParagraph(option.help, kProseWidth, std::string(kHelpColumn, ' '));
    if (head.size() < kHelpColumn) return head + help.substr(head.size());
    return head + "\n" + help;
}

std::string_view HeadingOf(Group group) {
    switch (group) {
        case Group::Action:
            // The actions come first, right after the usage lines, and get no heading: this leads
            // to the empty text at the end.
            break;
        case Group::Drawing:
            return "Drawing options of --render:\n";
        case Group::Format:
            return "Options of --render and --matrices:\n";
        case Group::Matrices:
            return "Options of --matrices:\n";
        case Group::Practice:
            return "Options of --practice and --worksheet:\n";
        case Group::Lesson:
            return "Options of every action:\n";
        case Group::Other:
            return "Other options:\n";
    }
    return {};
}

}  // namespace

// Copies the arguments into strings and leaves the work to the overload below. With argc 0 the
// list is empty, and the loops there, which begin at 1, do nothing.
CommandLine ParseCommandLine(int argc, const char* const argv[]) {
    return ParseCommandLine(std::vector<std::string>(argv, argv + argc));
}

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    // A name that is not UTF-8 would come back as another name. The
    // program's own name is only shown, never opened.
    for (size_t i = 1; i < arguments.size(); ++i)
        if (!IsUtf8(arguments[i])) return Invalid(Quoted(Shown(arguments[i])) + " is not UTF-8 text");

    OptionsRead read;
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const CommandLineOption* option = OptionNamed(argument);
        if (!option) {
            // A lone argument with a dash in front is taken for a mistyped option, not for a file.
            // A lesson whose name begins with a dash can still be given as the value of --lesson.
            if (argument.starts_with('-')) return Invalid("unknown option " + Quoted(argument));
            if (std::string problem = NameLesson(read, argument); !problem.empty()) return Invalid(problem);
            continue;
        }
        std::string value;
        if (!option->argument.empty()) {
            // The next argument is the value whatever it looks like, so "--angle -3.6" works; by
            // the same rule "--render --help" names a file called --help. The ++i below keeps the
            // value from being read again as an argument.
            if (i + 1 >= arguments.size()) return Invalid(std::string(option->name) + " needs a value");
            value = arguments[++i];
        }
        if (std::string problem = option->apply(read, value); !problem.empty()) return Invalid(problem);
        // Returns before the remaining arguments and CheckTogether, so help is given even when the
        // options around it do not fit together. A problem further to the left has already ended
        // the parsing.
        if (read.line.action == Action::Help || read.line.action == Action::Version) return read.line;
    }
    // Must come before the lesson is taken: TakeChangedLesson adds to the turned box that is set
    // here, and a line that does not hold together should not get as far as making a practice.
    if (std::string problem = CheckTogether(read); !problem.empty()) return Invalid(problem);

    CommandLine& line = read.line;
    // Collected with |= so that one scale field among the texts is enough, whatever is set after
    // it. It records that EditY2 has to be recomputed, as leaving such a field would do.
    for (const auto& [field, text] : line.changes.texts) line.scaleFieldSet |= IsScaleField(field);
    // Until TakeLesson brings a lesson file's: a text of --set that strict
    // input refuses is refused over any lesson.
    TakeChangedLesson(line, Lesson{});
    return line;
}

void TakeLesson(CommandLine& line, const Lesson& lesson) {
    // Set before the call, which tests it to see whether a practice still has to wait for its
    // file. The line may come back Invalid, for instance when strict input refuses one of the
    // lesson's texts, so its action has to be looked at again after this.
    line.lessonGiven = true;
    TakeChangedLesson(line, lesson);
}

void TakeAnswers(CommandLine& line, std::string_view bytes, const std::string& problem) {
    // Does nothing without a practice sheet, so with a lesson file TakeLesson has to come first;
    // before that there is nothing to read the answers against.
    if (line.action != Action::Practice || !line.practiceSheet) return;
    // `problem` says why the file could not be read. It then stands in for the reading's own
    // problem, and the bytes are not looked at.
    const AnswersReading reading =
        problem.empty() ? ReadAnswers(bytes, *line.practiceSheet) : AnswersReading{{}, problem};
    if (!reading.problem.empty()) {
        line = Invalid("answers " + Quoted(line.answersFile) + ": " + reading.problem);
        return;
    }
    line.answers = reading.answers;
}

// Gives an empty text when there is no sheet, as when the lesson file has not been taken yet. The
// tasks are what is left when no other output was chosen, so their case leads to the end of the
// function.
std::string PracticeOutputOf(const CommandLine& line) {
    if (!line.practiceSheet) return {};
    const PracticeSheet& sheet = *line.practiceSheet;
    const bool json = line.format == CommandLine::Format::Json;
    switch (line.practiceOutput) {
        case CommandLine::PracticeOutput::Tasks:
            break;
        case CommandLine::PracticeOutput::Results: {
            // Works on line.answers, so TakeAnswers must have run before; reading the file is not
            // this function's part.
            const PracticeResults results = CheckAnswers(sheet, line.answers);
            return json ? PracticeResultsJson(results, true) : PracticeResultsText(sheet, results, true);
        }
        case CommandLine::PracticeOutput::CodeResults: {
            // The problem of the decoding is not asked for again: TakePractice refused a code that
            // could not be read and put its own encoding of the code in the line, so the sheet and
            // the code belong to the same variant.
            const PracticeResults results = ResultsOfCode(sheet, DecodeResultCode(line.resultCode).code, line.resultCode);
            return json ? PracticeResultsJson(results, false) : PracticeResultsText(sheet, results, false);
        }
        case CommandLine::PracticeOutput::Answers:
            return json ? PracticeAnswersJson(sheet) : PracticeAnswersText(sheet);
    }
    return json ? PracticeTasksJson(sheet) : PracticeTasksText(sheet);
}

std::string WorksheetOutputOf(const CommandLine& line) {
    if (!line.practiceSheet) return {};
    // Without --page the paper is A4. Only the paper is taken from the page, never its
    // orientation.
    return WorksheetPdf(line.lesson, *line.practiceSheet, line.page ? line.page->paper : Paper::A4, line.worksheetKey);
}

// A size from --size wins in both cases. Without one, a presentation animation gets a smaller
// picture than a still one, 960 x 540 against 1920 x 1080, since it is drawn for each of its
// frames.
PixelSize DrawingSizeOf(const CommandLine& line) {
    if (line.action == CommandLine::Action::Animate && line.look.style == rotaxis::OutlineStyle::Presentation)
        return line.size.value_or(kPresentationAnimationSize);
    return line.size.value_or(DefaultDrawingSize(line.look.style));
}

// The span looks into the constant table, which lasts as long as the program, so it may be kept.
std::span<const CommandLineOption> CommandLineOptions() { return kOptions; }

EyeDistanceReading ReadEyeDistance(std::string_view text) {
    const std::optional<double> distance = ReadFiniteNumber(text);
    // Exactly 1 is refused as well, and written this way the test would also refuse a NaN. On
    // failure the distance is 0, which is no valid distance, so the problem must be looked at
    // first.
    if (!distance || !(*distance > 1)) {
        return {0, "the eye distance must be a finite number above 1, not " + Quoted(text)};
    }
    return {*distance, {}};
}

std::string EyeDistanceWarning(const std::string& problem, double staying) {
    std::string sentence = problem;
    // The problem begins in lower case because it also follows "--eye-distance: ". Here it begins
    // a sentence, so an ASCII letter is raised: 't' is 116, less 97 plus 65 gives 84, 'T'. The
    // result reads "The eye distance must be ...; it stays 40."
    if (!sentence.empty() && sentence[0] >= 'a' && sentence[0] <= 'z') sentence[0] = static_cast<char>(sentence[0] - 'a' + 'A');
    return sentence + "; it stays " + ShortestNumberText(staying) + ".";
}

std::string ExitStatusTable() {
    return "Exit status:\n"
           "  0   done\n"
           "  1   a write failed (the reason on standard error), or the run could not be\n"
           "      made: no display to open, too little memory, too few open files\n"
           "  2   a floating-point fault (its message on standard error; a render still\n"
           "      writes the picture as it stands)\n"
           "  64  a bad option, argument or lesson (nothing done)\n";
}

std::string CommandLineHelp() {
    std::string help =
        "Usage: rotaxis [LESSON.rotaxis]\n"
        "       rotaxis --render FILE.png|FILE.svg|FILE.pdf [OPTION]...\n"
        "       rotaxis --animate FILE.gif [OPTION]...\n"
        "       rotaxis --matrices [OPTION]...\n"
        "       rotaxis --write-lesson FILE [OPTION]...\n"
        "       rotaxis --practice [OPTION]...\n"
        "       rotaxis --worksheet FILE.pdf [--key] [--page a4|letter] [OPTION]...\n"
        "\n"
        "Without options, opens the control panel and the 3-D view, on the lesson if\n"
        "one is given. --render, --animate, --matrices, --write-lesson, --practice and\n"
        "--worksheet cannot be combined.\n"
        "\n";
    // Empty at first, so the first option differs from it and its group's heading is asked for
    // like the others.
    std::optional<Group> group;
    for (const CommandLineOption& option : kOptions) {
        if (option.group != group) help += HeadingOf(option.group);
        group = option.group;
        help += HelpOf(option);
    }
    help += "\nFields (lengths in units of space, angles in degrees; initial texts in brackets):\n";
    const auto padded = [](std::string text, size_t width) {
        // The larger of the two widths is used, because resize would otherwise cut a name longer
        // than its column.
        text.resize(std::max(text.size(), width), ' ');
        return text;
    };
    for (size_t i = 0; i < kEditFields.size(); ++i) {
        const EditField& field = kEditFields[i];
        if (!IsInputField(field.field)) continue;
        // A group marks the x of a point, and the two entries after it must be its y and z: they
        // are read without a test. Moving a field in kEditFields can break this.
        if (field.group) {
            // x, y and z of one point on one line.
            const EditField& y = kEditFields[i + 1];
            const EditField& z = kEditFields[i + 2];
            help += "  " + padded(field.name, 7) + " " + padded(y.name, 7) + " " + padded(z.name, 7) + "  " +
                    field.group + ": x y z  [" + field.initialText + " " + y.initialText + " " + z.initialText + "]\n";
            // Steps over y and z, and the loop's own ++i then moves on to the field after the
            // point.
            i += 2;
        } else {
            // 23 is the width of the three names above, 7 + 1 + 7 + 1 + 7, so the meanings of
            // single fields begin in the same column as those of the points.
            help += "  " + padded(field.name, 23) + "  " + MeaningOf(field) + "  [" + field.initialText + "]\n";
        }
    }
    help +=
        "  (EditY2, the top edge, is computed: one unit has the same length along both\n"
        "  picture axes. A turn is always one full turn in 100 steps of 3.6 degrees.)\n";
    help += "\n" + ExitStatusTable();
    return help;
}

}  // namespace rotaxis
