#pragma once

#include <QWidget>
#include <array>
#include <memory>

#include "error_report.h"
#include "fields.h"
#include "rotaxis/start_drawing.h"

class QLineEdit;
class QPushButton;
class QSlider;
class QTimer;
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
    // Runs a handler; a failure goes to the reporter. Returns whether it ran
    // to its end.
    template <typename Handler>
    bool ReportFaults(Handler&& handler);
    void ReleaseButtonsLeftDown();

    // The steps of a Start that belong to the windows.
    void ShowView() override;
    void ReadBox(rotaxis::StartScene& scene) override;
    void WaitFrame(int frame) override;

    std::array<QLineEdit*, kFieldCount> edits_{};
    // The picture outlives the window that shows it.
    std::unique_ptr<rotaxis::TDraw3D> view_;
    std::unique_ptr<ViewWindow> draw3d_;
    rotaxis::StartScene scene_;
    bool TimerTicked = false;
    ErrorReporter reporter_;
    int nestedRuns_ = 0;
};
