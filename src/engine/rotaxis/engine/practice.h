#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rotaxis/axis_rotation.h"
#include "rotaxis/decomposition.h"
#include "rotaxis/engine/lesson.h"
#include "rotaxis/types.h"

namespace rotaxis {

// Practice: the student works out the decomposition of a turn by hand and
// the program checks each step, names a typical mistake and gives a short
// result code for the teacher.

// The scene a student practises on: the lesson's own, or another axis and
// check angle picked by the student's key.
struct PracticeScene {
    TPoint3D P{}, Q{};
    TBox box{};
    double angleDegrees = 0;  // the check angle
    AxisMethod method = AxisMethod::Classic;
    // 0 for the lesson's own scene, else the variant the student's key picks
    // (from 1 to kLastVariant).
    uint32_t variant = 0;
    // The student's key that picked it, trimmed, so that sheets and read
    // codes say whose axis it is; empty where only the variant is known.
    std::string studentKey;
};

// "the lesson's scene", or whose axis and its variant.
std::string VariantName(const PracticeScene& scene);

inline constexpr uint32_t kLastVariant = (1u << 30) - 1;

// The variant a student's key picks: a whole number from 1 to kLastVariant
// stands for itself; any other text (a name) is hashed, ignoring the case of
// ASCII letters and the blanks around it, so that "Anna " and "anna" agree.
// Fixed-width integer arithmetic only, so that every build picks the same.
uint32_t VariantOfKey(std::string_view key);

// How an answer is given: its number of cells as a front end shows them.
enum class AnswerKind { Vector, Angle, Matrix, Choice };
int CellCount(AnswerKind kind);
// "vector", "angle", "matrix", "choice", as the command line names them.
std::string AnswerKindName(AnswerKind kind);

// Every task a practice can ask, in the order it asks them.
inline constexpr std::array<std::string_view, 20> kPracticeTaskIds{
    "d",        "phi",      "theta",    "factor-1", "factor-2", "factor-3",  "factor-4",
    "factor-5", "factor-6", "factor-7", "M",        "corner-A", "corner-B",  "corner-C",
    "corner-D", "corner-A'", "corner-B'", "corner-C'", "corner-D'", "fails"};
bool IsPracticeTaskId(std::string_view id);

// The corners of the box as the tasks and the scene name them, A to D′.
inline constexpr std::array<std::string_view, 8> kCornerLabels{"A",      "B",      "C",      "D",
                                                               "A\u2032", "B\u2032", "C\u2032", "D\u2032"};

// One task with its answer: the numbers row by row (a matrix as the program
// writes it, points as rows), or the number of the factor that fails.
struct PracticeTask {
    std::string id;
    std::string prompt;
    AnswerKind kind = AnswerKind::Vector;
    std::vector<double> answer;
};

// What a practice asks: its scene, the decomposition at the check angle and
// the tasks. Tasks that need a factor that cannot be formed are left out,
// and "fails" is asked only then.
struct PracticeSheet {
    PracticeScene scene;
    Decomposition decomposition;
    std::vector<PracticeTask> tasks;
    bool revealAllowed = true;
    // Which lesson it comes from, carried by the result code (20 bits).
    uint32_t lessonIdentity = 0;
};

struct PracticeSheetMaking {
    std::optional<PracticeSheet> sheet;
    std::string problem;  // why none could be made: a field beyond the double range
};
// The practice of a lesson, on its own scene (variant 0) or on the
// variant's. A variant keeps the lesson's box, visible window and axis
// method, and picks integer P and Q and a check angle of kPracticeAngles
// such that the axis, the box and its turn stay inside the visible window;
// its axis fails only as the lesson's own fails (the same coordinates of
// Q - P are 0).
PracticeSheetMaking MakePracticeSheet(const Lesson& lesson, uint32_t variant = 0);

// Not 180: there a turn the wrong way, or a transposed factor, gives the
// right numbers, and so do other mistakes, which the check could not tell
// apart.
inline constexpr std::array<double, 7> kPracticeAngles{30, 45, 60, 90, 120, 135, 150};

// Which lesson a practice belongs to: a hash of what decides its tasks (the
// fields, the axis method, the check angle, the tasks asked), 20 bits.
uint32_t LessonIdentity(const Lesson& lesson);

// The named mistakes of a wrong answer.
enum class Mistake { None, Sign, Radians, Transposed, Order, Translation };
// "none", "sign", "radians", "transposed", "order", "translation".
std::string MistakeName(Mistake mistake);

// Matrix entries and coordinates are right within 0.001, or 1e-5 of the
// value above 100; angles within 0.01 degrees, or 360 degrees away.
inline constexpr double kAbsoluteTolerance = 0.001;
inline constexpr double kRelativeTolerance = 1e-5;
inline constexpr double kRelativeAbove = 100;
inline constexpr double kAngleTolerance = 0.01;
bool NumberWithinTolerance(double given, double expected);
bool AngleWithinTolerance(double givenDegrees, double expectedDegrees);

// The answer typed into a task's cells (one, three or sixteen, row by row):
// each a number once the blanks around it are trimmed, with a decimal comma
// read as a point and the minus sign U+2212 as "-". None when a cell is not.
std::optional<std::vector<double>> ReadTypedAnswer(const std::vector<std::string>& cells, AnswerKind kind);

struct TaskResult {
    std::string id;
    bool answered = false;
    bool correct = false;
    Mistake mistake = Mistake::None;
    std::string feedback;  // names the stage of the decomposition to look at again
};

// The answers given, by task id; a task without one is wrong.
using PracticeAnswers = std::map<std::string, std::vector<double>>;

struct PracticeResults {
    std::vector<TaskResult> results;  // in the order of the tasks
    int score = 0;
    int of = 0;
    std::string code;
};
TaskResult CheckTask(const PracticeSheet& sheet, const PracticeTask& task, const std::vector<double>* given);
PracticeResults CheckAnswers(const PracticeSheet& sheet, const PracticeAnswers& answers);

// The answers of a JSON file: an object of task ids and answers (a number
// or a text as typed for an angle or "fails", [x, y, z], or four rows of
// four). All or nothing, as a lesson is read.
struct AnswersReading {
    PracticeAnswers answers;
    std::string problem;  // empty when the file is good
};
AnswersReading ReadAnswers(std::string_view bytes, const PracticeSheet& sheet);

// The result code: the lesson's identity, the variant and which of
// kPracticeTaskIds were right, in 16 characters of Crockford's base 32 (no
// I, L, O or U) in groups of four, the last two a check that catches any one
// character mistyped and any two neighbours swapped. It guards against
// slips, not against cheating.
struct ResultCode {
    uint32_t lessonIdentity = 0;  // 20 bits
    uint32_t variant = 0;         // 30 bits
    uint32_t right = 0;           // bit i: kPracticeTaskIds[i] was right
};
std::string EncodeResultCode(const ResultCode& code);
struct ResultCodeReading {
    ResultCode code;
    std::string problem;  // empty when the code is good
};
// Case, dashes and blanks do not matter; O reads as 0, I and L as 1.
ResultCodeReading DecodeResultCode(std::string_view text);
// The results a code carries, for the sheet of its lesson and variant:
// right or wrong, without mistakes or feedback.
PracticeResults ResultsOfCode(const PracticeSheet& sheet, const ResultCode& code, std::string codeText);

// What the command line prints: the tasks without answers, the results,
// the results of a code (without feedback), the answers; as JSON or as text
// for people.
std::string PracticeTasksJson(const PracticeSheet& sheet);
std::string PracticeTasksText(const PracticeSheet& sheet);
std::string PracticeResultsJson(const PracticeResults& results, bool withFeedback);
std::string PracticeResultsText(const PracticeSheet& sheet, const PracticeResults& results, bool withFeedback);
std::string PracticeAnswersJson(const PracticeSheet& sheet);
std::string PracticeAnswersText(const PracticeSheet& sheet);

// The scene as the tasks' heading tells it: what is turned about which axis
// by which angle, then "P = (1, 5, -15)", "Q = …" and the eight corners,
// "A = …" to "D′ = …".
std::string PracticeSceneSentence(const PracticeScene& scene);
std::vector<std::string> PracticeScenePoints(const PracticeScene& scene);

// An answer as a front end shows it in its cells: six decimals.
std::vector<std::string> AnswerCells(const PracticeTask& task);

// The Practice views' own texts (its title and buttons are in the windows'
// table, WindowText::Practice...).
// What a screen reader calls a cell: "M, row 2, column 3", "corner-A, y", "phi".
std::string CellName(const PracticeTask& task, int cell);
// A task's result in a line: "Right.", "Wrong (sign): …", "No answer.".
std::string ResultLine(const TaskResult& result);
// "Score: 12 of 19. Code for your teacher: XXXX-XXXX-XXXX-XXXX"
std::string ScoreLine(const PracticeResults& results);

// Why Reveal is refused, for the command line and the views.
inline constexpr const char* kRevealRefused = "this lesson does not reveal its answers";
// What the Matrices report says while a practice keeps it back.
inline constexpr const char* kMatricesHiddenWhilePractising =
    "Practising: the matrices show what the tasks ask, so they are kept back until the answers are revealed or the "
    "practice is closed.";

}  // namespace rotaxis
