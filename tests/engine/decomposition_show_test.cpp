// The decomposition played on the scene: its clock, its legends and the
// matrix of the factor on show, the angles printed here by the C library.
#include "rotaxis/engine/decomposition_show.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "initial_scene.h"

using namespace rotaxis;

namespace {

std::string Printed(const char* format, double x) {
    char text[64];
    std::snprintf(text, sizeof text, format, x);
    return text;
}

FieldTexts WithAxis(const char* p1, const char* p2, const char* p3, const char* q1, const char* q2, const char* q3) {
    FieldTexts texts = InitialFieldTexts();
    const std::pair<Field, const char*> axis[] = {{Field::P1, p1}, {Field::P2, p2}, {Field::P3, p3},
                                                  {Field::Q1, q1}, {Field::Q2, q2}, {Field::Q3, q3}};
    for (const auto& [field, text] : axis) texts[static_cast<size_t>(field)] = text;
    return texts;
}

// The play held at the stage after `whole` factors.
DecompositionMoment Held(int whole) { return {whole, 0}; }

}  // namespace

// Each factor of the initial axis says what it achieves, with the angles
// that atan2 finds for (9, 19, 35).
TEST(DecompositionShow, TheLegendNamesEachFactorAndWhatItAchieves) {
    const DecompositionShow show = MakeDecompositionShow(InitialFieldTexts(), 90, AxisMethod::Classic);
    ASSERT_EQ(show.by.formed, 7);
    const double phi = -std::atan2(19.0, 9.0) * 180 / std::numbers::pi;
    const double theta = std::atan2(std::sqrt(9.0 * 9 + 19 * 19), 35.0) * 180 / std::numbers::pi;
    const std::string expected[8] = {
        "M = T(\u2212P) \u00b7 Rz(\u03c6) \u00b7 Ry(\u03b8) \u00b7 Rz(angle) \u00b7 Ry(\u2212\u03b8) \u00b7 "
        "Rz(\u2212\u03c6) \u00b7 T(P), factor by factor",
        "T(\u2212P): P is now at the origin",
        "Rz(\u03c6), \u03c6 = " + Printed("%.2f", phi) + "\u00b0: the axis now lies in the x\u2013z plane",
        "Ry(\u03b8), \u03b8 = " + Printed("%.2f", theta) + "\u00b0: the axis now lies on z",
        "Rz(angle), angle = 90\u00b0: the box has turned about z, the axis stays",
        "Ry(\u2212\u03b8): the axis is tipped back into the x\u2013z plane",
        "Rz(\u2212\u03c6): the axis has swung back to its direction",
        "T(P): the axis is back where it was, the box turned by 90\u00b0"};
    for (int whole = 0; whole <= 7; ++whole) EXPECT_EQ(StageLegend(show, Held(whole)), expected[whole]) << whole;
    EXPECT_EQ(StageLegend(show, Held(3)), "Ry(\u03b8), \u03b8 = 30.99\u00b0: the axis now lies on z");
    // While a factor moves, the legend names it already.
    EXPECT_EQ(StageLegend(show, {2, 0.5}), expected[3]);
}

struct Failing {
    const char* what;
    FieldTexts texts;
    int formed;
    std::string legend;
};

class FailingAxes : public testing::TestWithParam<Failing> {};

// An axis the classic method cannot handle stops at the factor that fails
// and says why; with atan2 it goes through.
TEST_P(FailingAxes, StopAtTheFactorThatFails) {
    const Failing& c = GetParam();
    const DecompositionShow show = MakeDecompositionShow(c.texts, 3.6, AxisMethod::Classic);
    ASSERT_EQ(show.by.formed, c.formed);
    DecompositionPlay play(show.by.formed);
    for (int tick = 0; tick < 10000 && !play.AtEnd(); ++tick) play.Tick();
    EXPECT_EQ(play.Moment().whole, c.formed);
    EXPECT_EQ(StageLegend(show, play.Moment()), c.legend);
    EXPECT_EQ(MakeDecompositionShow(c.texts, 3.6, AxisMethod::Atan2).by.formed, 7);
}

