// The Matrices report as text, LaTeX and JSON, its numbers checked against
// the core's decomposition printed by the C library.
#include "rotaxis/engine/matrices_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <numbers>
#include <regex>
#include <string>
#include <vector>

#include "initial_scene.h"
#include "rotaxis/core.h"

using namespace rotaxis;

namespace {

// The expected numbers go through snprintf, so a test looks for the same digits the C library
// would print. With "%.17g" a double keeps 17 significant digits, enough to read back to the same
// value: 3.6 becomes 3.6000000000000001. The buffer holds 63 characters and the final zero; longer
// output is cut there.
std::string Printed(const char* format, double x) {
    char text[64];
    std::snprintf(text, sizeof text, format, x);
    return text;
}

// Expects text that ends in a newline, since each new start is one past the newline just found.
// The newlines are dropped, empty lines are kept and no empty line is added at the end: "a\n\nb\n"
// gives "a", "" and "b".
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Reads the report's array of rows into the core's matrix type, so the tests can compare with ==
// and no tolerance. The at() calls throw on a null or a short array, which fails the test instead
// of comparing zeros.
TMatrix4 MatrixOf(const nlohmann::json& rows) {
    TMatrix4 m{};
    for (size_t i = 0; i < 4; ++i)
        for (size_t j = 0; j < 4; ++j) m[i][j] = rows.at(i).at(j).get<double>();
    return m;
}

// Starts from the initial scene's texts and overwrites the named fields, with the value of Field
// as the index. The texts are stored as typed, blanks and letters included, because how they are
// read is part of what is tested. If a field is named twice, the later text wins.
FieldTexts With(std::initializer_list<std::pair<Field, const char*>> changes) {
    FieldTexts texts = InitialFieldTexts();
    for (const auto& [field, text] : changes) texts[static_cast<size_t>(field)] = text;
    return texts;
}

// Expected values taken straight from the core, without the report in between. Tests whose report
// keeps the initial scene compare with these, whatever hand-check angle they pass, because that
// angle does not enter the step.
const Decomposition kInitialStep = Decompose(initial_scene::kP, initial_scene::kQ, kRotationStep);

}  // namespace

TEST(MatricesText, NamesTheAxisAndTheAngles) {
    const std::string text =
        MatricesText(MakeMatricesReport(InitialFieldTexts(), 3.6, AxisMethod::Classic), kFullPrecision);
    const std::vector<std::string> lines = Lines(text);
    ASSERT_GT(lines.size(), 10u);
    EXPECT_EQ(lines[0], "Axis");
    // From these points d = (10 - 1, 20 - 1, 20 + 15) = (9, 19, 35), the vector the next line
    // expects; r is then sqrt(81 + 361) = sqrt(442), about 21.02.
    EXPECT_EQ(lines[1], "  P = (1, 1, -15)   Q = (10, 20, 20)");
    EXPECT_EQ(lines[2], "  d = Q - P = (9, 19, 35)   r = sqrt(dx^2 + dy^2) = " + Printed("%.17g", kInitialStep.r));
    EXPECT_TRUE(
        Contains(text, "  phi   = -arctan(dy/dx) = " + Printed("%.17g", kInitialStep.aligned->phi) + " rad = "));
    EXPECT_TRUE(
        Contains(text, "  theta = arctan(r/dz) = " + Printed("%.17g", kInitialStep.aligned->theta) + " rad = "));
    // The step is 3.6 * pi / 180 radian. Full precision writes 17 significant digits, so 3.6,
    // which no double holds exactly, shows its nearest double.
    EXPECT_TRUE(Contains(text, "  step  = 0.062831853071795868 rad = 3.6000000000000001 degrees\n"));
}

// Six decimals unless in full, where they are nine; the points of a matrix
// in one column.
TEST(MatricesText, EveryMatrixIsAlignedAtThePoint) {
    // The matrices follow the rounding only in their number of decimals, so the same checks run
    // twice, each time with the format that the setting should lead to.
    for (const auto& [rounding, format] : {std::pair{Rounding(kReadableDecimals), "%.6f"}, {kFullPrecision, "%.9f"}}) {
        const std::string text =
            MatricesText(MakeMatricesReport(InitialFieldTexts(), 3.6, AxisMethod::Classic), rounding);
        const std::vector<std::string> lines = Lines(text);
        // The title is matched as a whole line, so the composition has to be spelled with its
        // factors in this order; the four rows of the matrix are then the four lines that follow
        // it.
        const auto m =
            std::find(lines.begin(), lines.end(), "M = T(-P) Rz(phi) Ry(theta) Rz(angle) Ry(-theta) Rz(-phi) T(P) =");
        ASSERT_NE(m, lines.end());
        std::vector<size_t> points;
        for (size_t row = 0; row < 4; ++row) {
            const std::string& line = *(m + 1 + static_cast<long>(row));
            for (size_t column = 0; column < 4; ++column)
                EXPECT_TRUE(Contains(line, Printed(format, (*kInitialStep.M)[row][column]))) << line;
            // The first point in a line belongs to the first column, so it is that column whose
            // alignment is compared over the four rows. A minus sign in one row and none in the
            // next must not shift it.
            points.push_back(line.find('.'));
        }
        for (const size_t point : points) EXPECT_EQ(point, points.front());
    }
}

