// Practice: every task and every named mistake against matrices built here
// by hand from P, Q, phi and theta with plain long double trigonometry, both
// axis methods, failing axes, the tolerances at their edges, typed text,
// the student's keys and the result codes.
#include "rotaxis/engine/practice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "rotaxis/camera.h"
#include "rotaxis/engine/command_line.h"
#include "rotaxis/engine/lesson.h"

using namespace rotaxis;

namespace {

using Matrix = std::array<std::array<long double, 4>, 4>;
constexpr long double kPi = std::numbers::pi_v<long double>;

// ---- Built by hand, points as rows (p' = p M).

Matrix Identity() {
    // The braces set all entries to 0, which the loop relies on since it writes only the diagonal.
    Matrix m{};
    for (int i = 0; i < 4; ++i) m[i][i] = 1;
    return m;
}
// With points as rows the shift stands in the last row: (x, y, z, 1) times this matrix adds the
// three numbers to the point.
Matrix Move(long double x, long double y, long double z) {
    Matrix m = Identity();
    m[3] = {x, y, z, 1};
    return m;
}
// About z: the x axis toward the y axis.
Matrix TurnZ(long double a) {
    // Row 0 is where the x axis lands: for a quarter turn it is (0, 1, 0), the y axis.
    Matrix m = Identity();
    m[0][0] = std::cos(a), m[0][1] = std::sin(a);
    m[1][0] = -std::sin(a), m[1][1] = std::cos(a);
    return m;
}
// About y: the x axis toward the z axis.
Matrix TurnY(long double a) {
    // A quarter turn takes (1, 0, 0) to (0, 0, 1). That is the opposite sense to the usual
    // right-handed turn about y, and Theta() below depends on it: with this sense a positive theta
    // brings an axis leaning toward positive x up onto z.
    Matrix m = Identity();
    m[0][0] = std::cos(a), m[0][2] = std::sin(a);
    m[2][0] = -std::sin(a), m[2][2] = std::cos(a);
    return m;
}
// For row points the left matrix acts first: p (A B) = (p A) B. The sum needs the zeros set by the
// braces.
Matrix Times(const Matrix& a, const Matrix& b) {
    Matrix m{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k) m[i][j] += a[i][k] * b[k][j];
    return m;
}
// For a pure turn the transpose is also the inverse, but not for a matrix with a shift, whose last
// row moves into the last column.
Matrix Transpose(const Matrix& a) {
    Matrix m{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) m[i][j] = a[j][i];
    return m;
}
// Row by row, the order in which the sheet's matrix answers are compared: number 5 of the 16,
// counted from 0, is row 1, column 1.
std::vector<double> Flat(const Matrix& m) {
    std::vector<double> numbers;
    for (const auto& row : m)
        for (long double x : row) numbers.push_back(static_cast<double>(x));
    return numbers;
}
// The point counts as (x, y, z, 1), so row 3 is added as it stands. The fourth column is ignored
// and nothing is divided by it. This matters for a transposed M, which has its shift there.
std::vector<double> RowTimes(const std::array<long double, 3>& p, const Matrix& m) {
    std::vector<double> out;
    for (int j = 0; j < 3; ++j) out.push_back(static_cast<double>(p[0] * m[0][j] + p[1] * m[1][j] + p[2] * m[2][j] + m[3][j]));
    return out;
}

// The hand calculation of one scene: phi and theta by the README's rules.
struct Hand {
    // The tests fill this struct by position, so the order of P, Q, angle and method must stay.
    std::array<long double, 3> P, Q;
    // Factors() and M() don't read this; they take the turn as an argument, so that a test can
    // pass the wrong angle on purpose.
    long double angle;  // radians
    bool atan2Method;
    long double dx() const { return Q[0] - P[0]; }
    long double dy() const { return Q[1] - P[1]; }
    long double dz() const { return Q[2] - P[2]; }
    // The angle for TurnZ that brings the axis into the x-z plane. Classic, with dx = -7 and dy =
    // 7: atan(-1) is -45 degrees, so phi is 180 + 45 = 225, and the axis, which points at 135,
    // ends on positive x. By atan2 an axis with dz < 0 is reversed first, so that its upward
    // direction lands there. Classic divides by dx, so it must not be called with dx = 0.
    long double Phi() const {
        if (atan2Method) {
            const long double sign = dz() < 0 ? -1 : 1;
            return -std::atan2(sign * dy(), sign * dx());
        }
        return dx() > 0 ? -std::atan(dy() / dx()) : kPi - std::atan(dy() / dx());
    }
    // The angle for TurnY that brings the axis, already in the x-z plane, onto z. With r = 5 and
    // dz = -7 classic gives -35.54 degrees and lays the axis on negative z. The atan2 way gives
    // +35.54, which fits the reversed direction that Phi() has used. The two functions must
    // therefore follow the same method.
    long double Theta() const {
        const long double r = std::sqrt(dx() * dx() + dy() * dy());
        if (atan2Method) return std::atan2(r, std::fabs(dz()));
        return std::atan(r / dz());
    }
    // P goes to the origin, the axis onto z, then comes the turn itself, and the last three
    // factors undo the first three in opposite order. Index 0 is the task "factor-1".
    std::array<Matrix, 7> Factors(long double turn) const {
        return {Move(-P[0], -P[1], -P[2]), TurnZ(Phi()), TurnY(Theta()), TurnZ(turn), TurnY(-Theta()),
                TurnZ(-Phi()),           Move(P[0], P[1], P[2])};
    }
    // Multiplied from left to right, since row points meet the left factor first. Reversed gives
    // the product in the opposite order, which is the mistake named "order".
    Matrix M(long double turn, bool reversed = false) const {
        const auto f = Factors(turn);
        Matrix m = Identity();
        for (int i = 0; i < 7; ++i) m = Times(m, f[reversed ? 6 - i : i]);
        return m;
    }
};

// Fields not listed keep the texts of a new Lesson, so the box stays the initial one unless a test
// names its fields.
Lesson LessonWith(const std::vector<std::pair<Field, std::string>>& texts, double angle, AxisMethod method) {
    Lesson lesson;
    for (const auto& [field, text] : texts) lesson.texts[static_cast<size_t>(field)] = text;
    lesson.checkAngle = angle;
    lesson.axisMethod = method;
    return lesson;
}

// The result refers into the sheet, so the sheet must outlive it; the tests keep theirs in a local
// variable for that reason.
const PracticeTask& TaskOf(const PracticeSheet& sheet, const std::string& id) {
    for (const PracticeTask& task : sheet.tasks)
        if (task.id == id) return task;
    // A wrong id ends the test with its name instead of letting it go on with some other task.
    throw std::runtime_error("no task " + id);
}

// The size check comes first because the loop reads both lists at the same index. A fatal failure
// leaves only this function; the calling test goes on.
void ExpectNear(const std::vector<double>& actual, const std::vector<double>& expected, const std::string& what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-9) << what << " [" << i << "]";
}

