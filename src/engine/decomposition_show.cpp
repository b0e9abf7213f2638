/*
 * Presents the turn about the axis PQ as a chain of seven factors that a viewer can step or play
 * through. MakeDecompositionShow reads the fields and decomposes the turn once; DecompositionPlay
 * then keeps the position in time and hands it out as a moment, a count of finished factors and
 * the fraction done of the next. DrawStage makes a scene, a legend and a matrix text from show and
 * moment, while DecompositionFilm runs the same play into a list of timed moments. A show whose
 * fields fail to read carries the explanation in unreadable, which must be tested before box and
 * by are used.
 */
#include "rotaxis/engine/decomposition_show.h"

#include <algorithm>
#include <numbers>
#include <vector>

#include "rotaxis/engine/fault_explanation.h"
#include "rotaxis/engine/number_format.h"
#include "rotaxis/floating_point.h"

namespace rotaxis {

namespace {

constexpr double kDegreesPerRadian = 180 / std::numbers::pi;

// Indexed by factor in the order of the product; points are rows, so entry 0 acts first. The order
// must match the cases of Achieves.
const char* const kTitles[kFactorCount] = {"T(\u2212P)",       "Rz(\u03c6)",       "Ry(\u03b8)", "Rz(angle)",
                                           "Ry(\u2212\u03b8)", "Rz(\u2212\u03c6)", "T(P)"};

std::string Degrees(double radians) { return Decimals(radians * kDegreesPerRadian, 2) + "\u00b0"; }

// The hand-check angle as the legends name it.
std::string CheckAngleText(double degrees) { return ShortDecimal(degrees, 4) + "\u00b0"; }

// What the factor achieves, once done.
std::string Achieves(const DecompositionShow& show, int factor) {
    const AlignmentAngles& a = show.by.reached;
    const std::string angle = CheckAngleText(show.degrees);
    switch (factor) {
        case 0:
            return "T(\u2212P): P is now at the origin";
        case 1:
            return "Rz(\u03c6), \u03c6 = " + Degrees(a.phi) + ": the axis now lies in the x\u2013z plane";
        case 2:
            return "Ry(\u03b8), \u03b8 = " + Degrees(a.theta) + ": the axis now lies on z";
        case 3:
            return "Rz(angle), angle = " + angle + ": the box has turned about z, the axis stays";
        case 4:
            return "Ry(\u2212\u03b8): the axis is tipped back into the x\u2013z plane";
        case 5:
            return "Rz(\u2212\u03c6): the axis has swung back to its direction";
        default:
            return "T(P): the axis is back where it was, the box turned by " + angle;
    }
}

// Why the factor after the last that can be formed fails.
std::string Fails(const DecompositionShow& show) {
    // formed counts the factors that could be built, so it is also the index of the first that
    // failed: 0 has its recorded fault explained, 2 is Ry(θ), and what remains is taken as Rz(φ).
    const Decomposition& d = show.by;
    if (d.formed == 0) return ExplanationOf(*d.fault);
    if (d.formed == 2) {
        if (d.dz == 0) return "Ry(\u03b8): dz = 0, so arctan(r/dz) cannot be formed";
        return "Ry(\u03b8): r/dz leaves the range of a double, so arctan(r/dz) cannot be formed";
    }
    // P = Q must be tested first: dx is 0 there too, and the next line would blame the quotient
    // instead of the missing axis.
    if (d.dx == 0 && d.dy == 0 && d.dz == 0) return "Rz(\u03c6): P = Q, so there is no axis to turn about";
    if (d.dx == 0) return "Rz(\u03c6): dx = 0, so arctan(dy/dx) cannot be formed";
    return "Rz(\u03c6): dy/dx leaves the range of a double, so arctan(dy/dx) cannot be formed";
}

}  // namespace

DecompositionShow MakeDecompositionShow(const FieldTexts& texts, double degrees, AxisMethod method) {
    DecompositionShow show;
    show.degrees = degrees;
    StartScene scene;
    try {
        ReadBox(texts, scene);
    } catch (const FloatingPointFault& fault) {
        // box and by keep their initial state here; the text in unreadable is what tells later
        // calls not to use them.
        show.unreadable = ExplanationOf(fault);
        return show;
    }
    show.box = scene.Box;
    show.by = Decompose(scene.P, scene.Q, CheckTurnOf(degrees, method).angle, method);
    return show;
}

// Alternates between a hold at a finished stage and the motion of the next factor, with ticks_
// counting within the current phase. The tick that completes a motion raises whole_ and opens a
// hold, so the fraction drops back to 0 as the count goes up and does not reach 1.
void DecompositionPlay::Tick() {
    if (paused_ || AtEnd()) return;
    ++ticks_;
    if (moving_ && ticks_ >= kMotionTicks) {
        moving_ = false;
        ++whole_;
        ticks_ = 0;
    } else if (!moving_ && ticks_ >= kHoldTicks) {
        moving_ = true;
        ticks_ = 0;
    }
}

// At rest in a running play this cuts the hold short and starts the next motion. During a motion,
// or when paused, it goes straight to the finished factor, because Tick would not carry a motion
// on while paused.
void DecompositionPlay::StepForward() {
    if (AtEnd()) return;
    if (moving_ || paused_) {
        moving_ = false;
        ++whole_;
    } else {
        moving_ = true;
    }
    ticks_ = 0;
}

// From the middle of a motion this returns to the stage where the motion began, so whole_ stays;
// from rest it goes back one stage, and at 0 it remains there.
void DecompositionPlay::StepBack() {
    if (!moving_) whole_ = std::max(0, whole_ - 1);
    moving_ = false;
    ticks_ = 0;
}

DecompositionMoment DecompositionPlay::Moment() const {
    return {whole_, moving_ ? static_cast<double>(ticks_) / kMotionTicks : 0.0};
}

std::vector<TimedMoment> DecompositionFilm(int formed) {
    constexpr int kTickHundredths = DecompositionPlay::kTickMilliseconds / 10;
    constexpr int kTicksPerPicture = 5;
    constexpr int kLastHoldHundredths = 300;
    DecompositionPlay play(formed);
    std::vector<TimedMoment> film;
    int ticksShown = 0;
    for (;;) {
        const DecompositionMoment now = play.Moment();
        // A tick of a hold leaves the moment as it was, so a hold lengthens one picture instead of
        // adding more.
        const bool changed = film.empty() || film.back().moment.whole != now.whole ||
                             film.back().moment.fraction != now.fraction;
        // A stage is shown the moment it is reached; a motion every few ticks.
        if (changed && (film.empty() || now.fraction == 0 || ticksShown >= kTicksPerPicture)) {
            film.push_back({now, 0});
            ticksShown = 0;
        }
        if (play.AtEnd()) break;
        play.Tick();
        // The tick just played is charged to the picture on show, so the durations add up to the
        // ticks played, plus three seconds for the last picture.
        film.back().hundredths += kTickHundredths;
        ++ticksShown;
    }
    film.back().hundredths += kLastHoldHundredths;
    return film;
}

TurnShown StageScene(const DecompositionShow& show, const DecompositionMoment& moment) {
    const DecompositionStage stage = StageOf(show.by, show.box, moment.whole, moment.fraction);
    return {stage.box, stage.P, stage.Q, std::nullopt, 0, false, {}};
}

CheckTurn CheckTurnOf(double degrees, AxisMethod method) { return {TurnRadians(degrees), method}; }

std::string CheckTurnLegend(double degrees, bool turned) {
    const std::string angle = CheckAngleText(degrees);
    return turned ? "turned by " + angle : "no turn by " + angle + ": M cannot be composed for this axis";
}

// An index out of range takes the nearest title: -1 gives that of T(−P), 7 that of T(P).
std::string FactorTitle(int index) { return kTitles[std::clamp(index, 0, kFactorCount - 1)]; }

std::string StageLegend(const DecompositionShow& show, const DecompositionMoment& moment) {
    if (!show.unreadable.empty()) return show.unreadable;
    const int factor = moment.FactorOnShow();
    // Must be settled before the test for factor < 0: if not even the first factor is formed, the
    // start is also the end, and the reason for the failure has to win over the introduction.
    const bool stopped = moment.fraction == 0 && moment.whole == show.by.formed && show.by.formed < kFactorCount;
    if (stopped) return Fails(show);
    if (factor < 0) {
        return "M = T(\u2212P) \u00b7 Rz(\u03c6) \u00b7 Ry(\u03b8) \u00b7 Rz(angle) \u00b7 Ry(\u2212\u03b8) \u00b7 "
               "Rz(\u2212\u03c6) \u00b7 T(P), factor by factor";
    }
    return Achieves(show, factor);
}

std::string StageMatrixText(const DecompositionShow& show, const DecompositionMoment& moment) {
    const int factor = moment.FactorOnShow();
    if (factor < 0 || factor >= show.by.formed) return {};
    const TMatrix4 m = AxisRotationFactor(factor, 1, show.by.P, show.by.reached, show.by.angle);
    std::vector<std::string> entries;
    // The widest entry sets one width for all columns: with -0.5000 present it is 7, and 1.0000
    // gets one extra space.
    size_t width = 0;
    for (const auto& row : m) {
        for (const double x : row) {
            entries.push_back(Decimals(x, 4));
            // A sine of a whole turn's rounding is no negative number to a learner.
            if (entries.back() == "-0.0000") entries.back() = "0.0000";
            width = std::max(width, entries.back().size());
        }
    }
    std::string text =
        "factor " + std::to_string(factor + 1) + " of 7, " + FactorTitle(factor) + ", points as rows: p\u2032 = p M\n";
    for (size_t i = 0; i < 4; ++i) {
        text += "[";
        for (size_t j = 0; j < 4; ++j) {
            const std::string& entry = entries[4 * i + j];
            text += " " + std::string(width - entry.size(), ' ') + entry;
        }
        text += " ]\n";
    }
    return text;
}

StageDrawing DrawStage(const DecompositionShow& show, DecompositionMoment moment) {
    // An unreadable show counts as having no factors, and a moment at or past the last formed
    // factor becomes rest there, which is the moment at which StageLegend tells why the show
    // stops.
    const int formed = show.unreadable.empty() ? show.by.formed : 0;
    if (moment.whole >= formed) moment = {formed, 0};
    StageDrawing drawing{std::nullopt, StageLegend(show, moment), StageMatrixText(show, moment), {}};
    if (!show.unreadable.empty()) return drawing;
    try {
        drawing.scene = StageScene(show, moment);
    } catch (const FloatingPointFault& fault) {
        drawing.legend = std::string(fault.what()) + " while moving the box";
    }
    try {
        // The frame is gathered from the whole show and not from the moment, so it is the same at
        // every moment. Half-way positions are included because a turning corner can swing out
        // beyond both of its rest positions.
        for (int whole = 0; whole <= formed; ++whole) {
            for (const double fraction : {0.0, 0.5}) {
                const DecompositionStage stage = StageOf(show.by, show.box, whole, fraction);
                drawing.framed.insert(drawing.framed.end(), stage.box.begin(), stage.box.end());
                drawing.framed.push_back(stage.P);
                drawing.framed.push_back(stage.Q);
            }
        }
    } catch (const FloatingPointFault&) {
        // Stages beyond the doubles: the frame holds those before them.
    }
    return drawing;
}

}  // namespace rotaxis