TEST(MatricesText, TheHandCheckTurnsTheCorners) {
    const MatricesReport report = MakeMatricesReport(InitialFieldTexts(), 90, AxisMethod::Classic);
    const std::string text = MatricesText(report, kReadableDecimals);
    EXPECT_TRUE(Contains(text, "\nA turn by 90 degrees, to check a hand calculation\n")) << text;
    EXPECT_TRUE(Contains(text, "\nM(90 degrees) =\n"));
    ASSERT_TRUE(report.turnedCorners);
    // The corners come in the order A, B, C, D, A', B', C', D', so index 6 is C'.
    const TPoint3D& c = (*report.turnedCorners)[6];
    EXPECT_TRUE(Contains(text, "    C' = (")) << text;
    // The coordinates are looked for anywhere in the text, not on the line of C' itself. Only the
    // start of that line is checked, above.
    for (const double coordinate : {c.x, c.y, c.z}) EXPECT_TRUE(Contains(text, Printed("%.6f", coordinate)));
}

TEST(MatricesText, AnAxisTheClassicMethodCannotTurnShowsWhyAndTheAtan2Angles) {
    // Q becomes (1, 1, 20) above P = (1, 1, -15), so d = (0, 0, 35) and the classic rule for phi
    // would divide 0 by 0. The report is still made: the fault is kept in its step instead of
    // being thrown at the caller.
    const MatricesReport report =
        MakeMatricesReport(With({{Field::Q1, "1"}, {Field::Q2, "1"}}), 3.6, AxisMethod::Classic);
    const std::string text = MatricesText(report, kReadableDecimals);
    EXPECT_TRUE(Contains(text, "The composition cannot be built: ")) << text;
    // The fault's own message is quoted with a full stop added, the form in which the JSON carries
    // it too, as "Invalid floating point operation."
    EXPECT_TRUE(Contains(text, "Start would show: \"" + std::string(report.step.fault->what()) + ".\"\n"));
    EXPECT_TRUE(Contains(text, "With atan2 (the check box \"Find \u03c6 and \u03b8 with atan2\", or --robust-axis)"));
    // The limit covers the part before the quoted message. size() counts bytes, so a Greek letter
    // in UTF-8 counts as two, and a line with such letters has to be shorter than 78 characters to
    // pass.
    for (const std::string& line : Lines(text.substr(0, text.find("Start would show")))) EXPECT_LE(line.size(), 78u);
    // The same vertical axis works with atan2, which takes its two arguments separately and needs
    // no quotient dy/dx, so the text must show angles and no refusal.
    const std::string atan2 = MatricesText(
        MakeMatricesReport(With({{Field::Q1, "1"}, {Field::Q2, "1"}}), 3.6, AxisMethod::Atan2), kReadableDecimals);
    EXPECT_TRUE(Contains(atan2, "  phi and theta by atan2"));
    EXPECT_FALSE(Contains(atan2, "cannot be built"));
}

TEST(MatricesText, AFieldBeyondTheDoublesIsNamed) {
    // 1e999 is far above the largest double, about 1.8e308, so the text is a well-formed number
    // that still cannot be held.
    const MatricesReport report = MakeMatricesReport(With({{Field::P2, "1e999"}}), 3.6, AxisMethod::Classic);
    EXPECT_TRUE(Contains(report.unreadable, "EditP2"));
    const std::string text = MatricesText(report, kReadableDecimals);
    // Compared as a whole, not searched: when a field cannot be read, the report is this one
    // paragraph, with no axis, angles or matrices around it.
    EXPECT_EQ(text, WrappedParagraph(report.unreadable + " A Start would stop there with \"Floating point overflow.\"",
                                     kProseWidth, ""));
    const nlohmann::json json = nlohmann::json::parse(MatricesJson(report));
    EXPECT_TRUE(json["P"].is_null());
    // The JSON splits what the text joins: the message of a Start goes to "fault" and the sentence
    // that names the field to "explanation".
    EXPECT_EQ(json["fault"], "Floating point overflow.");
    EXPECT_EQ(json["explanation"], report.unreadable);
}

// Whether strict input is on or off, every field that does not hold a plain
// number is listed first, with what it was read as.
TEST(MatricesText, ListsTheFieldsThatAreNoPlainNumbers) {
    // P3 is given before Alfa, yet both lists below begin with Alfa: the order is the report's own
    // and not the order of the changes. Each text reads differently in the two modes, "-15 " as 15
    // or -15 and "30,5" as 30 or 30.5.
    const FieldTexts texts = With({{Field::P3, "-15 "}, {Field::Alfa, "30,5"}});
    const std::string program = MatricesText(MakeMatricesReport(texts, 3.6, AxisMethod::Classic), kReadableDecimals);
    EXPECT_TRUE(
        program.starts_with("Fields that do not hold a plain number\n"
                            "  Alfa: '30,5' read as 30\n"
                            "  P z: '-15 ' read as 15\n\nAxis\n"))
        << program;
    // The report goes on with the value that was read. With z = 15 instead of -15, everything
    // after this line belongs to another axis: dz is 20 - 15 = 5 and not 35.
    EXPECT_TRUE(Contains(program, "  P = (1, 1, 15)")) << program;
    const std::string strict =
        MatricesText(MakeMatricesReport(texts, 3.6, AxisMethod::Classic, InputReading::Strict), kReadableDecimals);
    EXPECT_TRUE(
        strict.starts_with("Fields that do not hold a plain number\n"
                           "  Alfa: '30,5' read as 30.5\n"
                           "  P z: '-15 ' read as -15\n\nAxis\n"))
        << strict;
    EXPECT_TRUE(Contains(strict, "  P = (1, 1, -15)")) << strict;
    // Plain numbers only: the report begins as it always has.
    EXPECT_TRUE(MatricesText(MakeMatricesReport(InitialFieldTexts(), 3.6, AxisMethod::Classic), kReadableDecimals)
                    .starts_with("Axis\n"));
}