std::vector<std::string> IdsOf(const PracticeSheet& sheet) {
    std::vector<std::string> ids;
    for (const PracticeTask& task : sheet.tasks) ids.push_back(task.id);
    return ids;
}

// The 19 ids in the order of the sheet, which the tests compare too. "fails" is left out since it
// is asked only where the axis has no solution.
const std::vector<std::string> kEveryTaskButFails{
    "d",        "phi",      "theta",    "factor-1", "factor-2",  "factor-3",  "factor-4",  "factor-5", "factor-6",
    "factor-7", "M",        "corner-A", "corner-B", "corner-C",  "corner-D",  "corner-A'", "corner-B'", "corner-C'",
    "corner-D'"};

// The initial box.
const std::array<std::array<long double, 3>, 8> kBox{{{0, 0, 3}, {1, 0, 3}, {1, 5, 3}, {0, 5, 3},
                                                      {0, 0, 8}, {1, 0, 8}, {1, 5, 8}, {0, 5, 8}}};

// The angle is in degrees here, and Hand wants radians.
struct SceneCase {
    const char* name;
    std::array<long double, 3> P, Q;
    double angle;
    AxisMethod method;
};

// Other tests pick scenes by index: 1 and 3 for the named mistakes, 0, 1 and 2 for the slips with
// the angles. Add new scenes at the end.
const SceneCase kScenes[] = {
    {"the initial axis", {1, 1, -15}, {10, 20, 20}, 3.6, AxisMethod::Classic},
    {"dx < 0, by 45 degrees", {4, -2, 1}, {-3, 5, 6}, 45, AxisMethod::Classic},
    {"dz < 0, by 120 degrees", {2, 3, 9}, {5, -1, 2}, 120, AxisMethod::Classic},
    {"atan2, dz < 0", {2, 3, 9}, {5, -1, 2}, 120, AxisMethod::Atan2},
    {"atan2, dx < 0", {4, -2, 1}, {-3, 5, 6}, 90, AxisMethod::Atan2},
};

// The coordinates pass through int to give texts such as "-15" without decimals, so scenes must
// have whole coordinates: 1.5 would become "1".
Lesson LessonOf(const SceneCase& c) {
    const auto text = [](long double x) { return std::to_string(static_cast<int>(x)); };
    return LessonWith({{Field::P1, text(c.P[0])},
                       {Field::P2, text(c.P[1])},
                       {Field::P3, text(c.P[2])},
                       {Field::Q1, text(c.Q[0])},
                       {Field::Q2, text(c.Q[1])},
                       {Field::Q3, text(c.Q[2])}},
                      c.angle, c.method);
}

// Runs each scene through the sheet and through Hand, which share no code, and compares the
// answers task by task.
TEST(PracticeTasks, EveryTaskAgainstTheHandCalculation) {
    for (const SceneCase& c : kScenes) {
        SCOPED_TRACE(c.name);
        const PracticeSheetMaking made = MakePracticeSheet(LessonOf(c));
        ASSERT_TRUE(made.sheet) << made.problem;
        const PracticeSheet& sheet = *made.sheet;
        EXPECT_EQ(IdsOf(sheet), kEveryTaskButFails);
        // Degrees become radians here, in long double, before any sine or cosine is taken.
        const Hand hand{c.P, c.Q, c.angle * kPi / 180, c.method == AxisMethod::Atan2};
        ExpectNear(TaskOf(sheet, "d").answer,
                   {static_cast<double>(hand.dx()), static_cast<double>(hand.dy()), static_cast<double>(hand.dz())}, "d");
        // The program keeps its angles as 40-bit reals: within 1e-6 degrees.
        EXPECT_NEAR(TaskOf(sheet, "phi").answer[0], static_cast<double>(hand.Phi() * 180 / kPi), 1e-6);
        EXPECT_NEAR(TaskOf(sheet, "theta").answer[0], static_cast<double>(hand.Theta() * 180 / kPi), 1e-6);
        const auto factors = hand.Factors(hand.angle);
        for (int k = 0; k < 7; ++k)
            ExpectNear(TaskOf(sheet, "factor-" + std::to_string(k + 1)).answer, Flat(factors[k]),
                       "factor " + std::to_string(k + 1));
        const Matrix M = hand.M(hand.angle);
        ExpectNear(TaskOf(sheet, "M").answer, Flat(M), "M");
        // The names must follow the order of kBox: A to D are the corners at z = 3, and those with
        // a prime lie above them at z = 8.
        const char* corners[] = {"A", "B", "C", "D", "A'", "B'", "C'", "D'"};
        for (int i = 0; i < 8; ++i)
            ExpectNear(TaskOf(sheet, std::string("corner-") + corners[i]).answer, RowTimes(kBox[i], M), corners[i]);
        // The right answers are right.
        PracticeAnswers answers;
        // Every task's own answer is handed back, so that the checking is tested with the same ids
        // and number order that the sheet uses.
        for (const PracticeTask& task : sheet.tasks) answers[task.id] = task.answer;
        const PracticeResults results = CheckAnswers(sheet, answers);
        EXPECT_EQ(results.score, 19);
        EXPECT_EQ(results.of, 19);
    }
}

