// The Matrices report as text, LaTeX and JSON, its numbers checked against
// the core's decomposition printed by the C library.
#include "rotaxis/engine/matrices_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "initial_scene.h"
#include "rotaxis/core.h"

using namespace rotaxis;

namespace {

std::string Printed(const char* format, double x) {
    char text[64];
    std::snprintf(text, sizeof text, format, x);
    return text;
}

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

TMatrix4 MatrixOf(const nlohmann::json& rows) {
    TMatrix4 m{};
    for (size_t i = 0; i < 4; ++i)
        for (size_t j = 0; j < 4; ++j) m[i][j] = rows.at(i).at(j).get<double>();
    return m;
}

FieldTexts With(std::initializer_list<std::pair<Field, const char*>> changes) {
    FieldTexts texts = InitialFieldTexts();
    for (const auto& [field, text] : changes) texts[static_cast<size_t>(field)] = text;
    return texts;
}

const Decomposition kInitialStep = Decompose(initial_scene::kP, initial_scene::kQ, kRotationStep);

}  // namespace

TEST(MatricesText, NamesTheAxisAndTheAngles) {
    const std::string text = MatricesText(MakeMatricesReport(InitialFieldTexts(), 3.6, AxisMethod::Classic));
    const std::vector<std::string> lines = Lines(text);
    ASSERT_GT(lines.size(), 10u);
    EXPECT_EQ(lines[0], "Axis");
    EXPECT_EQ(lines[1], "  P = (1, 1, -15)   Q = (10, 20, 20)");
    EXPECT_EQ(lines[2], "  d = Q - P = (9, 19, 35)   r = sqrt(dx^2 + dy^2) = " + Printed("%.17g", kInitialStep.r));
    EXPECT_TRUE(Contains(text, "  phi   = " + Printed("%.17g", kInitialStep.aligned->phi) + " rad = "));
    EXPECT_TRUE(Contains(text, "  theta = " + Printed("%.17g", kInitialStep.aligned->theta) + " rad = "));
    EXPECT_TRUE(Contains(text, "  step  = 0.062831853071795868 rad = 3.6000000000000001 degrees\n"));
}

// Nine decimals, the points of a matrix in one column.
TEST(MatricesText, EveryMatrixIsAlignedAtThePoint) {
    const std::string text = MatricesText(MakeMatricesReport(InitialFieldTexts(), 3.6, AxisMethod::Classic));
    const std::vector<std::string> lines = Lines(text);
    const auto m = std::find(lines.begin(), lines.end(), "M = T(-P) Rz(phi) Ry(theta) Rz(angle) Ry(-theta) Rz(-phi) T(P) =");
    ASSERT_NE(m, lines.end());
    std::vector<size_t> points;
    for (size_t row = 0; row < 4; ++row) {
        const std::string& line = *(m + 1 + static_cast<long>(row));
        for (size_t column = 0; column < 4; ++column)
            EXPECT_TRUE(Contains(line, Printed("%.9f", (*kInitialStep.M)[row][column]))) << line;
        points.push_back(line.find('.'));
    }
    for (const size_t point : points) EXPECT_EQ(point, points.front());
}

TEST(MatricesText, TheHandCheckTurnsTheCorners) {
    const MatricesReport report = MakeMatricesReport(InitialFieldTexts(), 90, AxisMethod::Classic);
    const std::string text = MatricesText(report);
    EXPECT_TRUE(Contains(text, "\nA turn by 90 degrees, to check a hand calculation\nM(90 degrees) =\n"));
    ASSERT_TRUE(report.turnedCorners);
    const TPoint3D& c = (*report.turnedCorners)[6];
    EXPECT_TRUE(Contains(text, "    C' = (")) << text;
    for (const double coordinate : {c.x, c.y, c.z}) EXPECT_TRUE(Contains(text, Printed("%.6f", coordinate)));
}

TEST(MatricesText, AnAxisTheClassicMethodCannotTurnShowsWhyAndTheAtan2Angles) {
    const MatricesReport report =
        MakeMatricesReport(With({{Field::Q1, "1"}, {Field::Q2, "1"}}), 3.6, AxisMethod::Classic);
    const std::string text = MatricesText(report);
    EXPECT_TRUE(Contains(text, "The composition cannot be built: ")) << text;
    EXPECT_TRUE(Contains(text, "Start would show: \"" + report.step.fault + ".\"\n"));
    EXPECT_TRUE(Contains(text, "With atan2 (the check box \"Find \u03c6 and \u03b8 with atan2\", or --robust-axis)"));
    for (const std::string& line : Lines(text.substr(0, text.find("Start would show")))) EXPECT_LE(line.size(), 78u);
    const std::string atan2 =
        MatricesText(MakeMatricesReport(With({{Field::Q1, "1"}, {Field::Q2, "1"}}), 3.6, AxisMethod::Atan2));
    EXPECT_TRUE(Contains(atan2, "  phi and theta by atan2"));
    EXPECT_FALSE(Contains(atan2, "cannot be built"));
}

