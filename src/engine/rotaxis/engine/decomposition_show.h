#pragma once

#include <optional>
#include <string>
#include <vector>

#include "rotaxis/decomposition.h"
#include "rotaxis/engine/fields.h"
#include "rotaxis/scene_outline.h"
#include "rotaxis/start_scene.h"

namespace rotaxis {

// The decomposition of the turn played on the scene, factor by factor: what
// is read for it, the clock that plays it, the scene at any moment and the
// texts that go with it.

inline constexpr int kFactorCount = 7;
// The angle of factor 4 until the Matrices window's hand check says another.
inline constexpr double kDefaultHandAngleDegrees = 3.6;

// The axis, the box and the turn by the hand-check angle, from the fields.
struct DecompositionShow {
    rotaxis::Decomposition by;  // the axis turned by `degrees`
    double degrees = kDefaultHandAngleDegrees;
    rotaxis::TBox box{};
    // Why the fields could not be read (a number beyond the double range);
    // empty when they were.
    std::string unreadable;
};

DecompositionShow MakeDecompositionShow(const FieldTexts& texts, double degrees, rotaxis::AxisMethod method);

// Where the play stands: the stage after `whole` factors, and the fraction
// of the next one moved so far (0 while a stage holds).
struct DecompositionMoment {
    int whole = 0;
    double fraction = 0;
    // The factor the legend and the matrix name: the one moving, or the
    // last one done; -1 before the first.
    int FactorOnShow() const { return fraction > 0 ? whole : whole - 1; }
};

// The clock of the play, one tick at a time: each stage holds, then the next
// factor moves over kMotionTicks, until the last factor that can be formed.
// Paused, the ticks change nothing; the steps work all the same.
class DecompositionPlay {
public:
    // Ticks of 20 ms: a factor moves for 1.5 s, a stage holds for 1.5 s.
    static constexpr int kTickMilliseconds = 20;
    static constexpr int kMotionTicks = 75;
    static constexpr int kHoldTicks = 75;

    // `formed`: how many factors can be formed (Decomposition::formed).
    explicit DecompositionPlay(int formed) : formed_(formed) {}

    void Tick();
    void TogglePause() { paused_ = !paused_; }
    bool Paused() const { return paused_; }
    // Forward: a moving factor ends at once; from a stage the next factor
    // starts to move, or, paused, is done at once. Back: to the stage where
    // the moving factor began, or else to the stage before.
    void StepForward();
    void StepBack();
    // At the last stage that can be reached: nothing more will move.
    bool AtEnd() const { return !moving_ && whole_ == formed_; }
    DecompositionMoment Moment() const;

private:
    int formed_;
    int whole_ = 0;
    bool moving_ = false;
    int ticks_ = 0;  // into the motion, or into the hold
    bool paused_ = false;
};

// The play as an animation shows it: each moment with how long it stays, in
// hundredths of a second. A moving factor shows every fifth tick (ten
// pictures a second), each stage once for the length of its hold, and the
// last stage reached stays three seconds more before the animation begins
// again.
struct TimedMoment {
    DecompositionMoment moment;
    int hundredths = 0;
};
std::vector<TimedMoment> DecompositionFilm(int formed);

// The scene at that moment, as a turn without M: the moved box, P and Q.
// Raises an overflow for coordinates beyond the doubles.
rotaxis::TurnShown StageScene(const DecompositionShow& show, const DecompositionMoment& moment);

// The legend: the factor on show and what it achieves ("Ry(θ), θ = 30.99°:
// the axis now lies on z"), the product before the first, or why the factor
// after the last that can be formed fails. UTF-8.
std::string StageLegend(const DecompositionShow& show, const DecompositionMoment& moment);

// The matrix of the factor on show, one line a row, with its name and the
// convention of the rows, numbers aligned at the point; empty before the
// first factor. UTF-8.
std::string StageMatrixText(const DecompositionShow& show, const DecompositionMoment& moment);

// Everything a drawing of a moment shows: the scene, none when the fields
// cannot be read or the box leaves the doubles, the legend (then saying
// why) and the matrix. A moment past the factor that fails is the stage
// before it.
struct StageDrawing {
    std::optional<rotaxis::TurnShown> scene;
    std::string legend, matrix;
    // What the picture must hold all through the play, so that it stays
    // still: the corners, P and Q at every stage and halfway through every
    // factor, so that the axis is seen whole where it lies on z.
    std::vector<rotaxis::TPoint3D> framed;
};
StageDrawing DrawStage(const DecompositionShow& show, DecompositionMoment moment);

// The turn by the hand-check angle, in degrees, as a drawing of the scene
// shows it beside the starting box: the very turn of the hand check.
rotaxis::CheckTurn CheckTurnOf(double degrees, rotaxis::AxisMethod method);
// Its line in the legend, "turned by 90°", or why there is no turned box.
// UTF-8.
std::string CheckTurnLegend(double degrees, bool turned);

// The factor's name as the legend writes it: "Rz(φ)". UTF-8.
std::string FactorTitle(int index);

}  // namespace rotaxis