// The value of fails is the number of the factor that can't be worked out: 2 is Rz(phi), 3 is
// Ry(theta). It is a double because answers are lists of doubles.
struct FailingCase {
    const char* name;
    std::array<long double, 3> P, Q;
    AxisMethod method;
    double fails;
    std::vector<std::string> tasks;
};

// The sheet must keep just the tasks that can be solved before the failing factor. With dx = 0
// there is no phi, so only d and factor 1 remain. With dz = 0 phi and factor 2 can still be found,
// but theta can't. By atan2 the case P = Q fails already at factor 2.
TEST(PracticeTasks, FailingAxesAskWhichFactorFails) {
    const FailingCase cases[] = {
        {"Q.x = P.x: Rz(phi)", {1, 1, -15}, {1, 20, 20}, AxisMethod::Classic, 2, {"d", "factor-1", "fails"}},
        {"along z: Rz(phi)", {1, 1, -15}, {1, 1, 20}, AxisMethod::Classic, 2, {"d", "factor-1", "fails"}},
        {"Q.z = P.z: Ry(theta)",
         {1, 1, 4},
         {10, 20, 4},
         AxisMethod::Classic,
         3,
         {"d", "phi", "factor-1", "factor-2", "fails"}},
        {"P = Q by atan2", {1, 1, 4}, {1, 1, 4}, AxisMethod::Atan2, 2, {"d", "factor-1", "fails"}},
    };
    for (const FailingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PracticeSheetMaking made = MakePracticeSheet(LessonOf({c.name, c.P, c.Q, 30, c.method}));
        ASSERT_TRUE(made.sheet) << made.problem;
        EXPECT_EQ(IdsOf(*made.sheet), c.tasks);
        EXPECT_EQ(TaskOf(*made.sheet, "fails").answer, std::vector<double>{c.fails});
        EXPECT_EQ(TaskOf(*made.sheet, "fails").kind, AnswerKind::Choice);
        const TaskResult right = CheckTask(*made.sheet, TaskOf(*made.sheet, "fails"), &TaskOf(*made.sheet, "fails").answer);
        EXPECT_TRUE(right.correct);
        // The wrong choice is the other of the two factors, so the answer is a believable one and
        // not a number outside the choices.
        const std::vector<double> other{c.fails == 2 ? 3.0 : 2.0};
        const TaskResult wrong = CheckTask(*made.sheet, TaskOf(*made.sheet, "fails"), &other);
        EXPECT_FALSE(wrong.correct);
        EXPECT_NE(wrong.feedback.find("arctangent"), std::string::npos) << wrong.feedback;
    }
    // The axis that fails in Ry(theta) still has phi: by the hand rule.
    const PracticeSheet sheet = *MakePracticeSheet(LessonOf({"", {1, 1, 4}, {10, 20, 4}, 30, AxisMethod::Classic})).sheet;
    // Here dx = 9 and dy = 19, so phi is -atan(19/9), about -64.7 degrees, although dz = 0 leaves
    // no theta.
    EXPECT_NEAR(TaskOf(sheet, "phi").answer[0], static_cast<double>(-std::atan(19.0L / 9) * 180 / kPi), 1e-6);
}

// ---- The named mistakes, each made by hand.

struct MistakeCase {
    const char* task;
    // The name that MistakeName() must give. "none" stands for an answer that is wrong in a way
    // that has no name.
    const char* mistake;
    // A plain function pointer, so the lambdas can't capture anything: the scene and the turn in
    // radians come in as arguments.
    std::vector<double> (*answer)(const Hand& hand, long double turn);
};

// "radians" works in two directions. For phi and theta the student gives the angle in radians
// where degrees are asked. For factor 4 and M the number of degrees goes straight into sine and
// cosine, so 45 degrees is taken as 45 radians. "sign" in M and the corners turns the wrong way
// about the right axis.
const MistakeCase kMistakes[] = {
    {"d", "sign", [](const Hand& h, long double) {
         return std::vector<double>{static_cast<double>(-h.dx()), static_cast<double>(-h.dy()), static_cast<double>(-h.dz())};
     }},
    {"phi", "sign", [](const Hand& h, long double) { return std::vector<double>{static_cast<double>(-h.Phi() * 180 / kPi)}; }},
    {"phi", "radians", [](const Hand& h, long double) { return std::vector<double>{static_cast<double>(h.Phi())}; }},
    {"theta", "sign", [](const Hand& h, long double) { return std::vector<double>{static_cast<double>(-h.Theta() * 180 / kPi)}; }},
    {"theta", "radians", [](const Hand& h, long double) { return std::vector<double>{static_cast<double>(h.Theta())}; }},
    {"factor-1", "sign", [](const Hand& h, long double) { return Flat(Move(h.P[0], h.P[1], h.P[2])); }},
    {"factor-7", "sign", [](const Hand& h, long double) { return Flat(Move(-h.P[0], -h.P[1], -h.P[2])); }},
    {"factor-2", "sign", [](const Hand& h, long double) { return Flat(TurnZ(-h.Phi())); }},
    {"factor-3", "sign", [](const Hand& h, long double) { return Flat(TurnY(-h.Theta())); }},
    {"factor-4", "sign", [](const Hand&, long double t) { return Flat(TurnZ(-t)); }},
    {"factor-5", "sign", [](const Hand& h, long double) { return Flat(TurnY(h.Theta())); }},
    {"factor-6", "sign", [](const Hand& h, long double) { return Flat(TurnZ(h.Phi())); }},
    // A turn transposed is the turn by the opposite angle: named "sign".
    {"factor-2", "sign", [](const Hand& h, long double) { return Flat(Transpose(TurnZ(h.Phi()))); }},
    {"factor-1", "transposed", [](const Hand& h, long double) { return Flat(Transpose(Move(-h.P[0], -h.P[1], -h.P[2]))); }},
    {"factor-4", "radians", [](const Hand&, long double t) { return Flat(TurnZ(t * 180 / kPi)); }},
    {"M", "sign", [](const Hand& h, long double t) { return Flat(h.M(-t)); }},
    {"M", "radians", [](const Hand& h, long double t) { return Flat(h.M(t * 180 / kPi)); }},
    {"M", "transposed", [](const Hand& h, long double t) { return Flat(Transpose(h.M(t))); }},
    {"M", "order", [](const Hand& h, long double t) { return Flat(h.M(t, true)); }},
    {"M", "translation", [](const Hand& h, long double t) {
         Matrix m = h.M(t);
         // The last row holds the shift, so this leaves only the turning part, as if the axis went
         // through the origin.
         m[3] = {0, 0, 0, 1};
         return Flat(m);
     }},
    {"corner-C", "sign", [](const Hand& h, long double t) { return RowTimes(kBox[2], h.M(-t)); }},
    {"corner-C", "transposed", [](const Hand& h, long double t) { return RowTimes(kBox[2], Transpose(h.M(t))); }},
    {"corner-C", "order", [](const Hand& h, long double t) { return RowTimes(kBox[2], h.M(t, true)); }},
    {"corner-D'", "translation", [](const Hand& h, long double t) {
         Matrix m = h.M(t);
         // The same slip seen in a corner: D' is turned about a parallel axis through the origin
         // and ends up shifted.
         m[3] = {0, 0, 0, 1};
         return RowTimes(kBox[7], m);
     }},
    {"corner-A", "none", [](const Hand& h, long double t) {
         std::vector<double> wrong = RowTimes(kBox[0], h.M(t));
         // One coordinate off by 0.5 matches none of the known slips, so the checker must not put
         // a name to it.
         wrong[1] += 0.5;
         return wrong;
     }},
    {"M", "none", [](const Hand& h, long double t) {
         std::vector<double> wrong = Flat(h.M(t));
         // Only the entry in row 1, column 1 is off, by 0.01. That is ten times the 0.001 allowed
         // for numbers of this size, yet too little to look like another mistake.
         wrong[5] += 0.01;
         return wrong;
     }},
};