// Under strict input a field that is no number stops the report where it
// stops a Start.
TEST(MatricesText, StrictInputRefusesWhatAStartRefuses) {
    // Unlike "-15 " with its trailing blank, "-15 x" has no value in strict reading, so the report
    // carries the refusal and no decomposition is shown.
    const MatricesReport report =
        MakeMatricesReport(With({{Field::P3, "-15 x"}}), 90, AxisMethod::Classic, InputReading::Strict);
    EXPECT_EQ(report.refused, "P z: '-15 x' is not a number");
    EXPECT_EQ(MatricesText(report, kReadableDecimals),
              "Fields that do not hold a plain number\n  P z: '-15 x' is not a number\n\n"
              "Check what is typed is on: a Start would show \"P z: '-15 x' is not a number\"\nand draw nothing.\n");
    // The LaTeX output stays a valid piece of a document: the refusal is a comment line that
    // typesets nothing.
    EXPECT_EQ(MatricesLatex(report, kReadableDecimals), "% P z: '-15 x' is not a number\n");
    const nlohmann::json json = nlohmann::json::parse(MatricesJson(report));
    EXPECT_TRUE(json["P"].is_null());
    EXPECT_EQ(json["fault"], "P z: '-15 x' is not a number");
    // Without a decomposition the list of stages is an empty array and not null, so a reader can
    // loop over it without a special case.
    EXPECT_TRUE(json["stages"].empty());
}

TEST(MatricesJson, ListsTheFieldsThatAreNoPlainNumbers) {
    const nlohmann::json program = nlohmann::json::parse(
        MatricesJson(MakeMatricesReport(With({{Field::P3, "-15 "}, {Field::Q1, "x"}}), 3.6, AxisMethod::Classic)));
    // The whole array is compared, so its order and the absence of further entries are checked
    // too. The JSON library compares numbers by value, so the integer 15 here equals a 15.0 in the
    // report, and the order of the keys does not matter.
    EXPECT_EQ(program["loose_texts"], nlohmann::json::parse(R"([
                  {"field": "EditP3", "name": "P z", "text": "-15 ", "outcome": "read", "read_as": 15},
                  {"field": "EditQ1", "name": "Q x", "text": "x", "outcome": "read", "read_as": 0}])"));
    const nlohmann::json strict = nlohmann::json::parse(
        MatricesJson(MakeMatricesReport(With({{Field::Q1, "x"}}), 3.6, AxisMethod::Classic, InputReading::Strict)));
    // The text that was read as 0 above is refused in strict reading. The null in "read_as" keeps
    // it apart from a field that really holds 0.
    EXPECT_EQ(strict["loose_texts"][0]["outcome"], "not a number");
    EXPECT_TRUE(strict["loose_texts"][0]["read_as"].is_null());
    const nlohmann::json plain =
        nlohmann::json::parse(MatricesJson(MakeMatricesReport(InitialFieldTexts(), 3.6, AxisMethod::Classic)));
    EXPECT_EQ(plain["loose_texts"], nlohmann::json::array());
}

TEST(MatricesLatex, HasTheProductAndABmatrixOfSixteenEntriesForEachMatrix) {
    const std::string latex =
        MatricesLatex(MakeMatricesReport(InitialFieldTexts(), 3.6, AxisMethod::Classic), kFullPrecision);
    // rfind with position 0 can match only at the start, so this is a test of the prefix: the
    // product has to come first, followed by T(-P). In full precision whole numbers such as 1 and
    // 0 are written without decimals.
    EXPECT_EQ(latex.rfind("M = T(-P)\\,R_z(\\varphi)\\,R_y(\\theta)\\,R_z(\\alpha)\\,R_y(-\\theta)\\,R_z(-\\varphi)\\,T(P)\n\n"
                          "T(-P) = \\begin{bmatrix}\n1 & 0 & 0 & 0 \\\\\n",
                          0),
              0u)
        << latex;
    size_t matrices = 0;
    for (size_t at = latex.find("\\begin{bmatrix}"); at != std::string::npos; at = latex.find("\\begin{bmatrix}", at + 1))
        ++matrices;
    EXPECT_EQ(matrices, 10u);  // the seven factors, M, and Rz and M of the hand check
    const TMatrix4& M = *kInitialStep.M;
    // The expected block is built with the separators of a bmatrix: " & " between columns, a
    // double backslash after the first three rows and a plain newline after the last. It is the M
    // of one step; the hand check's M has its angle in the title.
    std::string last = "M = \\begin{bmatrix}\n";
    for (size_t row = 0; row < 4; ++row) {
        for (size_t column = 0; column < 4; ++column)
            last += Printed("%.17g", M[row][column]) + (column < 3 ? " & " : row < 3 ? " \\\\\n" : "\n");
    }
    EXPECT_TRUE(Contains(latex, last + "\\end{bmatrix}\n\n")) << latex;
}

