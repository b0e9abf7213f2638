/*
 * Plays turns on one picture from the texts of the input fields and lets the user explore the view
 * while a turn runs or after it. Start and Tick drive the player, which reports back through
 * FrameWaiting and RunEnded; these keep the description and the last frame current. Orbit, Zoom,
 * Home and Fit write new texts into typed_ and pass on to ShowExplored, which redraws a finished
 * picture at once or marks a running turn for replay. The next Tick, StepBy or Start carries out
 * that replay. After End, the shared ended_ flag makes these entry points return without effect.
 */
#include "page_runs.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "rotaxis/animation.h"
#include "rotaxis/engine/explore.h"
#include "rotaxis/engine/view_texts.h"
#include "rotaxis/view_navigation.h"

using namespace rotaxis;

namespace {

// As the desktop's mouse: a wheel notch is 120 eighths of a degree. A
// browser's notch is 100 pixels or 3 lines.
constexpr double kEighthsPerNotch = 120;
constexpr double kPixelsPerNotch = 100;
constexpr double kLinesPerNotch = 3;

}  // namespace

// Holds a reference to `typed`, so those texts must outlive this object.
PageRuns::PageRuns(FieldTexts& typed, FieldSource read, std::function<void()> pictureChanged)
    : typed_(typed), read_(std::move(read)), player_(view_, scene_, this) {
    view_.SetPictureSize(kPictureSize, kPictureSize);
    view_.Image.SetChangeListener([this, pictureChanged = std::move(pictureChanged)](const PixelRect& changed) {
        if (changed.Empty()) return;
        pictureChanged();
        if (changed_.Empty()) {
            changed_ = changed;
            return;
        }
        // Grows the pending rectangle to the bounding box of both: {0, 0, 10, 10} and {20, 5, 10,
        // 10} give {0, 0, 30, 15}.
        const int32_t left = std::min(changed_.x, changed.x);
        const int32_t top = std::min(changed_.y, changed.y);
        const int32_t right = std::max(changed_.x + changed_.width, changed.x + changed.width);
        const int32_t bottom = std::max(changed_.y + changed_.height, changed.y + changed.height);
        changed_ = {left, top, right - left, bottom - top};
    });
}

FaultReport PageRuns::Start() {
    if (!CanStart()) return {};
    // The desktop shows a failed replay's error box, then starts.
    const FaultReport replay = ReplayIfPending();
    // Read once, so that the view settings and the box come from the same texts.
    const FieldTexts texts = read_();
    try {
        ReadSetting(texts, view_, scene_);
        player_.Begin([&texts](StartScene& scene) { ReadBox(texts, scene); });
    } catch (const std::exception& failure) {
        // RunEnded must come before Failed: it sets the finished description, which Failed then
        // replaces with the error text.
        RunEnded();
        return Failed(ReportOf(failure));
    }
    return replay;
}

FaultReport PageRuns::Tick(bool dialogOpen) {
    if (ended_ || dialogOpen) return {};
    if (replayPending_ && player_.Running()) return ReplayIfPending();
    replayPending_ = false;
    return RunReported([this] { player_.Tick(); });
}

// Runs one player action and turns an exception into a report, leaving the state of an ended run
// with the fault's text as description.
template <typename Step>
FaultReport PageRuns::RunReported(Step&& step) {
    try {
        step();
    } catch (const std::exception& failure) {
        RunEnded();
        return Failed(ReportOf(failure));
    }
    return {};
}

FaultReport PageRuns::Failed(const FaultReport& fault) {
    description_ = ErrorBoxText(fault.message);
    return fault;
}

void PageRuns::FrameWaiting(int frame) { description_ = PictureStepDescription(frame - 1); }

void PageRuns::RunEnded() {
    shownFrame_ = kFrameCount + 1;
    description_ = kPictureFinished;
}

// After a run the finished picture, stored as kFrameCount + 1, counts as step kFrameCount.
int PageRuns::StepShown() const {
    if (player_.Running()) return player_.WaitingFrame() - 1;
    return shownFrame_ == 0 ? 0 : shownFrame_ - 1;
}

FaultReport PageRuns::StepBy(int steps) {
    if (ended_) return {};
    if (player_.Running()) {
        // A waiting replay goes first, so that the step acts on the explored view. If both fail,
        // the step's fault is returned.
        const FaultReport replay = ReplayIfPending();
        const FaultReport step = RunReported([&] { player_.StepBy(steps); });
        return step.failed ? step : replay;
    }
    if (shownFrame_ == 0) return {};  // no turn yet
    // From the finished picture, one step back gives frame kFrameCount, which shows step
    // kFrameCount - 1. Steps past either end stop there and draw nothing.
    const int frame = std::clamp(shownFrame_ + steps, 1, kFrameCount + 1);
    if (frame != shownFrame_) DrawWithoutWaiting(frame);
    return {};
}

void PageRuns::ShowFinished() {
    if (!ended_ && !player_.Running() && shownFrame_ != 0 && shownFrame_ != kFrameCount + 1)
        DrawWithoutWaiting(kFrameCount + 1);
}

// Unlike ShowFinished, redraws even a picture that is already finished, because the fields behind
// it have changed.
void PageRuns::ShowNewFields() {
    if (!ended_ && !player_.Running() && shownFrame_ != 0) DrawWithoutWaiting(kFrameCount + 1);
}