// Each entry computes a wrong answer by hand, and the checker must find out from the numbers alone
// which mistake it was.
TEST(PracticeMistakes, EachNamedMistakeIsNamedWithTheStageToLookAt) {
    // Both methods, on an axis where every mistake gives another answer.
    for (const SceneCase& c : {kScenes[1], kScenes[3]}) {
        SCOPED_TRACE(c.name);
        const PracticeSheet sheet = *MakePracticeSheet(LessonOf(c)).sheet;
        const Hand hand{c.P, c.Q, c.angle * kPi / 180, c.method == AxisMethod::Atan2};
        for (const MistakeCase& m : kMistakes) {
            SCOPED_TRACE(std::string(m.task) + " " + m.mistake);
            const std::vector<double> given = m.answer(hand, hand.angle);
            const TaskResult result = CheckTask(sheet, TaskOf(sheet, m.task), &given);
            EXPECT_FALSE(result.correct);
            EXPECT_EQ(MistakeName(result.mistake), m.mistake);
            // Even a mistake without a name must give the student something to read.
            EXPECT_FALSE(result.feedback.empty());
        }
    }
}

TEST(PracticeMistakes, FeedbackNamesTheStage) {
    const PracticeSheet sheet = *MakePracticeSheet(LessonOf(kScenes[1])).sheet;
    const std::vector<double> negated{-TaskOf(sheet, "phi").answer[0]};
    EXPECT_EQ(CheckTask(sheet, TaskOf(sheet, "phi"), &negated).feedback,
              "Rz(\u03c6) must bring the axis into the x\u2013z plane on the side of positive x: check the sign of "
              "\u03c6.");
    // Five degrees off is no sign, unit or quadrant slip, so the feedback can only point to the
    // step where theta is found.
    const std::vector<double> off{TaskOf(sheet, "theta").answer[0] + 5};
    EXPECT_NE(CheckTask(sheet, TaskOf(sheet, "theta"), &off).feedback.find("step 3"), std::string::npos);
    // A null pointer means that the student gave nothing. The result is then neither answered nor
    // correct, which keeps it apart from a wrong answer.
    const TaskResult missing = CheckTask(sheet, TaskOf(sheet, "M"), nullptr);
    EXPECT_FALSE(missing.answered);
    EXPECT_FALSE(missing.correct);
}