TEST(MatricesLatex, AnAxisThatCannotBeTurnedIsAComment) {
    const MatricesReport report =
        MakeMatricesReport(With({{Field::Q1, "1"}, {Field::Q2, "1"}}), 3.6, AxisMethod::Classic);
    // The explanation becomes one LaTeX comment and nothing else, so no half-built product or
    // matrix gets into a document.
    EXPECT_EQ(MatricesLatex(report, kReadableDecimals), "% " + ExplanationOf(*report.step.fault) + "\n");
}

// A field beyond the doubles leaves no decomposition to explain.
TEST(MatricesLatex, FieldsThatCannotBeReadLeaveAnEmptyComment) {
    const MatricesReport report = MakeMatricesReport(With({{Field::Q1, "1e999"}}), 3.6, AxisMethod::Classic);
    // Checked first, so that the empty comment below is known to come from a field that could not
    // be read and not from a decomposition without a fault.
    ASSERT_FALSE(report.unreadable.empty());
    EXPECT_EQ(MatricesLatex(report, kReadableDecimals), "% \n");
}

// The numbers read back to the very doubles the core computed.
TEST(MatricesJson, ReadsBackToTheSameDoubles) {
    // The 90 degrees set the hand check and its corners only. The angles, factors and M of the
    // step stay those of kRotationStep, which is why they can be compared with kInitialStep below.
    const MatricesReport report = MakeMatricesReport(InitialFieldTexts(), 90, AxisMethod::Classic);
    const nlohmann::json json = nlohmann::json::parse(MatricesJson(report));
    EXPECT_EQ(json["method"], "classic");
    EXPECT_EQ(json["P"], nlohmann::json({1.0, 1.0, -15.0}));
    EXPECT_EQ(json["phi"].get<double>(), kInitialStep.aligned->phi);
    EXPECT_EQ(json["theta"].get<double>(), kInitialStep.aligned->theta);
    EXPECT_EQ(json["step_angle"].get<double>(), kRotationStep);
    // Equality is exact here and in the checks around it. Printing the numbers with fewer digits
    // than a double needs would break these lines, though the difference could not be seen in the
    // text report.
    EXPECT_TRUE(MatrixOf(json["M"]) == *kInitialStep.M);
    EXPECT_TRUE(MatrixOf(json["rodrigues"]) == *kInitialStep.rodrigues);
    EXPECT_EQ(json["drift"].get<double>(), kInitialStep.drift);
    EXPECT_EQ(json["max_difference"].get<double>(), kInitialStep.largestDifference);
    ASSERT_EQ(json["factors"].size(), 7u);
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(json["factors"][i]["name"], Decomposition::kFactorNames[i]);
        EXPECT_TRUE(MatrixOf(json["factors"][i]["matrix"]) == (*kInitialStep.factors)[i]);
    }
    EXPECT_EQ(json["angle_degrees"].get<double>(), 90);
    ASSERT_EQ(json["corners"].size(), 8u);
    // A corner is an array of x, y and z, so index 2 is z; corner 7 is D'.
    EXPECT_EQ(json["corners"][7][2].get<double>(), (*report.turnedCorners)[7].z);
    EXPECT_TRUE(json["fault"].is_null());
    EXPECT_TRUE(json["explanation"].is_null());
}

TEST(MatricesJson, AnAxisThatCannotBeTurnedHasNoMatrixButTheFault) {
    const MatricesReport report =
        MakeMatricesReport(With({{Field::Q1, "1"}, {Field::Q2, "1"}}), 3.6, AxisMethod::Classic);
    const nlohmann::json json = nlohmann::json::parse(MatricesJson(report));
    EXPECT_TRUE(json["M"].is_null() && json["phi"].is_null() && json["drift"].is_null());
    // The Rodrigues matrix is built from the axis direction and the angle, without phi and theta,
    // so it exists even where the classic angles do not.
    EXPECT_TRUE(json["rodrigues"].is_array());
    EXPECT_EQ(json["fault"], "Invalid floating point operation.");
    EXPECT_EQ(json["explanation"], ExplanationOf(*report.step.fault));
    EXPECT_TRUE(json["corners"].empty());
}

// The stages of the turn by the hand-check angle: the factor, its matrix,
// and P, Q and the corners after the factors so far; the last is the box
// turned by that angle, and T(-P) brings P to the origin.
TEST(MatricesJson, ListsTheStagesOfTheDecomposition) {
    const MatricesReport report = MakeMatricesReport(InitialFieldTexts(), 90, AxisMethod::Classic);
    const nlohmann::json json = nlohmann::json::parse(MatricesJson(report));
    const nlohmann::json& stages = json["stages"];
    ASSERT_EQ(stages.size(), 7u);
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(stages[i]["name"], Decomposition::kFactorNames[i]);
        // Compared with the factors of the hand check, not with those of the step: the stages turn
        // by 90 degrees, so their Rz(angle) differs from the one listed under "factors".
        EXPECT_TRUE(MatrixOf(stages[i]["matrix"]) == (*report.byHand.factors)[i]) << i;
        EXPECT_EQ(stages[i]["corners"].size(), 8u);
    }
    // The first stage moves P = (1, 1, -15) to the origin and Q = (10, 20, 20) to (9, 19, 35),
    // which is d. Whole numbers this small subtract exactly, so no tolerance is needed.
    EXPECT_EQ(stages[0]["P"], nlohmann::json({0.0, 0.0, 0.0}));
    EXPECT_EQ(stages[0]["Q"], nlohmann::json({9.0, 19.0, 35.0}));
    EXPECT_EQ(stages[0]["corners"][6], nlohmann::json({0.0, 4.0, 23.0}));  // C' = (1, 5, 8) - P
    // The last stage and the list of corners must agree to the last bit, so both have to come from
    // the same order of multiplications.
    EXPECT_EQ(stages[6]["corners"], json["corners"]);
}

