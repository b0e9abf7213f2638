#pragma once

#include <QObject>
#include <functional>

#include "rotaxis/engine/fault_explanation.h"
#include "rotaxis/engine/fields.h"
#include "rotaxis/start_scene.h"
#include "rotaxis/turn_player.h"

class QSlider;
class QTimer;
class ViewWindow;

// Plays the Starts on the view window, one frame for each tick of the timer
// whose interval the speed track bar sets, and keeps the view window's
// caption and its description for screen readers up to date. After a run it
// shows any step of it again, drawn at once.
class RunController : public QObject, private rotaxis::TurnPlayer::Listener {
    Q_OBJECT

public:
    // What the fields read at the moment of asking.
    using FieldSource = std::function<FieldTexts()>;

    // The timer ticks from now on, the first time after a second.
    RunController(rotaxis::TDraw3D& view, rotaxis::StartScene& scene, ViewWindow& window, const QSlider& speed,
                  FieldSource fields, QObject* parent);

    // A Start: the fields read, the static scene drawn, the first frame
    // waiting for its tick. A Start while kMaxNestedRuns runs are nested, or
    // once the program ends, is ignored. Raises the fault of a field or of
    // the static scene.
    bool CanStart() const { return !quitWhenDone_ && player_.Depth() < rotaxis::TurnPlayer::kMaxNestedRuns; }
    void Start();

    // The timer's tick: the next interval from the track bar, then the next
    // frame of the innermost run, unless it is paused or a dialog or a menu
    // is open: they hold the turn until they close.
    void Tick();

    bool Running() const { return player_.Running(); }
    int Depth() const { return player_.Depth(); }
    // The step the picture shows: while frame k waits, step k - 1.
    int StepShown() const;

    void TogglePause();
    // Paused: one frame forward or back. After a run: one step of it drawn again.
    void StepBy(int steps);
    // After a run: the finished picture again.
    void ShowFinished();
    // The fields changed the view (orbit, zoom, home, fit): the finished
    // picture drawn again from them, or the running turn replayed so far in
    // the new view, if one can be built. The replay comes once the events at
    // hand are handled, so that a drag's moves replay once.
    void ShowExplored();
    // The fields were replaced (a lesson, an example, Reset): a picture
    // already drawn is drawn again, finished, from them, as the turn's end
    // would show it; a running turn plays on.
    void ShowNewFields();
    // The view window closes: the program ends once every run has played its
    // frames, paused ones included; at once when none runs. Until then the
    // view window is hidden and the others stay.
    void QuitWhenDone();

signals:
    // A frame of the turn has begun to wait for its tick (frames 1 to 100).
    void frameWaiting(int frame);
    // A run ended in a failure at a tick or a step; the run is gone, the
    // picture stays as the failure left it.
    void runFailed(const FaultReport& fault);

private:
    void FrameWaiting(int frame) override;
    void RunEnded() override;
    // Runs a step of the player; a failure ends the run and is reported.
    template <typename Step>
    void RunReported(Step&& step);
    // The picture of the fields as they read, as it stands while frame
    // `endAt` waits (kFrameCount + 1: finished), drawn at once.
    void DrawWithoutWaiting(int endAt);
    void UpdateCaption();
    // The replay that ShowExplored asked for, if it has not come yet; the
    // frame then waits for a tick of its own. Returns whether it came now.
    bool ReplayIfPending();

    rotaxis::TDraw3D& view_;
    rotaxis::StartScene& scene_;
    ViewWindow& window_;
    const QSlider& speed_;
    FieldSource fields_;
    QTimer* clock_;
    rotaxis::TurnPlayer player_;
    // Since the latest Start or exploring redraw, when no run is under way:
    // the frame whose wait the picture shows, kFrameCount + 1 when finished,
    // 0 before any.
    int shownFrame_ = 0;
    bool quitWhenDone_ = false;
    bool replayPending_ = false;
};