// Two slips that are no named mistake are still told for what they are:
// arctan(dy/dx) without its quadrant where dx < 0, and theta measured from
// the x-y plane (arctan(dz / r)) instead of from the z axis.
TEST(PracticeMistakes, CommonSlipsWithTheAnglesAreTold) {
    struct Case {
        const char* name;
        // An index into kScenes. It must fit the slip: the one about the quadrant shows only where
        // dx < 0.
        int scene;
        const char* task;
        // Gives the student's answer in degrees.
        long double (*given)(const SceneCase&);
        const char* told;
    };
    // Worked through: in scene 1 the bare arctangent gives 45 degrees where 225 is right, half a
    // turn less. In scene 0 r is about 21.02 and dz is 35, so the slip gives about 59 degrees
    // where 31 is right; the two add up to 90.
    const Case cases[] = {
        {"phi from arctan(dy/dx) alone, dx < 0", 1, "phi",
         [](const SceneCase& c) { return -std::atan((c.Q[1] - c.P[1]) / (c.Q[0] - c.P[0])) * 180 / kPi; },
         "half a turn away"},
        {"theta from the x-y plane", 0, "theta",
         [](const SceneCase& c) {
             const long double r = std::hypot(c.Q[0] - c.P[0], c.Q[1] - c.P[1]);
             return std::atan((c.Q[2] - c.P[2]) / r) * 180 / kPi;
         },
         "measured from the x\u2013y plane"},
        {"theta from the x-y plane, dz < 0", 2, "theta",
         [](const SceneCase& c) {
             const long double r = std::hypot(c.Q[0] - c.P[0], c.Q[1] - c.P[1]);
             // Here r = 5 and dz = -7, so this gives -54.46 degrees where -35.54 is right. They
             // add up to -90 and not 90, so the checker has to recognise both signs.
             return std::atan((c.Q[2] - c.P[2]) / r) * 180 / kPi;
         },
         "measured from the x\u2013y plane"},
        {"theta onto the upper end of z, dz < 0", 2, "theta",
         [](const SceneCase& c) {
             const long double r = std::hypot(c.Q[0] - c.P[0], c.Q[1] - c.P[1]);
             // atan2(5, -7) is 144.46 degrees, which is 180 more than the classic -35.54: the axis
             // does lie on z, but points up instead of down.
             return std::atan2(r, c.Q[2] - c.P[2]) * 180 / kPi;
         },
         "other end of the z axis"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PracticeSheet sheet = *MakePracticeSheet(LessonOf(kScenes[c.scene])).sheet;
        const std::vector<double> given{static_cast<double>(c.given(kScenes[c.scene]))};
        const TaskResult result = CheckTask(sheet, TaskOf(sheet, c.task), &given);
        EXPECT_FALSE(result.correct);
        // The slip is told in the feedback text alone; the mistake itself stays without a name.
        EXPECT_EQ(result.mistake, Mistake::None);
        EXPECT_NE(result.feedback.find(c.told), std::string::npos) << result.feedback;
    }
}

// ---- Tolerances, typed text.

TEST(PracticeTolerance, AtItsEdges) {
    struct Case {
        double given, expected;
        bool within;
    };
    // The cases stand just inside and just outside each limit, so rounding at the limit itself
    // can't decide them. About 0.001 is allowed at 0.5 and still at 100, but 0.01 at 1000, so the
    // limit grows with large numbers. The size counts, not the sign.
    const Case numbers[] = {
        {0.5009, 0.5, true},      {0.5011, 0.5, false},     {-0.4991, -0.5, true},  {-0.5011, -0.5, false},
        {100.0009, 100, true},    {100.0011, 100, false},   {1000.0099, 1000, true}, {1000.0101, 1000, false},
        {-1000.0099, -1000, true}, {-1000.0101, -1000, false},
    };
    for (const Case& c : numbers) EXPECT_EQ(NumberWithinTolerance(c.given, c.expected), c.within) << c.given;
    // Angles may be off by about 0.01 degrees, and whole turns don't count: 390.005 is 30.005
    // after one turn back, and 0.005 is 0.006 past 359.999. The sign still counts, so -30 is not
    // 30.
    const Case angles[] = {
        {30.0099, 30, true}, {30.0101, 30, false}, {390.005, 30, true}, {-329.995, 30, true},
        {-30, 30, false},    {0.005, 359.999, true},
    };
    for (const Case& c : angles) EXPECT_EQ(AngleWithinTolerance(c.given, c.expected), c.within) << c.given;
}

TEST(PracticeTyping, DecimalCommaAndMinusSign) {
    struct Case {
        std::vector<std::string> cells;
        AnswerKind kind;
        std::optional<std::vector<double>> read;
    };
    // Students may type a comma for the point and U+2212 for the minus, with blanks around the
    // number. One unreadable cell refuses the whole answer, and so does a wrong number of cells: a
    // vector needs three.
    const Case cases[] = {
        {{"\u22120,5"}, AnswerKind::Angle, std::vector<double>{-0.5}},
        {{" 1,25 "}, AnswerKind::Angle, std::vector<double>{1.25}},
        {{"3", "\u22124", "5.5"}, AnswerKind::Vector, std::vector<double>{3, -4, 5.5}},
        {{"1.2.3"}, AnswerKind::Angle, std::nullopt},
        {{""}, AnswerKind::Angle, std::nullopt},
        {{"2", "x", "1"}, AnswerKind::Vector, std::nullopt},
        {{"1", "2"}, AnswerKind::Vector, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadTypedAnswer(c.cells, c.kind), c.read) << c.cells[0];
}

TEST(PracticeAnswersFile, ReadAllOrNothing) {
    const PracticeSheet sheet = *MakePracticeSheet(LessonOf(kScenes[1])).sheet;
    // to_string writes six decimals, which is far closer than the 0.01 degrees allowed, so the
    // answer still counts as right.
    const std::string phi = std::to_string(TaskOf(sheet, "phi").answer[0]);
    // Numbers and typed texts may be mixed within one answer, and the texts follow the same rules
    // as typed cells, comma and minus sign included. A matrix is given as rows: with P = (4, -2,
    // 1) the last row of factor 1 is -4, 2, -1, 1.
    const AnswersReading good = ReadAnswers(
        R"({"d": [-7, "7", "5"], "phi": ")" + phi + R"(", "theta": "−1,5", "factor-1": [[1,0,0,0],[0,1,0,0],[0,0,1,0],[-4,2,-1,1]]})",
        sheet);
    // This must hold before the answers are used, since at() throws if an id is not there.
    ASSERT_EQ(good.problem, "");
    EXPECT_EQ(good.answers.at("d"), (std::vector<double>{-7, 7, 5}));
    EXPECT_EQ(good.answers.at("theta"), std::vector<double>{-1.5});
    const PracticeResults results = CheckAnswers(sheet, good.answers);
    EXPECT_EQ(results.score, 3);  // d, phi and factor 1; theta is wrong
    // The messages are compared word for word, with lines and columns counted from 1. In the last
    // case "twelve" starts at column 10, but the error is at 11: its "t" could still begin "true",
    // and only the "w" rules that out. "fails" is refused because this axis doesn't fail, so the
    // sheet has no such task.
    const std::pair<const char*, const char*> bad[] = {
        {"[1, 2]", "the file holds no JSON object of task ids and answers"},
        {"{\"psi\": 1}", "no task \"psi\" in this practice"},
        {"{\"fails\": 2}", "no task \"fails\" in this practice"},
        {"{\"d\": [1, 2]}", "\"d\" must be [x, y, z]"},
        {"{\"M\": [[1]]}", "\"M\" must be four rows of four numbers"},
        {"{\"phi\": \"ten\"}", "\"phi\" holds \"ten\", which is not a number"},
        {"{\"d\": [1, \"2\", \"x\"]}", "\"d\" holds \"x\", which is not a number"},
        {"{\"phi\": ",
         "the file is not JSON: at line 1, column 9: syntax error while parsing value - unexpected end of input; "
         "expected '[', '{', or a literal"},
        {"{phi: 12}",
         "the file is not JSON: at line 1, column 2: syntax error while parsing object key - invalid literal (task "
         "ids and texts stand in double quotes)"},
        {"{\n  \"phi\": twelve\n}",
         "the file is not JSON: at line 2, column 11: syntax error while parsing value - invalid literal (task ids "
         "and texts stand in double quotes)"},
    };
    for (const auto& [text, problem] : bad) EXPECT_EQ(ReadAnswers(text, sheet).problem, problem) << text;
}

// ---- The student's key.

TEST(PracticeKeys, TheSameKeyGivesTheSameScene) {
    // A key made of digits is the variant itself; a name is turned into a number. Blanks around
    // either don't count.
    EXPECT_EQ(VariantOfKey("17"), 17u);
    EXPECT_EQ(VariantOfKey(" 17 "), 17u);
    EXPECT_EQ(VariantOfKey("Anna"), VariantOfKey(" anna "));
    EXPECT_NE(VariantOfKey("Anna"), VariantOfKey("Anne"));
    // A name in capitals or not, in the alphabets students write them in.
    const std::pair<const char*, const char*> sameKeys[] = {
        {"\u00c9lodie", "\u00e9lodie"},       {"ZO\u00cb", "zo\u00eb"},
        {"\u0141ukasz \u017b\u00d3\u0141W", "\u0142ukasz \u017c\u00f3\u0142w"},
        {"\u0178VES", "\u00ffves"},          {"\u0160\u0164\u011a\u0160\u00cd", "\u0161\u0165\u011b\u0161\u00ed"},
        {"\u0394\u0397\u039c\u0397\u03a4\u03a1\u0391", "\u03b4\u03b7\u03bc\u03b7\u03c4\u03c1\u03b1"},
        {"\u0401\u0416\u0418\u041a", "\u0451\u0436\u0438\u043a"},
    };
    for (const auto& [capitals, small] : sameKeys) EXPECT_EQ(VariantOfKey(capitals), VariantOfKey(small)) << small;
    // Letters that only look alike stay apart, and so do bytes that are not UTF-8.
    EXPECT_NE(VariantOfKey("\u00d7"), VariantOfKey("\u00f7"));
    // Each key holds a single byte that doesn't form a UTF-8 character with the letter after it.
    // Such bytes must not be taken for a capital and a small letter of some other encoding.
    EXPECT_NE(VariantOfKey("\xc9lodie"), VariantOfKey("\xe9lodie"));
    // "0" must not give variant 0.
    EXPECT_GE(VariantOfKey("0"), 1u);
    EXPECT_LE(VariantOfKey("Zoë"), kLastVariant);
    const Lesson lesson;
    // For each key the sheet is made twice from scratch, so nothing but the lesson and the key may
    // decide the scene.
    for (const char* key : {"1", "2", "Anna", "Ben", "Zoë", "1073741823"}) {
        SCOPED_TRACE(key);
        const PracticeSheet a = *MakePracticeSheet(lesson, VariantOfKey(key)).sheet;
        const PracticeSheet b = *MakePracticeSheet(lesson, VariantOfKey(key)).sheet;
        EXPECT_EQ(a.scene.P, b.scene.P);
        EXPECT_EQ(a.scene.Q, b.scene.Q);
        EXPECT_EQ(a.scene.angleDegrees, b.scene.angleDegrees);
        // Whole coordinates, a sensible angle, an axis that does not fail.
        for (double x : {a.scene.P.x, a.scene.P.y, a.scene.P.z, a.scene.Q.x, a.scene.Q.y, a.scene.Q.z})
            EXPECT_EQ(x, std::floor(x));
        EXPECT_NE(std::find(kPracticeAngles.begin(), kPracticeAngles.end(), a.scene.angleDegrees), kPracticeAngles.end());
        // The full list without "fails" shows that the drawn axis has both phi and theta.
        EXPECT_EQ(IdsOf(a), kEveryTaskButFails);
        EXPECT_EQ(a.scene.box, b.scene.box);
        EXPECT_EQ(a.scene.variant, VariantOfKey(key));
    }
    EXPECT_NE(MakePracticeSheet(lesson, 1).sheet->scene.Q, MakePracticeSheet(lesson, 2).sheet->scene.Q);
}

// Both P and Q must project into the window, or a student would see an axis whose points lie off
// the picture. The first 30 variants stand for the rest.
TEST(PracticeKeys, AVariantStaysInTheVisibleWindow) {
    const Lesson lesson;
    // The initial window with Y2 computed, -10 to 20 by -15 to 15, seen
    // from 30 and 20 degrees.
    Camera camera;
    camera.SetAxonometric(30, 20);
    for (uint32_t variant = 1; variant <= 30; ++variant) {
        // The scene is copied out, because the sheet it belongs to is a temporary that ends with
        // this statement.
        const PracticeScene scene = MakePracticeSheet(lesson, variant).sheet->scene;
        for (const TPoint3D& p : {scene.P, scene.Q}) {
            const PlanePoint shown = camera.Project(p);
            EXPECT_TRUE(shown.u >= -10 && shown.u <= 20 && shown.v >= -15 && shown.v <= 15) << variant;
        }
    }
}

// The lesson's axis has dx = 0, which is what it sets out to teach. A variant must draw new points
// but keep P.x equal to Q.x, so that factor 2 fails for each student.
TEST(PracticeKeys, AVariantOfAFailingLessonFailsTheSameWay) {
    const Lesson failing = LessonOf({"", {1, 1, -15}, {1, 20, 20}, 30, AxisMethod::Classic});
    for (uint32_t variant = 1; variant <= 10; ++variant) {
        const PracticeSheet sheet = *MakePracticeSheet(failing, variant).sheet;
        EXPECT_EQ(sheet.scene.P.x, sheet.scene.Q.x);
        // Its own axis, not the lesson's.
        EXPECT_NE(sheet.scene.P, (TPoint3D{1, 1, -15, 1}));
        EXPECT_EQ(TaskOf(sheet, "fails").answer, std::vector<double>{2});
    }
}

// ---- Result codes.

TEST(PracticeCodes, RoundTripAndSlipsAreCaught) {
    // The ends of the ranges and two values in between. 0xFFFFF has all 20 bits set, so a field
    // that was cut short or ran into its neighbour would show up here.
    const ResultCode codes[] = {{0, 0, 0}, {0xFFFFF, kLastVariant, 0xFFFFF}, {12345, 17, 0b1011}, {777, 987654, 0x80001}};
    for (const ResultCode& code : codes) {
        const std::string text = EncodeResultCode(code);
        EXPECT_LE(text.size(), 24u);
        // The code leaves out the letters that are easily misread as digits or as each other, so
        // none of them may turn up.
        EXPECT_EQ(text.find_first_of("ILOU"), std::string::npos) << text;
        const ResultCodeReading read = DecodeResultCode(text);
        ASSERT_EQ(read.problem, "") << text;
        EXPECT_EQ(read.code.lessonIdentity, code.lessonIdentity);
        EXPECT_EQ(read.code.variant, code.variant);
        EXPECT_EQ(read.code.right, code.right);
        // Lower case and without dashes reads the same.
        std::string loose;
        // tolower needs a value in the range of unsigned char, hence the inner cast.
        for (char c : text)
            if (c != '-') loose += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(DecodeResultCode(loose).code.variant, code.variant);
        // Every character mistyped as every other, and every two neighbours swapped.
        const std::string digits = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
        // One wrong character or two swapped ones must always give a problem and never another
        // valid code, since a teacher copies these by hand.
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '-') continue;
            for (char other : digits) {
                if (other == text[i]) continue;
                std::string slip = text;
                slip[i] = other;
                EXPECT_NE(DecodeResultCode(slip).problem, "") << slip;
            }
            // If a dash follows, the neighbour is the character behind it, so in "A-B" the A and
            // the B are swapped across the dash.
            const size_t next = i + 1 < text.size() && text[i + 1] == '-' ? i + 2 : i + 1;
            // Two equal neighbours are left out, because swapping them gives back the same valid
            // code.
            if (next < text.size() && text[next] != text[i]) {
                std::string swapped = text;
                std::swap(swapped[i], swapped[next]);
                EXPECT_NE(DecodeResultCode(swapped).problem, "") << swapped;
            }
        }
    }
    // Dashes don't count toward the 16, so the length is checked on what remains without them.
    EXPECT_EQ(DecodeResultCode("ABC").problem, "a result code has 16 characters besides its dashes");
    EXPECT_EQ(DecodeResultCode("0000-0000-0000-000U").problem, "'U' is not a character of a result code");
}

