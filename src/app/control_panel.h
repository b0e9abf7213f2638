#pragma once

#include <QWidget>
#include <array>
#include <memory>
#include <vector>

#include "error_report.h"
#include "lesson_file.h"
#include "rotaxis/engine/fault_explanation.h"
#include "rotaxis/engine/fields.h"
#include "rotaxis/start_drawing.h"
#include "rotaxis/view_navigation.h"

class QLineEdit;
class QPushButton;
class QSlider;
class QTimer;
class MatricesWindow;
class PresentationWindow;
class ViewWindow;

// The control panel: the fields of the box, the axis, the view and the
// visible window, the speed track bar, Start and Exit. It owns the view
// window and the scene that every Start works on, nested Starts included.
class TControl_Panel : public QWidget, private rotaxis::StartSteps {
    Q_OBJECT

public:
    // A Start clicked while this many runs are nested is ignored.
    static constexpr int kMaxNestedRuns = 16;

    explicit TControl_Panel(QWidget* parent = nullptr);
    ~TControl_Panel() override;

    ViewWindow* Draw3D() const { return draw3d_.get(); }
    QLineEdit* Edit(Field field) const { return edits_[static_cast<size_t>(field)]; }

    // Where the faults of the handlers go; the standard error box unless
    // replaced.
    void SetErrorReporter(ErrorReporter reporter) { reporter_ = std::move(reporter); }

    // The Start action: reads the fields, draws the static scene, then turns
    // the box once about PQ, one step per timer tick, keeping every eighth
    // position. Raises rotaxis::FloatingPointFault where the input faults.
    void Movies();
    // Stores the visible window from the scale fields and shows the top that
    // gives both picture axes the same scale. May raise a fault.
    void SetY2();
    // The visible window into the view, the angles into the scene.
    void Setting();
    // Hides the view window and ends the process with exit code 0 at once.
    [[noreturn]] void Exit();
    // Every tick: the next interval from the track bar, and the tick noted.
    void Timer1Timer();
    // Handles events until the next tick.
    void WaitTick();

    // What the runs share, for tests and measurements to look at.
    const rotaxis::StartScene& Scene() const { return scene_; }
    bool TimerHasTicked() const { return TimerTicked; }

    // Exploring the turn, from the view window's mouse, keys and menu. None
    // of these opens an error box: where the fields fault, the picture shows
    // what a Start would leave at that fault.

    // Turns the view by the given degrees and shows the picture of the
    // fields as they then read: the finished picture, or, during a run, the
    // run so far replayed in the new view.
    void OrbitBy(double dAlfa, double dBeta);
    // Magnifies the visible window about its centre, kZoomPerNotch for each
    // notch (negative notches shrink it).
    void ZoomBy(int notches);
    // The initial angles and visible window.
    void HomeView();
    // The visible window that holds the whole turn.
    void FitTrace();
    // During a run, stops the frames from advancing, or lets them go on.
    void TogglePause();
    // While paused, or after a run: one frame forward or back.
    void StepBy(int steps);
    // After a run: the finished picture again.
    void ShowFinished();
    void SetProjection(rotaxis::Projection kind);
    // The eye's distance from the origin in the central and spherical
    // projections, above 1.
    void SetEyeDistance(double distance);
    // Asks for the eye distance of the central and spherical projections.
    void AskEyeDistance();
    // The step the picture shows: while frame k waits, step k - 1.
    int StepShown() const;

    // Lessons: every field, the speed and the projection.
    Lesson CurrentLesson() const;
    // Fills the fields as typing would, without starting a run; Y2 is then
    // recomputed as when a scale field is left, with its error box.
    void ApplyLesson(const Lesson& lesson);
    // Opens a lesson file; a bad one changes nothing and shows why.
    void OpenLessonFile(const QString& path);
    void SaveLessonAs();
    void OpenLesson();
    // Every field, the speed and the projection as at start-up.
    void ResetLesson();
    // The turn of the fields as they read, as an animated GIF, replayed on a
    // picture of its own.
    void SaveAnimationAs();
    // Writes the animation; returns what went wrong, or an empty text.
    QString SaveAnimation(const QString& path);