// An axis the classic method cannot turn lists the factors before the one
// that fails.
TEST(MatricesJson, StagesStopBeforeTheFactorThatFails) {
    const MatricesReport report =
        MakeMatricesReport(With({{Field::Q1, "1"}, {Field::Q2, "1"}}), 3.6, AxisMethod::Classic);
    const nlohmann::json json = nlohmann::json::parse(MatricesJson(report));
    // Only the move by -P can be done: the next factor, Rz(phi), needs dy/dx = 0/0.
    ASSERT_EQ(json["stages"].size(), 1u);
    EXPECT_EQ(json["stages"][0]["name"], "T(-P)");
    EXPECT_EQ(json["stages"][0]["P"], nlohmann::json({0.0, 0.0, 0.0}));
}

namespace {

// The value of a rule as the report prints it ("pi - arctan(dy/dx)",
// "-atan2(-dy, -dx)"), computed with the C library from d and r: numbers,
// the names dx, dy, dz, r and pi, + - * / and a minus sign, parentheses,
// arctan(a) and atan2(y, x).
class RuleValue {
public:
    // Keeps a reference to d, so the decomposition must outlive this object; the rule is its own
    // copy.
    RuleValue(std::string rule, const Decomposition& d) : rule_(std::move(rule)), d_(d) {}
    // Reads the rule by recursive descent, one method for each level of precedence: Sum calls
    // Product, Product calls Signed, Signed calls Primary, and Primary returns to Sum inside
    // parentheses. The position is not set back, so an object gives its value once. Text left over
    // fails the test, so a rule with an unknown ending cannot pass on its first half.
    double Value() {
        const double value = Sum();
        EXPECT_EQ(at_, rule_.size()) << "unread: " << rule_.substr(at_);
        return value;
    }

private:
    void Blanks() {
        while (at_ < rule_.size() && rule_[at_] == ' ') ++at_;
    }
    // Skips blanks before it looks, and keeps them skipped even when the character is another one.
    // That is also how blanks at the end of a rule are consumed before Value checks that all of it
    // was read.
    bool Take(char c) {
        Blanks();
        if (at_ < rule_.size() && rule_[at_] == c) return ++at_, true;
        return false;
    }
    // Adds and subtracts from left to right, so a - b - c is (a - b) - c. Each operand is a whole
    // product, which gives * and / their precedence.
    double Sum() {
        double value = Product();
        for (;;) {
            if (Take('+'))
                value += Product();
            else if (Take('-'))
                value -= Product();
            else
                return value;
        }
    }
    double Product() {
        double value = Signed();
        for (;;) {
            if (Take('*'))
                value *= Signed();
            else if (Take('/'))
                value /= Signed();
            else
                return value;
        }
    }
    // The minus applies to the primary right after it, before any * or /, and may be repeated. In
    // "-arctan(dy/dx)" it negates the result of the call, not its argument.
    double Signed() { return Take('-') ? -Signed() : Primary(); }
    double Primary() {
        if (Take('(')) {
            const double value = Sum();
            EXPECT_TRUE(Take(')')) << rule_;
            return value;
        }
        Blanks();
        // A word is a run of letters, digits and points, so function names, variables and numbers
        // are all read here and told apart below. For d = (9, 19, 35), "arctan(dy/dx)" gives the
        // word "arctan", then Sum reads 19/9 and the result is about 1.128.
        const size_t start = at_;
        while (at_ < rule_.size() && (std::isalnum(static_cast<unsigned char>(rule_[at_])) || rule_[at_] == '.')) ++at_;
        const std::string word = rule_.substr(start, at_ - start);
        if (word == "arctan" || word == "atan2") {
            EXPECT_TRUE(Take('(')) << rule_;
            const double first = Sum();
            // Right for arctan, and replaced if the word is atan2. There the first argument is y
            // and the one after the comma is x, the order of the C library.
            double value = std::atan(first);
            if (word == "atan2") {
                EXPECT_TRUE(Take(',')) << rule_;
                value = std::atan2(first, Sum());
            }
            EXPECT_TRUE(Take(')')) << rule_;
            return value;
        }
        if (word == "dx") return d_.dx;
        if (word == "dy") return d_.dy;
        if (word == "dz") return d_.dz;
        if (word == "r") return d_.r;
        if (word == "pi") return std::numbers::pi;
        // A name the grammar does not know fails here with the rule in the message. An empty word,
        // as from a missing operand, then counts as 0 so that reading can go on to the end; an
        // unknown name makes stod throw.
        EXPECT_FALSE(word.empty() || !std::isdigit(static_cast<unsigned char>(word[0]))) << "in " << rule_;
        return word.empty() ? 0 : std::stod(word);
    }