// Two tasks are answered rightly, phi wrongly and the rest not at all. The code made from this is
// then decoded against the same sheet and must give the same right tasks and score.
TEST(PracticeCodes, ACheckCarriesWhichTasksWereRight) {
    const Lesson lesson;
    const PracticeSheet sheet = *MakePracticeSheet(lesson, VariantOfKey("Anna")).sheet;
    PracticeAnswers answers;
    answers["d"] = TaskOf(sheet, "d").answer;
    answers["M"] = TaskOf(sheet, "M").answer;
    answers["phi"] = {0};
    const PracticeResults results = CheckAnswers(sheet, answers);
    EXPECT_EQ(results.score, 2);
    const ResultCodeReading read = DecodeResultCode(results.code);
    ASSERT_EQ(read.problem, "");
    EXPECT_EQ(read.code.lessonIdentity, LessonIdentity(lesson));
    EXPECT_EQ(read.code.variant, VariantOfKey("Anna"));
    // The code holds no ids, only which tasks were right, so the sheet of the same lesson and
    // variant is needed to put them back in their places.
    const PracticeResults decoded = ResultsOfCode(sheet, read.code, results.code);
    ASSERT_EQ(decoded.results.size(), results.results.size());
    for (size_t i = 0; i < decoded.results.size(); ++i) EXPECT_EQ(decoded.results[i].correct, results.results[i].correct);
    EXPECT_EQ(decoded.score, 2);
    // For people: a task left out is no answer, not a wrong one; a code
    // tells only which tasks were right.
    const auto verdictOf = [](const std::string& text, const std::string& id) {
        // Finds the line that starts with two blanks and the id. The blank after the id keeps a
        // short id such as "d" from matching the start of a longer one. The search for the verdict
        // starts at that blank, skips the padding and stops at the end of the line.
        const size_t line = text.find("\n  " + id + " ");
        const size_t start = text.find_first_not_of(' ', line + 3 + id.size());
        return text.substr(start, text.find('\n', start) - start);
    };
    const std::string checked = PracticeResultsText(sheet, results, true);
    const std::string fromCode = PracticeResultsText(sheet, decoded, false);
    const std::tuple<std::string, std::string, std::string> verdicts[] = {
        {"d", "right", "right"}, {"phi", "wrong", "not right"}, {"theta", "no answer", "not right"}};
    for (const auto& [id, afterCheck, afterCode] : verdicts) {
        EXPECT_EQ(verdictOf(checked, id), afterCheck) << id;
        EXPECT_EQ(verdictOf(fromCode, id), afterCode) << id;
    }
}

