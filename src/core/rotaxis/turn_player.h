#pragma once

#include <array>

#include "rotaxis/animation.h"
#include "rotaxis/scene_view.h"
#include "rotaxis/start_scene.h"
#include "rotaxis/types.h"

namespace rotaxis {

// Plays the turn of a Start one frame at a time, as a clock ticks: Begin
// reads the scene and draws its static picture; each Tick draws the next
// frame. The clock and the window belong to whoever drives it, so the same
// player serves a paced window, a headless render and a recording.
//
// Frames and steps, as every name in the core and the engine uses them: a
// step is a position of the box, step s the box as read turned s times by M
// (0 to kFrameCount); a frame is a turn of the clock's work, numbered 1 to
// kFrameCount. While frame k waits, the picture shows step k - 1; drawing
// frame k erases step k - 1 (unless it stays as a trace) and shows step k.
// Frame kFrameCount + 1 stands for the finished turn, which shows step
// kFrameCount. So `frame` names what waits or is drawn next, `step` what is
// on show or how far the box has turned.
//
// A Start begun while a run waits for its frame is a run of its own on a
// stack: it reads the scene anew, clears the picture and plays its whole
// turn; then the outer run goes on with its own frame number and its own M
// from the position the inner run left, on the picture it left.
//
// A FloatingPointFault, or any failure of the listener, ends the run in
// which it arises and passes on, leaving the picture and the scene as they
// are then; the runs around it go on. A listener only looks: it must not
// call the player back.
class TurnPlayer {
public:
    // A Start begun while this many runs are on the stack is ignored.
    static constexpr int kMaxNestedRuns = 16;

    // Told whenever a run begins to wait for its frame (1 to kFrameCount):
    // after its static scene, after each frame, after a replay; and whenever
    // a run has played its last frame and ended.
    class Listener {
    public:
        virtual void FrameWaiting(int frame) = 0;
        virtual void RunEnded() {}

    protected:
        ~Listener() = default;
    };

    // Plays on `view`, whose visible window the caller sets before each
    // Begin, as it sets the scene's angles and projection.
    TurnPlayer(SceneView& view, StartScene& scene, Listener* listener = nullptr);

    // A Start: the picture white, the view set up, the box and the axis read
    // by `readBox(scene)`, the axes, the box and PQ drawn in copy mode, then
    // the box once more in not-xor mode, and M composed; the new run then
    // waits for frame 1. The box is read after the view is set up, so a fault
    // in a box field leaves a white picture. Returns false, changing
    // nothing, when kMaxNestedRuns runs are already on the stack.
    template <typename ReadBox>
    bool Begin(ReadBox&& readBox) {
        if (Depth() >= kMaxNestedRuns) return false;
        PrepareView();
        readBox(scene_);
        StartRun();
        return true;
    }

    // A tick of the clock: the innermost run, unless paused, draws the frame
    // it waits for. A run whose last frame this was erases its last position
    // and ends; the run around it, whose wait this tick ends too, draws its
    // own frame unless paused. A run that ends in a fault hands nothing on:
    // the run around it draws at the next tick.
    void Tick();

    bool Running() const { return depth_ > 0; }
    int Depth() const { return depth_; }
    // The frame the innermost run waits for; 0 when none runs.
    int WaitingFrame() const { return Running() ? Innermost().frame : 0; }

    // Pausing holds the innermost run at its frame while the clock ticks on;
    // a Start begun meanwhile plays unpaused.
    void TogglePause();
    bool Paused() const { return Running() && Innermost().paused; }
    // Lets every run go on, for a program that ends once their frames are done.
    void ResumeAll();
    // While the innermost run is paused: one frame forward (drawn at once),
    // or back (the run replayed to where the frame before waits).
    void StepBy(int steps);
    // The innermost run drawn again, in the view it was set up with, from
    // what it read to where `frame` (1 to kFrameCount) waits.
    void SeekTo(int frame);
    // The innermost run drawn again to the frame it waits for, in a view set
    // up anew from the view's visible window and the scene's angles and
    // projection; the run keeps that view from then on.
    void ReplayInNewView();

private:
    // One Start on the stack.
    struct Run {
        TBox startBox{};
        TPoint3D P{}, Q{};
        TMatrix4 M{};
        VisibleWindow window;  // the view's when it was set up; the axes take their lengths from it
        int frame = 0;  // the frame waiting
        bool paused = false;
    };

    void PrepareView();
    void StartRun();
    // Draws the innermost run's frame; a run that ends hands the tick on to
    // the one around it.
    void Advance();
    // Computes the position of `run`'s frame and tells the listener it waits.
    void BeginWaiting(Run& run);
    void Replay(Run& run, int frame, bool newView);
    // Removes the run at `level` (1 the outermost), and any a listener began
    // inside it, and passes the failure on.
    [[noreturn]] void EndInFault(int level);
    Run& Innermost() { return runs_[static_cast<size_t>(depth_ - 1)]; }
    const Run& Innermost() const { return runs_[static_cast<size_t>(depth_ - 1)]; }

    SceneView& view_;
    StartScene& scene_;
    Listener* listener_;
    // A fixed stack, so that playing allocates nothing.
    std::array<Run, kMaxNestedRuns> runs_{};
    int depth_ = 0;
};

// A Start played at once, without a clock: the whole turn, or up to where
// frame `endAt` (1 to kFrameCount) waits, leaving the picture as it stands
// then. `whileWaiting(frame)` is called whenever a frame begins to wait.
template <typename ReadBox, typename WhileWaiting>
void PlayWithoutWaiting(SceneView& view, StartScene& scene, ReadBox&& readBox, int endAt, WhileWaiting&& whileWaiting) {
    struct Forward final : TurnPlayer::Listener {
        explicit Forward(WhileWaiting& call) : call(call) {}
        void FrameWaiting(int frame) override { call(frame); }
        WhileWaiting& call;
    } forward(whileWaiting);
    TurnPlayer player(view, scene, &forward);
    player.Begin(readBox);
    while (player.Running() && player.WaitingFrame() != endAt) player.Tick();
}

template <typename ReadBox>
void PlayWithoutWaiting(SceneView& view, StartScene& scene, ReadBox&& readBox, int endAt = kFrameCount + 1) {
    PlayWithoutWaiting(view, scene, readBox, endAt, [](int) {});
}

}  // namespace rotaxis