    std::string rule_;
    const Decomposition& d_;
    // Index of the next unread character; it only moves forward.
    size_t at_ = 0;
};

// The line "  NAME = RULE = X rad = Y degrees" under "Angles" that begins
// with `start`.
struct PrintedAngle {
    std::string rule;
    double radians = 0, degrees = 0;
};
PrintedAngle AngleLine(const std::string& text, const std::string& start) {
    // The search begins at the heading of the angles, so a line with the same beginning further up
    // is not taken. If the heading is absent, the inner find returns npos, the outer one finds
    // nothing either, and the check below reports it.
    const size_t at = text.find("\n" + start, text.find("\nAngles, as the turn stores them"));
    EXPECT_NE(at, std::string::npos) << start << " in\n" << text;
    if (at == std::string::npos) return {};
    std::string line = text.substr(at + 1 + start.size(), text.find('\n', at + 1) - at - 1 - start.size());
    PrintedAngle angle;
    // The rule ends at the first " = ", whose three characters are then removed with it. A line
    // that goes on as "-arctan(dy/dx) = -1.128... rad = -64.65... degrees" gives that rule and the
    // two numbers.
    angle.rule = line.substr(0, line.find(" = "));
    line.erase(0, angle.rule.size() + 3);
    angle.radians = std::stod(line.substr(0, line.find(" rad = ")));
    // The 7 skips " rad = "; stod stops by itself at the blank before "degrees".
    angle.degrees = std::stod(line.substr(line.find(" rad = ") + 7));
    return angle;
}

// Keeps P and places Q at P + d, so a case is chosen by its direction alone: d = (-9, 19, 35) puts
// Q at (-8, 20, 20). The 17 digits let the fields read back to the same doubles.
FieldTexts AxisTexts(double dx, double dy, double dz) {
    const TPoint3D& P = initial_scene::kP;
    FieldTexts texts = InitialFieldTexts();
    texts[static_cast<size_t>(Field::Q1)] = Printed("%.17g", P.x + dx);
    texts[static_cast<size_t>(Field::Q2)] = Printed("%.17g", P.y + dy);
    texts[static_cast<size_t>(Field::Q3)] = Printed("%.17g", P.z + dz);
    return texts;
}

// The matrix printed in the four rows under the line `title`.
TMatrix4 MatrixUnder(const std::string& text, const std::string& title) {
    TMatrix4 m{};
    // With a newline on both sides the title has to be a full line, so "M(90 degrees) =" cannot
    // match inside a longer one. The + 2 below skips both newlines and lands on the first row.
    const size_t at = text.find("\n" + title + "\n");
    EXPECT_NE(at, std::string::npos) << title << " in\n" << text;
    if (at == std::string::npos) return m;
    const std::vector<std::string> lines = Lines(text.substr(at + title.size() + 2));
    for (size_t i = 0; i < 4; ++i) {
        std::string row = lines.at(i);
        EXPECT_EQ(row.rfind("  [", 0), 0u) << row;
        row = row.substr(3, row.find(']') - 3);
        size_t used = 0;
        for (size_t j = 0; j < 4; ++j) {
            size_t length = 0;
            // stod skips the blanks before a number and counts them in length, so adding it up
            // moves straight to the next column, however wide the padding is.
            m[i][j] = std::stod(row.substr(used), &length);
            used += length;
        }
    }
    return m;
}

// p turned by `angle` about the unit vector u in the right-hand sense:
// p cos + (u x p) sin + u (u . p)(1 - cos).
TPoint3D RightHandTurn(const TPoint3D& p, const TPoint3D& u, double angle) {
    // For p = (1, 2, 3), u along z and a quarter turn, the cosine part is 0, u x p is (-2, 1, 0)
    // and the part along u is (0, 0, 3), together (-2, 1, 3). This is worked out without matrices,
    // so it can judge the printed ones.
    const double c = std::cos(angle), s = std::sin(angle), along = u.x * p.x + u.y * p.y + u.z * p.z;
    const TPoint3D cross{u.y * p.z - u.z * p.y, u.z * p.x - u.x * p.z, u.x * p.y - u.y * p.x, 0};
    return {p.x * c + cross.x * s + u.x * along * (1 - c), p.y * c + cross.y * s + u.y * along * (1 - c),
            p.z * c + cross.z * s + u.z * along * (1 - c), 0};
}

// The direction from P to Q and the method that finds its angles.
struct SignCase {
    double dx, dy, dz;
    AxisMethod method;
};

// The classic cases avoid dx = 0 and dz = 0, which its rules divide by. The atan2 cases add a
// level axis with dz = 0 and one straight down with dx = dy = 0.
const SignCase kSignCases[] = {
    {9, 19, 35, AxisMethod::Classic},   {-9, 19, 35, AxisMethod::Classic}, {9, -19, 35, AxisMethod::Classic},
    {-9, -19, 35, AxisMethod::Classic}, {9, 19, -35, AxisMethod::Classic}, {-9, -19, -35, AxisMethod::Classic},
    {9, 19, 35, AxisMethod::Atan2},     {-9, 19, 35, AxisMethod::Atan2},   {9, -19, 35, AxisMethod::Atan2},
    {-9, -19, 35, AxisMethod::Atan2},   {-9, 19, -35, AxisMethod::Atan2},  {9, -19, -35, AxisMethod::Atan2},
    {-9, 19, 0, AxisMethod::Atan2},     {0, 0, -35, AxisMethod::Atan2},
};

}  // namespace