INSTANTIATE_TEST_SUITE_P(Axes, FailingAxes,
                         testing::Values(Failing{"vertical", WithAxis("2", "3", "0", "2", "3", "5"), 1,
                                                 "Rz(\u03c6): dx = 0, so arctan(dy/dx) cannot be formed"},
                                         Failing{"parallel to y-z", WithAxis("2", "0", "0", "2", "3", "5"), 1,
                                                 "Rz(\u03c6): dx = 0, so arctan(dy/dx) cannot be formed"},
                                         Failing{"horizontal", WithAxis("0", "0", "1", "4", "3", "1"), 2,
                                                 "Ry(\u03b8): dz = 0, so arctan(r/dz) cannot be formed"}),
                         [](const testing::TestParamInfo<Failing>& info) { return std::to_string(info.index); });

// Each stage holds, then the next factor moves over kMotionTicks; the last
// stage stays.
TEST(DecompositionPlay, HoldsThenMovesEachFactor) {
    constexpr int kHold = DecompositionPlay::kHoldTicks, kMotion = DecompositionPlay::kMotionTicks;
    DecompositionPlay play(7);
    struct {
        int ticks;  // since the start
        int whole;
        double fraction;
    } const table[] = {{0, 0, 0},
                       {kHold - 1, 0, 0},
                       {kHold, 0, 0},
                       {kHold + 30, 0, 30.0 / kMotion},
                       {kHold + kMotion, 1, 0},
                       {3 * (kHold + kMotion) + kHold + 1, 3, 1.0 / kMotion},
                       {7 * (kHold + kMotion), 7, 0},
                       {7 * (kHold + kMotion) + 500, 7, 0}};
    int ticks = 0;
    for (const auto& row : table) {
        for (; ticks < row.ticks; ++ticks) play.Tick();
        EXPECT_EQ(play.Moment().whole, row.whole) << row.ticks;
        EXPECT_EQ(play.Moment().fraction, row.fraction) << row.ticks;
    }
    EXPECT_TRUE(play.AtEnd());
}

// Paused, the ticks change nothing; the arrows step all the same.
TEST(DecompositionPlay, PausesAndSteps) {
    DecompositionPlay play(7);
    for (int tick = 0; tick < DecompositionPlay::kHoldTicks + 10; ++tick) play.Tick();
    ASSERT_GT(play.Moment().fraction, 0);
    play.StepForward();  // the moving factor ends at once
    EXPECT_EQ(play.Moment().whole, 1);
    EXPECT_EQ(play.Moment().fraction, 0);
    play.StepForward();  // the next one starts to move
    play.Tick();
    EXPECT_EQ(play.Moment().whole, 1);
    EXPECT_EQ(play.Moment().fraction, 1.0 / DecompositionPlay::kMotionTicks);
    play.StepBack();  // to where it began
    EXPECT_EQ(play.Moment().whole, 1);
    EXPECT_EQ(play.Moment().fraction, 0);
    play.TogglePause();
    for (int tick = 0; tick < 1000; ++tick) play.Tick();
    EXPECT_EQ(play.Moment().whole, 1);
    EXPECT_EQ(play.Moment().fraction, 0);
    play.StepForward();  // paused: done at once
    play.StepForward();
    EXPECT_EQ(play.Moment().whole, 3);
    EXPECT_EQ(play.Moment().fraction, 0);
    play.StepBack();
    EXPECT_EQ(play.Moment().whole, 2);
    for (int step = 0; step < 10; ++step) play.StepBack();
    EXPECT_EQ(play.Moment().whole, 0);
    for (int step = 0; step < 10; ++step) play.StepForward();
    EXPECT_TRUE(play.AtEnd());
    EXPECT_EQ(play.Moment().whole, 7);
}

// The panel shows the factor's own matrix, rows for row vectors.
TEST(DecompositionShow, TheMatrixIsTheFactorsOwn) {
    const DecompositionShow show = MakeDecompositionShow(InitialFieldTexts(), 3.6, AxisMethod::Classic);
    EXPECT_EQ(StageMatrixText(show, Held(0)), "");
    const TMatrix4 Ry = (*show.by.factors)[2];
    const std::string c = Printed("%.4f", Ry[0][0]), s = Printed("%.4f", Ry[0][2]);
    EXPECT_EQ(StageMatrixText(show, Held(3)),
              "factor 3 of 7, Ry(\u03b8), points as rows: p\u2032 = p M\n"
              "[  " +
                  c + "  0.0000  " + s +
                  "  0.0000 ]\n"
                  "[  0.0000  1.0000  0.0000  0.0000 ]\n"
                  "[ -" +
                  s + "  0.0000  " + c +
                  "  0.0000 ]\n"
                  "[  0.0000  0.0000  0.0000  1.0000 ]\n");
    const std::string translation = StageMatrixText(show, Held(1));
    EXPECT_NE(translation.find("[ -1.0000 -1.0000 15.0000  1.0000 ]"), std::string::npos) << translation;
}