    // The Matrices window, opened by F2 in either window: created at first,
    // shown, and brought up to date.
    void ShowMatrices();
    MatricesWindow* Matrices() const { return matrices_.get(); }
    // The Presentation window, opened by F5 in either window: created at
    // first, with the view window's keys for the turn and the view, and
    // shown. It keeps its choices while the program runs.
    void ShowPresentation();
    PresentationWindow* Presentation() const { return presentation_.get(); }

    QPushButton *Start_Button, *Exit_Button;
    QSlider* TrackBar1;
    QTimer* Timer1;

signals:
    // A frame of the turn is about to wait for its tick (frames 1 to 100).
    void frameWaiting(int frame);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void SetupControls();
    void SetDraw3D();
    FieldTexts Texts() const;
    void FitOuterSize();
    // Runs a handler; a failure goes to the reporter. Returns the failure,
    // with why it arose, or a report of none when the handler ran to its end.
    template <typename Handler>
    FaultReport ReportFaults(Handler&& handler);
    void ReleaseButtonsLeftDown();
    // A slot whose failures end in the error box instead of crossing Qt's
    // event loop.
    template <typename... Args>
    auto Guarded(void (TControl_Panel::*slot)(Args...)) {
        return [this, slot](Args... args) { ReportFaults([&] { (this->*slot)(args...); }); };
    }
    // SetY2 with its faults in the error box; returns whether it ran to its end.
    bool RecomputeY2();

    // The steps of a Start that belong to the windows.
    void ShowView() override;
    void ReadBox(rotaxis::StartScene& scene) override;
    rotaxis::AfterWait WaitFrame(int frame) override;

    // A Start in progress, innermost last in runs_.
    struct Run {
        int frame = 0;  // the frame waiting
        bool paused = false;
        bool stepForward = false;
        int replayTo = 0;  // a frame to replay to, or 0
        bool newView = false;  // the replay sets the view up again
    };
    bool ReplayRequested() const { return !runs_.empty() && runs_.back()->replayTo != 0; }
    void ConnectViewWindow();
    // Shows the fields as they now read: the finished picture, or the run
    // so far replayed.
    void ShowExplored();
    // The picture of the fields as they read, as it stands while frame
    // `endAt` waits (kFrameCount + 1: finished), without waiting.
    void DrawWithoutWaiting(int endAt);
    // Types each text that differs from its field's into the field.
    void SetTexts(const FieldTexts& texts);
    void UpdateCaption();

    std::array<QLineEdit*, kFieldCount> edits_{};
    // The picture outlives the window that shows it.
    std::unique_ptr<rotaxis::TDraw3D> view_;
    std::unique_ptr<ViewWindow> draw3d_;
    rotaxis::StartScene scene_;
    bool TimerTicked = false;
    ErrorReporter reporter_;
    std::unique_ptr<MatricesWindow> matrices_;
    std::unique_ptr<PresentationWindow> presentation_;
    // Why the latest fault arose, for the Matrices window.
    QString lastFault_;
    void RememberFault(const FaultReport& fault);
    // Brings the Matrices window up to date with the fields, if it is shown.
    void UpdateMatrices();
    std::vector<Run*> runs_;
    // Since the latest Start or exploring redraw: the frame whose wait the
    // picture shows, kFrameCount + 1 when finished, 0 before any.
    int shownFrame_ = 0;
};

template <typename Handler>
FaultReport TControl_Panel::ReportFaults(Handler&& handler) {
    // No exception may cross Qt's event loop: any failure, not only the
    // arithmetic faults, ends the handler with the error box.
    try {
        handler();
        return {};
    } catch (const std::exception& failure) {
        const FaultReport report = ReportOf(failure);
        reporter_(QString::fromStdString(report.message));
        return report;
    }
}
