/*
 * Plays the turn of a box about PQ as a stack of runs, where a Start during another run's wait
 * goes on top and only the innermost run moves. PrepareView comes first, then StartRun draws the
 * static scene and composes M. Each frame is computed by BeginWaiting and drawn by a later
 * Advance, which prepares the next frame or ends the run. All runs share one view and one scene,
 * so each keeps its own start box, axis and window for Replay.
 */
#include "rotaxis/turn_player.h"

#include "rotaxis/axis_rotation.h"
#include "rotaxis/floating_point.h"
#include "rotaxis/transforms.h"

namespace rotaxis {
namespace {

void DrawBoxInBlue(SceneView& view, const TBox& box) {
    view.DrawBox(box, kBoxColour.red, kBoxColour.green, kBoxColour.blue);
}

// The axes, the starting box and PQ in copy mode; then, in not-xor mode, the
// starting box once more, which makes it vanish until the first erase.
void DrawStaticScene(SceneView& view, const StartScene& scene) {
    WithFaultSite([&] { DrawAxes(view); }, [] { return FaultSite{FaultOperation::DrawingAxes}; });
    WithFaultSite([&] { DrawBoxInBlue(view, scene.Box); }, [] { return FaultSite{FaultOperation::DrawingBox}; });
    WithFaultSite(
        [&] { view.DrawSegment(scene.P, scene.Q, kAxisPQColour.red, kAxisPQColour.green, kAxisPQColour.blue); },
        [] { return FaultSite{FaultOperation::DrawingAxisPQ}; });
    view.Image.Canvas.Pen.Mode = PenMode::NotXor;
    DrawBoxInBlue(view, scene.Box);
}

// Frame `frame` erases step frame - 1, unless it stays as a trace, and draws
// step `frame`.
void DrawFrame(SceneView& view, StartScene& scene, int frame) {
    WithFaultSite(
        [&] {
            // In not-xor mode a second drawing takes the box away again. The static scene has
            // already done that to the starting box, so an erase in frame 1 brings it back.
            if (frame % kTracePeriod != 0) DrawBoxInBlue(view, scene.Box);
            DrawBoxInBlue(view, scene.NewBox);
        },
        [frame] { return FaultSite{.operation = FaultOperation::DrawingStep, .count = frame}; });
    scene.Box = scene.NewBox;
}

// Step `step`: the box of step - 1 turned once more by M.
TBox TurnedBox(const TBox& box, const TMatrix4& M, int step) {
    return WithFaultSite([&] { return TransformBox(box, M); },
                         [step] { return FaultSite{.operation = FaultOperation::TurningBox, .count = step}; });
}

void ClearPicture(SceneView& view) {
    // A run leaves the pen in not-xor mode, so it is set back before the picture is filled.
    view.Image.Canvas.Pen.Mode = PenMode::Copy;
    view.FillPicture(kBackground.red, kBackground.green, kBackground.blue);
}

}  // namespace

TurnPlayer::TurnPlayer(SceneView& view, StartScene& scene, Listener* listener)
    : view_(view), scene_(scene), listener_(listener) {}

void TurnPlayer::PrepareView() {
    scene_.Shown.reset();
    ClearPicture(view_);
    SetUpView(view_, scene_);
}

void TurnPlayer::StartRun() {
    Run run;
    run.startBox = scene_.Box;
    run.P = scene_.P;
    run.Q = scene_.Q;
    run.window = view_.Window;
    // Recorded without a matrix before anything can fail, so a fault in the drawing or in
    // composing M still leaves the box and axis on record.
    scene_.Shown = TurnShown{run.startBox, run.P, run.Q, std::nullopt, 0, false, {}};
    try {
        DrawStaticScene(view_, scene_);
    } catch (const FloatingPointFault& fault) {
        // The axis may well turn: what failed is the drawing.
        scene_.Shown->staticSceneFault = fault.what();
        throw;
    }
    run.M = WithFaultSite([&] { return AxisRotation(scene_.P, scene_.Q, kRotationStep, scene_.Method); },
                          [] { return FaultSite{FaultOperation::ComposingM}; });
    run.frame = 1;
    // The run joins the stack only now: a fault further up leaves depth_ and the outer runs as
    // they were.
    runs_[static_cast<size_t>(depth_++)] = run;
    const int level = depth_;
    try {
        BeginWaiting(Innermost());
    } catch (...) {
        EndInFault(level);
    }
}

void TurnPlayer::BeginWaiting(Run& run) {
    // Only computes the next position; DrawFrame draws it when the wait is over. Frame - 1 steps
    // are on the picture until then.
    scene_.NewBox = TurnedBox(scene_.Box, run.M, run.frame);
    // A Start nested in the wait records its own turn; this one takes the
    // record back at each wait.
    scene_.Shown = TurnShown{run.startBox, run.P, run.Q, run.M, run.frame - 1, false, {}};
    if (listener_) listener_->FrameWaiting(run.frame);
}

void TurnPlayer::Tick() {
    if (Running() && !Innermost().paused) Advance();
}

void TurnPlayer::Advance() {
    Run& run = Innermost();
    const int level = depth_;
    try {
        DrawFrame(view_, scene_, run.frame);
        // The last frame has no wait after it: the box it drew is erased and the run ends.
        if (++run.frame <= kFrameCount) {
            BeginWaiting(run);
            return;
        }
        WithFaultSite([&] { DrawBoxInBlue(view_, scene_.Box); },
                      [] { return FaultSite{FaultOperation::ErasingLastPosition}; });
    } catch (...) {
        EndInFault(level);
    }
    scene_.Shown = TurnShown{run.startBox, run.P, run.Q, run.M, kFrameCount, true, {}};
    --depth_;
    if (listener_) listener_->RunEnded();
    // The outer run's frame was already waiting, so it is drawn at once and not at the next Tick.
    if (Running() && !Innermost().paused) Advance();
}

// Call only from a catch handler, since it rethrows the current exception and does not return.
// Cutting depth_ to level - 1 drops the failed run and any nested above it, while the outer runs
// stay.
void TurnPlayer::EndInFault(int level) {
    depth_ = level - 1;
    throw;
}

void TurnPlayer::TogglePause() {
    if (Running()) Innermost().paused = !Innermost().paused;
}

void TurnPlayer::ResumeAll() {
    for (int i = 0; i < depth_; ++i) runs_[static_cast<size_t>(i)].paused = false;
}

// Only the sign of steps counts, one frame a call. Forward draws the waiting frame; back replays
// to the one before, and does nothing at frame 1.
void TurnPlayer::StepBy(int steps) {
    if (!Paused()) return;
    if (steps > 0) {
        Advance();
    } else if (steps < 0 && Innermost().frame > 1) {
        SeekTo(Innermost().frame - 1);
    }
}

void TurnPlayer::SeekTo(int frame) {
    if (Running()) Replay(Innermost(), frame, false);
}

void TurnPlayer::ReplayInNewView() {
    if (Running()) Replay(Innermost(), Innermost().frame, true);
}

// Not-xor drawing can't be unwound past the traces, so a seek in either direction redraws the run
// from its start. For frame 5 it draws steps 1 to 4 and leaves step 5 waiting.
void TurnPlayer::Replay(Run& run, int frame, bool newView) {
    const int level = depth_;
    try {
        ClearPicture(view_);
        if (newView) {
            SetUpView(view_, scene_);
            run.window = view_.Window;
        } else {
            // Another run may have changed the shared window, so this run's own is put back before
            // the axes are drawn.
            view_.Window = run.window;
        }
        scene_.Box = run.startBox;
        scene_.P = run.P;
        scene_.Q = run.Q;
        scene_.Shown = TurnShown{run.startBox, run.P, run.Q, run.M, frame - 1, false, {}};
        DrawStaticScene(view_, scene_);
        for (int earlier = 1; earlier < frame; ++earlier) {
            scene_.NewBox = TurnedBox(scene_.Box, run.M, earlier);
            DrawFrame(view_, scene_, earlier);
        }
        run.frame = frame;
        BeginWaiting(run);
    } catch (...) {
        EndInFault(level);
    }
}

}  // namespace rotaxis