// The scene of a stage is the core's stage of the box and the axis as read.
TEST(DecompositionShow, TheSceneIsTheCoresStage) {
    const DecompositionShow show = MakeDecompositionShow(InitialFieldTexts(), 3.6, AxisMethod::Classic);
    const TurnShown scene = StageScene(show, {2, 0.5});
    const DecompositionStage stage = StageOf(show.by, initial_scene::kBox, 2, 0.5);
    EXPECT_EQ(scene.startBox, stage.box);
    EXPECT_EQ(scene.P, stage.P);
    EXPECT_EQ(scene.Q, stage.Q);
    EXPECT_FALSE(scene.M);
    // The frame holds the box, P and Q at every stage and halfway through
    // every factor.
    const StageDrawing drawing = DrawStage(show, {2, 0.5});
    ASSERT_EQ(drawing.framed.size(), 10u * 2 * 8);
    for (int whole = 0; whole <= 7; ++whole) {
        const DecompositionStage held = StageOf(show.by, initial_scene::kBox, whole, 0);
        const auto at = drawing.framed.begin() + 20 * whole;
        EXPECT_TRUE(std::equal(held.box.begin(), held.box.end(), at)) << whole;
        EXPECT_EQ(at[8], held.P) << whole;
        EXPECT_EQ(at[9], held.Q) << whole;
    }
}

// The film plays what the clock plays: its times add up to the whole play
// and three seconds more, it shows every stage the play reaches, held, and
// the moving factors at least ten pictures a second, in the clock's order.
TEST(DecompositionShow, TheFilmFollowsTheClock) {
    for (const int formed : {0, 1, 7}) {
        const std::vector<TimedMoment> film = DecompositionFilm(formed);
        const int holdHundredths = DecompositionPlay::kHoldTicks * DecompositionPlay::kTickMilliseconds / 10;
        const int motionHundredths = DecompositionPlay::kMotionTicks * DecompositionPlay::kTickMilliseconds / 10;
        int total = 0;
        for (const TimedMoment& shown : film) total += shown.hundredths;
        EXPECT_EQ(total, formed * (holdHundredths + motionHundredths) + 300) << formed;

        std::vector<int> stages;
        for (const TimedMoment& shown : film) {
            if (shown.moment.fraction == 0) {
                stages.push_back(shown.moment.whole);
                EXPECT_GE(shown.hundredths, holdHundredths) << formed;
            } else {
                EXPECT_GT(shown.hundredths, 0) << formed;
                EXPECT_LE(shown.hundredths, 10) << formed;
            }
        }
        std::vector<int> expected(static_cast<size_t>(formed) + 1);
        for (int i = 0; i <= formed; ++i) expected[static_cast<size_t>(i)] = i;
        EXPECT_EQ(stages, expected) << formed;
        EXPECT_TRUE(std::is_sorted(film.begin(), film.end(), [](const TimedMoment& a, const TimedMoment& b) {
            return a.moment.whole + a.moment.fraction < b.moment.whole + b.moment.fraction;
        })) << formed;
    }
}

// The box beside the starting one turns by the very angle of the hand
// check, whose corners the Matrices report lists; the legend names it.
TEST(CheckTurn, IsTheHandChecksTurn) {
    for (const double degrees : {3.6, 90.0, -12.5, 1e-7}) {
        const CheckTurn check = CheckTurnOf(degrees, AxisMethod::Atan2);
        EXPECT_EQ(check.method, AxisMethod::Atan2);
        EXPECT_EQ(check.angle, MakeDecompositionShow(InitialFieldTexts(), degrees, AxisMethod::Classic).by.angle);
        EXPECT_NEAR(check.angle, degrees * std::numbers::pi / 180, 1e-15 * std::fabs(degrees));
    }
    EXPECT_EQ(CheckTurnLegend(90, true), "turned by 90\u00b0");
    EXPECT_EQ(CheckTurnLegend(3.6, true), "turned by 3.6\u00b0");
    EXPECT_EQ(CheckTurnLegend(-12.5, false), "no turn by -12.5\u00b0: M cannot be composed for this axis");
}