// A student who puts d into the printed rule gets the printed angle, for
// every sign of dx and dy, rounded and in full.
TEST(MatricesText, ThePrintedRulesGiveThePrintedAngles) {
    for (const SignCase& c : kSignCases) {
        for (const Rounding rounding : {Rounding(kReadableDecimals), kFullPrecision}) {
            const MatricesReport report = MakeMatricesReport(AxisTexts(c.dx, c.dy, c.dz), 3.6, c.method);
            const std::string text = MatricesText(report, rounding);
            SCOPED_TRACE(text);
            // Stops this test if the angles are absent, since the lines read below would then not
            // be there.
            ASSERT_TRUE(report.step.aligned);
            // Six decimals, and the angles stored with 40 bits: within
            // 4e-12 radian, 2.3e-10 degree.
            const double near = rounding ? 5.1e-7 : 1e-11, nearInDegrees = rounding ? 5.1e-7 : 3e-10;
            for (const char* name : {"  phi   = ", "  theta = "}) {
                const PrintedAngle printed = AngleLine(text, name);
                const double byRule = RuleValue(printed.rule, report.step).Value();
                // With six decimals the printed number may be off by half a unit of the last one,
                // 5e-7; the bound leaves a little room for the stored angle on top.
                EXPECT_NEAR(printed.radians, byRule, near) << name << printed.rule;
                // Converted from the rule's value and not from the printed radians, whose rounding
                // would otherwise be multiplied by about 57.
                EXPECT_NEAR(printed.degrees, byRule * 180 / std::numbers::pi, nearInDegrees) << name << printed.rule;
            }
        }
    }
}

// Each factor says which way it turns a point, and so does the hand check's
// Rz: the right-hand turn about its axis by the angle it names moves a point
// as the row vector times the printed matrix does. The sense of the whole
// turn is said once, and M turns that way.
TEST(MatricesText, EachFactorSaysWhichWayItTurns) {
    for (const SignCase& c : kSignCases) {
        const MatricesReport report = MakeMatricesReport(AxisTexts(c.dx, c.dy, c.dz), 90, c.method);
        const std::string text = MatricesText(report, kFullPrecision);
        SCOPED_TRACE(text);
        const Decomposition& d = report.step;
        // The groups are the factor's name, its axis, the sign and the name of the angle. The
        // match begins with the newline before the line, which is why 1 is added to its position
        // below.
        const std::regex turns("\n(R[yz]\\([^)]*\\)): turns about ([yz]) by ([+-])(phi|theta|angle|90 degrees)[ ,]");
        int factors = 0;
        for (auto match = std::sregex_iterator(text.begin(), text.end(), turns); match != std::sregex_iterator();
             ++match) {
            ++factors;
            const size_t start = static_cast<size_t>(match->position()) + 1;
            const std::string line = text.substr(start, text.find('\n', start) - start);
            const std::string named = (*match)[4];
            // Turns the printed name into radians. "angle" is that of one step, while "90 degrees"
            // occurs in the hand check, so the last case is pi / 2.
            const double size = named == "phi"     ? d.aligned->phi
                                : named == "theta" ? d.aligned->theta
                                : named == "angle" ? d.angle
                                                   : std::numbers::pi / 2;
            const double angle = (*match)[3] == "+" ? size : -size;
            const TPoint3D axis = (*match)[2] == "z" ? TPoint3D{0, 0, 1, 0} : TPoint3D{0, 1, 0, 0};
            const TMatrix4 m = MatrixUnder(text, line);
            // Three different coordinates, none of them 0, so a swapped axis or a wrong sign
            // shows. The 1 at the end makes it a point that a translation would move.
            const TPoint3D p{1, 2, 3, 1};
            const TPoint3D expected = RightHandTurn(p, axis, angle);
            const TPoint3D shown = TransformPoint(p, m);
            // Nine decimals leave each entry off by at most 5e-10. With the weights 1, 2, 3 and 1
            // that sums to 3.5e-9, inside the tolerance.
            EXPECT_NEAR(shown.x, expected.x, 1e-8) << line;
            EXPECT_NEAR(shown.y, expected.y, 1e-8) << line;
            EXPECT_NEAR(shown.z, expected.z, 1e-8) << line;
        }
        EXPECT_EQ(factors, 6);  // the five turns of one step, and the hand check's Rz
        size_t senses = 0;
        for (size_t at = text.find("counter-clockwise"); at != std::string::npos;
             at = text.find("counter-clockwise", at + 1))
            ++senses;
        EXPECT_EQ(senses, 1u);
        // "here from P to Q": the right-hand turn about P -> Q moves a point
        // along (P -> Q) x (X - P).
        const std::string flat = [&] {
            std::string joined = text;
            std::replace(joined.begin(), joined.end(), '\n', ' ');
            return joined;
        }();
        const bool fromQ = Contains(flat, "here from Q to P");
        EXPECT_TRUE(fromQ || Contains(flat, "from P to Q")) << flat;
        // If the text names the direction from Q to P, the axis of the right-hand turn is -d, so u
        // is reversed below.
        const double sign = fromQ ? -1 : 1;
        // A point off the axis in all the cases; on the axis the cross product would be zero and
        // the strict comparison below would fail.
        const TPoint3D X{0, 0, 3, 1};
        const TPoint3D moved = TransformPoint(X, *d.M);
        const TPoint3D u{sign * d.dx, sign * d.dy, sign * d.dz, 0};
        const TPoint3D w{X.x - d.P.x, X.y - d.P.y, X.z - d.P.z, 0};
        const TPoint3D cross{u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x, 0};
        // A right-hand turn by less than 180 degrees moves a point to the side u x w points to, so
        // the dot product is positive. Its sign is enough, so u need not have length 1.
        EXPECT_GT((moved.x - X.x) * cross.x + (moved.y - X.y) * cross.y + (moved.z - X.z) * cross.z, 0);
    }
}