TEST(MatricesText, AFieldBeyondTheDoublesIsNamed) {
    const MatricesReport report = MakeMatricesReport(With({{Field::P2, "1e999"}}), 3.6, AxisMethod::Classic);
    EXPECT_TRUE(Contains(report.unreadable, "EditP2"));
    const std::string text = MatricesText(report);
    EXPECT_EQ(text, WrappedParagraph(report.unreadable + " A Start would stop there with \"Floating point overflow.\"",
                                     kProseWidth, ""));
    const nlohmann::json json = nlohmann::json::parse(MatricesJson(report));
    EXPECT_TRUE(json["P"].is_null());
    EXPECT_EQ(json["fault"], "Floating point overflow.");
    EXPECT_EQ(json["explanation"], report.unreadable);
}

TEST(MatricesLatex, HasTheProductAndABmatrixOfSixteenEntriesForEachMatrix) {
    const std::string latex = MatricesLatex(MakeMatricesReport(InitialFieldTexts(), 3.6, AxisMethod::Classic));
    EXPECT_EQ(latex.rfind("M = T(-P)\\,R_z(\\varphi)\\,R_y(\\theta)\\,R_z(\\alpha)\\,R_y(-\\theta)\\,R_z(-\\varphi)\\,T(P)\n\n"
                          "T(-P) = \\begin{bmatrix}\n1 & 0 & 0 & 0 \\\\\n",
                          0),
              0u)
        << latex;
    size_t matrices = 0;
    for (size_t at = latex.find("\\begin{bmatrix}"); at != std::string::npos; at = latex.find("\\begin{bmatrix}", at + 1))
        ++matrices;
    EXPECT_EQ(matrices, 8u);
    const TMatrix4& M = *kInitialStep.M;
    std::string last = "M = \\begin{bmatrix}\n";
    for (size_t row = 0; row < 4; ++row) {
        for (size_t column = 0; column < 4; ++column)
            last += Printed("%.17g", M[row][column]) + (column < 3 ? " & " : row < 3 ? " \\\\\n" : "\n");
    }
    EXPECT_TRUE(latex.ends_with(last + "\\end{bmatrix}\n")) << latex;
}

TEST(MatricesLatex, AnAxisThatCannotBeTurnedIsAComment) {
    const MatricesReport report =
        MakeMatricesReport(With({{Field::Q1, "1"}, {Field::Q2, "1"}}), 3.6, AxisMethod::Classic);
    EXPECT_EQ(MatricesLatex(report), "% " + report.step.explanation + "\n");
}

// The numbers read back to the very doubles the core computed.
TEST(MatricesJson, ReadsBackToTheSameDoubles) {
    const MatricesReport report = MakeMatricesReport(InitialFieldTexts(), 90, AxisMethod::Classic);
    const nlohmann::json json = nlohmann::json::parse(MatricesJson(report));
    EXPECT_EQ(json["method"], "classic");
    EXPECT_EQ(json["P"], nlohmann::json({1.0, 1.0, -15.0}));
    EXPECT_EQ(json["phi"].get<double>(), kInitialStep.aligned->phi);
    EXPECT_EQ(json["theta"].get<double>(), kInitialStep.aligned->theta);
    EXPECT_EQ(json["step_angle"].get<double>(), kRotationStep);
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
    EXPECT_EQ(json["corners"][7][2].get<double>(), (*report.turnedCorners)[7].z);
    EXPECT_TRUE(json["fault"].is_null());
    EXPECT_TRUE(json["explanation"].is_null());
}

TEST(MatricesJson, AnAxisThatCannotBeTurnedHasNoMatrixButTheFault) {
    const MatricesReport report =
        MakeMatricesReport(With({{Field::Q1, "1"}, {Field::Q2, "1"}}), 3.6, AxisMethod::Classic);
    const nlohmann::json json = nlohmann::json::parse(MatricesJson(report));
    EXPECT_TRUE(json["M"].is_null() && json["phi"].is_null() && json["drift"].is_null());
    EXPECT_TRUE(json["rodrigues"].is_array());
    EXPECT_EQ(json["fault"], "Invalid floating point operation.");
    EXPECT_EQ(json["explanation"], report.step.explanation);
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
        EXPECT_TRUE(MatrixOf(stages[i]["matrix"]) == (*report.byHand.factors)[i]) << i;
        EXPECT_EQ(stages[i]["corners"].size(), 8u);
    }
    EXPECT_EQ(stages[0]["P"], nlohmann::json({0.0, 0.0, 0.0}));
    EXPECT_EQ(stages[0]["Q"], nlohmann::json({9.0, 19.0, 35.0}));
    EXPECT_EQ(stages[0]["corners"][6], nlohmann::json({0.0, 4.0, 23.0}));  // C' = (1, 5, 8) - P
    EXPECT_EQ(stages[6]["corners"], json["corners"]);
}

// An axis the classic method cannot turn lists the factors before the one
// that fails.
TEST(MatricesJson, StagesStopBeforeTheFactorThatFails) {
    const MatricesReport report =
        MakeMatricesReport(With({{Field::Q1, "1"}, {Field::Q2, "1"}}), 3.6, AxisMethod::Classic);
    const nlohmann::json json = nlohmann::json::parse(MatricesJson(report));
    ASSERT_EQ(json["stages"].size(), 1u);
    EXPECT_EQ(json["stages"][0]["name"], "T(-P)");
    EXPECT_EQ(json["stages"][0]["P"], nlohmann::json({0.0, 0.0, 0.0}));
}
