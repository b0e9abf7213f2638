#pragma once

#include <functional>
#include <string>

#include "rotaxis/animation.h"
#include "rotaxis/draw3d.h"
#include "rotaxis/engine/fault_explanation.h"
#include "rotaxis/engine/fields.h"
#include "rotaxis/engine/view_texts.h"
#include "rotaxis/start_scene.h"
#include "rotaxis/turn_player.h"

// The page's Starts on its one picture, one frame for each tick of the
// page's clock, as the desktop's view window plays them; after a run any
// step of it drawn again at once; the view explored from the fields. The
// page paces the ticks and shows the picture, the caption and the
// description; every rule is here.
//
// The runs read the fields as the page's state hands them over, and explore
// by writing the texts typed; the functions that can fail return the fault
// for the error box (failed false when none).
class PageRuns final : private rotaxis::TurnPlayer::Listener {
public:
    // What the fields read at the moment of asking.
    using FieldSource = std::function<FieldTexts()>;

    // As the desktop's view window: a pointer that slips less than Qt's
    // start drag distance (pixels along x plus along y) clicks and turns
    // nothing.
    static constexpr int kDragDistance = 10;

    // `typed`: the texts that exploring writes; `read`: what the fields read;
    // `pictureChanged` is called whenever the picture changes.
    PageRuns(FieldTexts& typed, FieldSource read, std::function<void()> pictureChanged);

    rotaxis::TDraw3D& View() { return view_; }
    rotaxis::StartScene& Scene() { return scene_; }
    const rotaxis::StartScene& Scene() const { return scene_; }

    // A Start: the fields read, the static scene drawn, the first frame
    // waiting for its tick; nested in a run that waits. Ignored unless it
    // can start: not once kMaxNestedRuns runs are nested, nor after Exit.
    bool CanStart() const { return !ended_ && player_.Depth() < rotaxis::TurnPlayer::kMaxNestedRuns; }
    FaultReport Start();
    // A tick of the clock: the next frame of the innermost run, unless it is
    // paused, the page holds a dialog open, or a replay of an explored view
    // was waiting: it comes instead.
    FaultReport Tick(bool dialogOpen);

    bool Running() const { return !ended_ && player_.Running(); }
    int Depth() const { return ended_ ? 0 : player_.Depth(); }
    // The frame the innermost run waits for; 0 when none runs.
    int WaitingFrame() const { return Running() ? player_.WaitingFrame() : 0; }
    // The step the picture shows: while frame k waits, step k - 1.
    int StepShown() const;

    // Pauses or resumes the innermost run.
    void TogglePause() { player_.TogglePause(); }
    // Paused: one frame forward or back. After a run: one step of it drawn again.
    FaultReport StepBy(int steps);
    // After a run: the finished picture again.
    void ShowFinished();
    // The fields were replaced (a lesson): a picture already drawn is drawn
    // again, finished, from them; a running turn plays on.
    void ShowNewFields();

    // Exploring writes the texts typed and draws the finished picture again
    // from what they read, or replays a running turn in the new view once the
    // page has handled the events at hand (ReplayIfPending). A nested run is
    // not explored.
    FaultReport Orbit(double dAlfa, double dBeta);
    // The turn keys: `right` and `up` presses (negative: left, down).
    FaultReport TurnByKeys(int right, int up);
    FaultReport Zoom(int notches);
    FaultReport Home();
    FaultReport Fit();
    // A drag of (dx, dy) pixels turns the view so that the scene follows the hand.
    FaultReport Drag(double dx, double dy);
    // Wheel movement in pixels (or lines): whole notches zoom, the rest adds up.
    FaultReport Wheel(double delta, bool inLines);
    // Two fingers apart `scale` times as far as when they touched: a notch
    // for each kZoomPerNotch, less those already zoomed in this pinch.
    void BeginPinch() { pinchNotches_ = 0; }
    FaultReport Pinch(double scale);
    bool ReplayPending() const { return replayPending_; }
    FaultReport ReplayIfPending();

    // Exit: every run ends at once; nothing starts, plays or changes any more.
    void End();
    bool Ended() const { return ended_; }

    // The view window's caption, with the step while a turn is paused or
    // stepped through after it ended.
    std::string Caption() const;
    // What a screen reader says of the picture: the step, "finished", or a
    // fault's message.
    const std::string& Description() const { return description_; }
    // The pixels changed since the last call: the smallest rectangle that
    // holds them all, empty when none did.
    rotaxis::PixelRect TakeChangedPixels();

private:
    void FrameWaiting(int frame) override;
    void RunEnded() override;
    template <typename Step>
    FaultReport RunReported(Step&& step);
    // The picture of the fields as it stands while frame `endAt` waits
    // (kFrameCount + 1: finished), drawn at once.
    void DrawWithoutWaiting(int endAt);
    FaultReport ShowExplored();
    FaultReport Failed(const FaultReport& fault);

    FieldTexts& typed_;
    FieldSource read_;
    rotaxis::TDraw3D view_;
    rotaxis::StartScene scene_;
    rotaxis::TurnPlayer player_;
    // Since the latest Start or exploring redraw, when no run is under way:
    // the frame whose wait the picture shows, kFrameCount + 1 when finished,
    // 0 before any.
    int shownFrame_ = 0;
    bool replayPending_ = false;
    bool ended_ = false;
    rotaxis::PixelRect changed_{0, 0, rotaxis::kPictureSize, rotaxis::kPictureSize};
    // Wheel movement short of a notch, in the desktop's eighths of a degree.
    double wheelEighths_ = 0;
    int pinchNotches_ = 0;
    std::string description_ = kPictureBeforeFirstStart;
};