// A fault leaves the picture as a Start would; the next Start shows the
// error box.
void PageRuns::DrawWithoutWaiting(int endAt) {
    // Set before drawing, so a floating-point fault changes only the description and later steps
    // still count from this frame.
    shownFrame_ = endAt;
    description_ = endAt > kFrameCount ? std::string(kPictureFinished) : PictureStepDescription(endAt - 1);
    try {
        PlayFieldsWithoutWaiting(read_(), view_, scene_, endAt);
    } catch (const FloatingPointFault& fault) {
        description_ = ErrorBoxText(fault.what());
    }
}

FaultReport PageRuns::ShowExplored() {
    if (!player_.Running()) {
        DrawWithoutWaiting(kFrameCount + 1);
        return {};
    }
    const FieldTexts texts = read_();
    // The running turn replays in the new view, if the view can be built.
    try {
        // Tried on a scratch view and a copy of the scene: a floating-point fault here leaves the
        // running turn's view and scene as they were, though the new texts stay in typed_.
        TDraw3D scratch;
        StartScene scene = scene_;
        ReadSetting(texts, scratch, scene);
        scratch.SetPictureSize(view_.Image.Width(), view_.Image.Height());
        SetUpView(scratch, scene);
    } catch (const FloatingPointFault&) {
        return {};
    }
    ReadSetting(texts, view_, scene_);
    // Only marks the replay, so several explorations before the next tick cost one replay.
    replayPending_ = true;
    return {};
}

FaultReport PageRuns::ReplayIfPending() {
    // The request is cleared before the replay runs, so a failed replay is not tried again, and
    // one left without a run is dropped.
    if (!std::exchange(replayPending_, false) || !Running()) return {};
    return RunReported([this] { player_.ReplayInNewView(); });
}

FaultReport PageRuns::Orbit(double dAlfa, double dBeta) {
    if (ended_ || player_.Depth() > 1) return {};
    const std::optional<FieldTexts> turned = Orbited(typed_, dAlfa, dBeta);
    if (!turned) return {};  // an angle field beyond the double range: nothing to turn from
    typed_ = *turned;
    return ShowExplored();
}

FaultReport PageRuns::TurnByKeys(int right, int up) { return Orbit(kKeyTurnDegrees * right, kKeyTurnDegrees * up); }

// Zero notches return early, so wheel or pinch movement short of a notch causes no redraw.
FaultReport PageRuns::Zoom(int notches) {
    if (ended_ || player_.Depth() > 1 || notches == 0) return {};
    const std::optional<FieldTexts> zoomed = Zoomed(typed_, notches, kPictureSize, kPictureSize);
    if (!zoomed) return {};
    typed_ = *zoomed;
    return ShowExplored();
}

FaultReport PageRuns::Home() {
    if (ended_ || player_.Depth() > 1) return {};
    typed_ = AtHome(typed_, kPictureSize, kPictureSize);
    return ShowExplored();
}

FaultReport PageRuns::Fit() {
    if (ended_ || player_.Depth() > 1) return {};
    // Without a fitting result the texts stay untouched and nothing is redrawn.
    const std::optional<FieldTexts> fitted = Fitted(typed_, scene_.Method, kPictureSize, kPictureSize);
    if (!fitted) return {};
    typed_ = *fitted;
    return ShowExplored();
}

FaultReport PageRuns::Drag(double dx, double dy) {
    return Orbit(-kDragDegreesPerPixel * dx, kDragDegreesPerPixel * dy);
}

// Movement adds up in eighths of a degree across calls. A scroll of 150 pixels down gives -180:
// one notch out, with -60 kept. Another 50 pixels down brings it to -120, the next notch.
FaultReport PageRuns::Wheel(double delta, bool inLines) {
    // Down (a positive delta) zooms out, as the desktop's wheel turned towards the user.
    wheelEighths_ -= delta * kEighthsPerNotch / (inLines ? kLinesPerNotch : kPixelsPerNotch);
    // The cast cuts towards zero, so the remainder keeps its direction and stays below one notch.
    const int notches = static_cast<int>(wheelEighths_ / kEighthsPerNotch);
    wheelEighths_ -= notches * kEighthsPerNotch;
    return Zoom(notches);
}

FaultReport PageRuns::Pinch(double scale) {
    // Written as a negation so that NaN is refused along with zero and negative scales, which have
    // no usable logarithm.
    if (!(scale > 0)) return {};
    const int notches = static_cast<int>(std::log(scale) / std::log(kZoomPerNotch));
    // `scale` counts from the first touch, so only the difference from the notches already counted
    // is zoomed: 3 before and 1 now gives -2.
    const int more = notches - std::exchange(pinchNotches_, notches);
    return Zoom(more);
}

// Sets just the flag and leaves the player as it is; Running and Depth report no run because they
// test the flag first.
void PageRuns::End() { ended_ = true; }

std::string PageRuns::Caption() const {
    const bool paused = player_.Paused();
    // A finished picture, at kFrameCount + 1, falls outside this range, so its caption carries no
    // step.
    const bool stepping = !player_.Running() && shownFrame_ >= 1 && shownFrame_ <= kFrameCount;
    return ViewCaption(paused || stepping ? std::optional(StepShown()) : std::nullopt, paused);
}

// Taking the rectangle empties it. The first call returns the whole picture, because changed_
// starts at full size.
PixelRect PageRuns::TakeChangedPixels() { return std::exchange(changed_, PixelRect{}); }