// At the check angle the report shows Rz and M too, as the turn builds them.
TEST(MatricesText, TheHandCheckShowsItsRzAndM) {
    const MatricesReport report = MakeMatricesReport(InitialFieldTexts(), 90, AxisMethod::Classic);
    for (const Rounding rounding : {Rounding(kReadableDecimals), kFullPrecision}) {
        const std::string text = MatricesText(report, rounding);
        // Points are row vectors, so the first row is where the x axis goes: (1, 0, 0) becomes (0,
        // 1, 0), a quarter turn from x towards y.
        const TMatrix4 quarter{{{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
        const TMatrix4 rz = MatrixUnder(text, "Rz(90 degrees): turns about z by +90 degrees in the right-hand sense");
        const TMatrix4 m = MatrixUnder(text, "M(90 degrees) =");
        for (size_t i = 0; i < 4; ++i) {
            for (size_t j = 0; j < 4; ++j) {
                EXPECT_NEAR(rz[i][j], quarter[i][j], 5e-7);
                EXPECT_NEAR(m[i][j], (*report.byHand.M)[i][j], 5.1e-7);
            }
        }
    }
}

// Six decimals with their trailing zeros, never "-0.000000", however close
// to 0 an entry is; full precision keeps nine decimals in the matrices.
TEST(MatricesText, NumbersAreReadable) {
    const std::regex number("-?[0-9]+\\.[0-9]+");
    // Besides the initial scene, an axis parallel to z and one with dy = 0, whose matrices have
    // entries at or next to 0. The half turn helps too: the sine of the double nearest pi is about
    // 1.2e-16 and not 0, and with a minus it could print as "-0.000000".
    for (const FieldTexts& texts : {InitialFieldTexts(), AxisTexts(0, 0, 35), AxisTexts(9, 0, 35)}) {
        for (const Rounding rounding : {Rounding(kReadableDecimals), kFullPrecision}) {
            const std::string text = MatricesText(MakeMatricesReport(texts, 180, AxisMethod::Atan2), rounding);
            SCOPED_TRACE(text);
            for (const std::string& line : Lines(text)) {
                // Keeps the matrix rows, which begin with "  [", and the lines indented by four
                // blanks, which hold the corners; prose and angles follow other rules.
                if (line.rfind("  [", 0) != 0 && line.rfind("    ", 0) != 0) continue;
                for (auto match = std::sregex_iterator(line.begin(), line.end(), number);
                     match != std::sregex_iterator(); ++match) {
                    const std::string shown = match->str();
                    const size_t decimals = shown.size() - shown.find('.') - 1;
                    const bool corner = line.rfind("    ", 0) == 0;
                    // The corners keep six decimals even in full precision, where the matrix
                    // entries have nine.
                    EXPECT_EQ(decimals, rounding ? 6u : corner ? 6u : 9u) << line;
                    EXPECT_FALSE(shown[0] == '-' && std::stod(shown) == 0) << line;
                }
            }
        }
    }
}

// The LaTeX has the hand check's Rz, M and corners, rounded as the text.
TEST(MatricesLatex, HasTheHandCheck) {
    const MatricesReport report = MakeMatricesReport(InitialFieldTexts(), 90, AxisMethod::Classic);
    const std::string rounded = MatricesLatex(report, kReadableDecimals);
    // The row-vector form of the quarter turn again. The zeros must come out without a minus,
    // though the cosine of the double nearest pi / 2 is not exactly 0.
    EXPECT_TRUE(Contains(rounded,
                         "\n\nR_z(90^\\circ) = \\begin{bmatrix}\n0.000000 & 1.000000 & 0.000000 & 0.000000 \\\\\n"
                         "-1.000000 & 0.000000 & 0.000000 & 0.000000 \\\\\n"))
        << rounded;
    EXPECT_TRUE(Contains(rounded, "\n\nM(90^\\circ) = \\begin{bmatrix}\n")) << rounded;
    std::string corners = "\\text{corners after } M(90^\\circ): \\begin{array}{lrrr}\n";
    const char* names[8] = {"A", "B", "C", "D", "A'", "B'", "C'", "D'"};
    for (size_t i = 0; i < 8; ++i) {
        const TPoint3D& p = (*report.turnedCorners)[i];
        corners += std::string(names[i]) + " & " + Printed("%.6f", p.x) + " & " + Printed("%.6f", p.y) + " & " +
                   Printed("%.6f", p.z) + (i < 7 ? " \\\\\n" : "\n");
    }
    // The table of corners has to close the output, with nothing after its \end{array}.
    EXPECT_TRUE(rounded.ends_with(corners + "\\end{array}\n")) << rounded;
    const std::string full = MatricesLatex(report, kFullPrecision);
    // Here the LaTeX differs from the text: in full precision its corners have 17 significant
    // digits, not six decimals.
    EXPECT_TRUE(Contains(full, "A & " + Printed("%.17g", (*report.turnedCorners)[0].x) + " & ")) << full;
}