// ---- The lesson's "practice".

TEST(PracticeLesson, ReadWrittenBackAndRefused) {
    const LessonReading read =
        ReadLesson(R"({"format": 2, "practice": {"tasks": ["phi", "M", "corner-B'"], "reveal": false}})");
    ASSERT_EQ(read.problem, "");
    ASSERT_TRUE(read.lesson.practice);
    EXPECT_EQ(read.lesson.practice->tasks, (std::vector<std::string>{"phi", "M", "corner-B'"}));
    EXPECT_FALSE(read.lesson.practice->reveal);
    // Writing the lesson and reading it again must not lose the task list or the reveal setting.
    EXPECT_EQ(ReadLesson(LessonJson(read.lesson)).lesson.practice, read.lesson.practice);
    const PracticeSheet sheet = *MakePracticeSheet(read.lesson).sheet;
    // The sheet asks only the tasks listed, although the lesson has a full set to offer.
    EXPECT_EQ(IdsOf(sheet), (std::vector<std::string>{"phi", "M", "corner-B'"}));
    EXPECT_FALSE(sheet.revealAllowed);
    // A lesson without it writes none.
    EXPECT_EQ(LessonJson(Lesson{}).find("practice"), std::string::npos);
    // The reveal setting must be a real true or false: 1 is not taken for true. An unknown task id
    // is refused when the lesson is read, not when the sheet is made.
    const std::pair<const char*, const char*> bad[] = {
        {R"({"format": 2, "practice": true})",
         "\"practice\" must be an object with \"tasks\", a list of task ids, and \"reveal\", true or false"},
        {R"({"format": 2, "practice": {"tasks": ["psi"]}})", "unknown practice task \"psi\""},
        {R"({"format": 2, "practice": {"reveal": 1}})",
         "\"practice\" must be an object with \"tasks\", a list of task ids, and \"reveal\", true or false"},
    };
    for (const auto& [text, problem] : bad) EXPECT_EQ(ReadLesson(text).problem, problem) << text;
}

// ---- The command line's part.

TEST(PracticeCommandLine, OptionsTogether) {
    struct Case {
        // As main() would get them, with the program's name first.
        std::vector<std::string> arguments;
        std::string error;  // empty: valid
    };
    // Errors must match to the letter. In the last case --no-reveal sets the lesson's own rule, so
    // --reveal on the same line is then refused as it would be for a lesson file that forbids it.
    const Case cases[] = {
        {{"rotaxis", "--practice"}, ""},
        {{"rotaxis", "--practice", "--seed", "Anna", "--format", "json"}, ""},
        {{"rotaxis", "--practice", "--angle", "45", "--set", "EditQ1=12"}, ""},
        {{"rotaxis", "--practice", "--reveal", "--answers", "a.json"}, "--reveal and --answers cannot be combined"},
        {{"rotaxis", "--practice", "--format", "latex"}, "--format 'latex' is not text or json"},
        {{"rotaxis", "--matrices", "--seed", "3"}, "--seed goes with --practice or --worksheet"},
        {{"rotaxis", "--render", "x.png", "--reveal"}, "--reveal goes with --practice"},
        {{"rotaxis", "--practice", "--seed", " "}, "--seed needs a number or a name, not an empty text"},
        {{"rotaxis", "--practice", "--tasks", "d,psi"}, "--tasks: unknown task 'psi'"},
        {{"rotaxis", "--practice", "--check-code", "0000"},
         "--check-code '0000': a result code has 16 characters besides its dashes"},
        {{"rotaxis", "--practice", "--no-reveal", "--reveal"}, "--reveal: this lesson does not reveal its answers"},
    };
    for (const Case& c : cases) {
        const CommandLine line = ParseCommandLine(c.arguments);
        if (c.error.empty()) {
            EXPECT_EQ(line.action, CommandLine::Action::Practice) << line.error;
            EXPECT_TRUE(line.practiceSheet);
        } else {
            EXPECT_EQ(line.error, c.error);
        }
    }
    // --tasks and --no-reveal are written into the lesson.
    const CommandLine written =
        ParseCommandLine({"rotaxis", "--write-lesson", "x.rotaxis", "--tasks", "d, M", "--no-reveal"});
    // The checks below look inside practice, so it must be there first. The blank in "d, M" is not
    // part of the second id.
    ASSERT_TRUE(written.lesson.practice);
    EXPECT_EQ(written.lesson.practice->tasks, (std::vector<std::string>{"d", "M"}));
    EXPECT_FALSE(written.lesson.practice->reveal);
}

TEST(PracticeCommandLine, ACodeForAnotherLessonOrKeyIsRefused) {
    CommandLine anna = ParseCommandLine({"rotaxis", "--practice", "--seed", "Anna"});
    // The text of the answers file and the problem met in reading it are passed in, so the test
    // needs no file on disk.
    TakeAnswers(anna, R"({"d": [0, 0, 0]})", "");
    const PracticeResults results = CheckAnswers(*anna.practiceSheet, anna.answers);
    // No --seed here: the variant comes out of the code itself, which is how a teacher can check a
    // code without knowing the key.
    const CommandLine decoded = ParseCommandLine({"rotaxis", "--practice", "--check-code", results.code});
    ASSERT_EQ(decoded.error, "");
    EXPECT_EQ(decoded.practiceSheet->scene.variant, VariantOfKey("Anna"));
    const CommandLine otherKey = ParseCommandLine({"rotaxis", "--practice", "--check-code", results.code, "--seed", "Ben"});
    EXPECT_NE(otherKey.error.find("the code was made for variant"), std::string::npos) << otherKey.error;
    // Another Q.x makes another lesson, so the identity stored in the code no longer fits, and the
    // code is refused before any result is shown.
    const CommandLine otherLesson =
        ParseCommandLine({"rotaxis", "--practice", "--check-code", results.code, "--set", "EditQ1=12"});
    EXPECT_EQ(otherLesson.error, "--check-code '" + results.code + "': the code was made for another lesson");
    CommandLine unreadable = ParseCommandLine({"rotaxis", "--practice", "--answers", "gone.json"});
    // When reading failed, the text is empty and the reason goes into the error behind the name of
    // the file.
    TakeAnswers(unreadable, "", "No such file or directory");
    EXPECT_EQ(unreadable.error, "answers 'gone.json': No such file or directory");
}

}  // namespace
