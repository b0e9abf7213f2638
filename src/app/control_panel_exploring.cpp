// The control panel's part in exploring the turn: orbit, zoom, home and fit,
// pause and step, and the projection kind.
#include <QCoreApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <cmath>

#include "error_report.h"
#include "control_panel.h"
#include "rotaxis/core.h"
#include "rotaxis/engine/command_line.h"
#include "rotaxis/engine/explore.h"
#include "rotaxis/engine/number_format.h"
#include "unpaced_start.h"
#include "view_window.h"

using namespace rotaxis;

namespace {

const QString kViewCaption = "Rotation arround General Axis";

}  // namespace

// SetDraw3D calls this once, right after it creates the view window. The slots wrapped in Guarded
// pass their failures to the error reporter, so no exception reaches Qt's event loop; the lambda
// for closing goes without the wrapper.
void TControl_Panel::ConnectViewWindow() {
    ViewWindow* window = draw3d_.get();
    connect(window, &ViewWindow::orbitRequested, this, Guarded(&TControl_Panel::OrbitBy));
    connect(window, &ViewWindow::zoomRequested, this, Guarded(&TControl_Panel::ZoomBy));
    connect(window, &ViewWindow::homeRequested, this, Guarded(&TControl_Panel::HomeView));
    connect(window, &ViewWindow::fitRequested, this, Guarded(&TControl_Panel::FitTrace));
    connect(window, &ViewWindow::pauseToggled, this, Guarded(&TControl_Panel::TogglePause));
    connect(window, &ViewWindow::stepRequested, this, Guarded(&TControl_Panel::StepBy));
    connect(window, &ViewWindow::finishedRequested, this, Guarded(&TControl_Panel::ShowFinished));
    connect(window, &ViewWindow::projectionChosen, this, Guarded(&TControl_Panel::SetProjection));
    connect(window, &ViewWindow::eyeDistanceRequested, this, Guarded(&TControl_Panel::AskEyeDistance));
    connect(window, &ViewWindow::saveAnimationRequested, this, Guarded(&TControl_Panel::SaveAnimationAs));
    connect(window, &ViewWindow::saveLessonRequested, this, Guarded(&TControl_Panel::SaveLessonAs));
    connect(window, &ViewWindow::openLessonRequested, this, Guarded(&TControl_Panel::OpenLesson));
    connect(window, &ViewWindow::lessonChosen, this, Guarded(&TControl_Panel::OpenLessonFile));
    connect(window, &ViewWindow::resetRequested, this, Guarded(&TControl_Panel::ResetLesson));
    connect(window, &ViewWindow::matricesRequested, this, Guarded(&TControl_Panel::ShowMatrices));
    connect(window, &ViewWindow::presentationRequested, this, Guarded(&TControl_Panel::ShowPresentation));
    // The paused runs go on, so that the program ends after their frames as
    // it does for running ones.
    connect(window, &ViewWindow::closing, this, [this] {
        // Every nested run is released, not just the innermost. Otherwise an outer run left paused
        // would block again in WaitFrame once the inner ones had ended.
        for (Run* run : runs_) run->paused = false;
        UpdateCaption();
    });
}

void TControl_Panel::SetTexts(const FieldTexts& texts) {
    for (size_t i = 0; i < texts.size(); ++i) {
        const QString text = QString::fromStdString(texts[i]);
        // setText moves the cursor and clears the undo history, so fields whose text stays the
        // same are left alone. It causes no focus change either, so eventFilter does not recompute
        // Y2 here.
        if (edits_[i]->text() != text) edits_[i]->setText(text);
    }
}

// The new angles go into the edit fields first and the picture is drawn from those, so the next
// Start reads the same view that is shown here.
void TControl_Panel::OrbitBy(double dAlfa, double dBeta) {
    // A replay in nested runs would mix their positions: the view keeps still.
    if (runs_.size() > 1) return;
    const std::optional<FieldTexts> turned = Orbited(Texts(), dAlfa, dBeta);
    if (!turned) return;  // an angle field beyond the double range: nothing to turn from
    SetTexts(*turned);
    ShowExplored();
}

void TControl_Panel::ZoomBy(int notches) {
    // Zero notches would only cost a redraw or a replay of an unchanged view.
    if (runs_.size() > 1 || notches == 0) return;
    const std::optional<FieldTexts> zoomed = Zoomed(Texts(), notches, draw3d_->width(), draw3d_->height());
    if (!zoomed) return;
    SetTexts(*zoomed);
    ShowExplored();
}

void TControl_Panel::HomeView() {
    if (runs_.size() > 1) return;
    SetTexts(AtHome(Texts(), draw3d_->width(), draw3d_->height()));
    ShowExplored();
}

void TControl_Panel::FitTrace() {
    if (runs_.size() > 1) return;
    const std::optional<FieldTexts> fitted = Fitted(Texts(), draw3d_->width(), draw3d_->height());
    if (!fitted) return;
    SetTexts(*fitted);
    ShowExplored();
}

// With no run the picture is redrawn at once. During a run this only leaves a request in the Run,
// which WaitTick notices and WaitFrame hands to the drawing as ReplayInNewView.
void TControl_Panel::ShowExplored() {
    if (runs_.empty()) {
        DrawWithoutWaiting(kFrameCount + 1);
        return;
    }
    // The running turn replays in the new view, if the view can be built.
    try {
        // The new view is tried on a scratch picture of the same size and a copy of the scene. If
        // it faults, view_ and scene_, which the running turn is drawing with, stay as they were,
        // though the fields keep their new texts.
        TDraw3D scratch;
        StartScene scene = scene_;
        const FieldTexts texts = Texts();
        ReadSetting(texts, scratch, scene);
        scratch.SetPictureSize(view_->Image.Width(), view_->Image.Height());
        SetUpView(scratch, scene);
    } catch (const FloatingPointFault&) {
        return;
    }
    Setting();
    Run& run = *runs_.back();
    // A step back not yet handled keeps its frame.
    if (run.replayTo == 0) run.replayTo = run.frame;
    run.newView = true;
}

void TControl_Panel::DrawWithoutWaiting(int endAt) {
    // Set before drawing, because UpdateCaption reads it below, and kept even where the drawing
    // faults. An endAt of 41 stands for the picture while frame 41 waits, which is step 40.
    shownFrame_ = endAt;
    const FieldTexts texts = Texts();
    QString description = endAt > kFrameCount ? QString("finished")
                                                : QString("step %1 of %2").arg(endAt - 1).arg(kFrameCount);
    // Only arithmetic faults are turned into a description here; other exceptions go on to the
    // caller.
    try {
        Setting();
        UnpacedStart start(texts, endAt);
        DrawStart(*view_, scene_, start);
    } catch (const FloatingPointFault& fault) {
        // The picture shows what a Start would leave at this fault; the next
        // Start shows the error box.
        description = ErrorBoxText(QString::fromUtf8(fault.what()));
    }
    UpdateCaption();
    draw3d_->DescribePicture(description);
}

void TControl_Panel::TogglePause() {
    if (runs_.empty()) return;
    // Only the innermost run is toggled. The outer ones cannot advance anyway until it returns.
    runs_.back()->paused = !runs_.back()->paused;
    UpdateCaption();
}

void TControl_Panel::StepBy(int steps) {
    if (!runs_.empty()) {
        Run& run = *runs_.back();
        if (!run.paused) return;
        // A flag, not a count: several forward presses before WaitFrame clears it advance one
        // frame. During a run only the sign of steps matters.
        if (steps > 0) run.stepForward = true;
        // Presses that come before the replay add up.
        const int from = run.replayTo != 0 ? run.replayTo : run.frame;
        // Two quick presses back at frame 40 give 39, then 38. Frame 1 is the earliest, and 0
        // would mean that no replay is wanted.
        if (steps < 0 && from > 1) run.replayTo = from - 1;
        return;
    }
    if (shownFrame_ == 0) return;  // no turn yet
    // Stepping forward from the finished picture clamps to the same frame, so nothing is redrawn.
    const int frame = std::clamp(shownFrame_ + steps, 1, kFrameCount + 1);
    if (frame != shownFrame_) DrawWithoutWaiting(frame);
}

void TControl_Panel::ShowFinished() {
    if (runs_.empty() && shownFrame_ != 0 && shownFrame_ != kFrameCount + 1) DrawWithoutWaiting(kFrameCount + 1);
}

// After a finished run shownFrame_ is kFrameCount + 1, which gives kFrameCount; before any picture
// the result is 0, not -1.
int TControl_Panel::StepShown() const {
    if (!runs_.empty()) return runs_.back()->frame - 1;
    return shownFrame_ == 0 ? 0 : shownFrame_ - 1;
}

// The step is named only for a paused run or for a single frame shown after a run. A turn in
// motion and a finished picture have the plain title.
void TControl_Panel::UpdateCaption() {
    QString caption = kViewCaption;
    const QString step = QString::fromUtf8(" \u2014 step %1 of %2").arg(StepShown()).arg(kFrameCount);
    if (!runs_.empty() && runs_.back()->paused) {
        caption += step + ", paused";
    } else if (runs_.empty() && shownFrame_ >= 1 && shownFrame_ <= kFrameCount) {
        caption += step;
    }
    if (draw3d_->windowTitle() != caption) draw3d_->setWindowTitle(caption);
}

// Changes only the shared scene_; unlike orbiting or zooming, it requests no redraw or replay
// itself.
void TControl_Panel::SetProjection(Projection kind) { scene_.Kind = kind; }

void TControl_Panel::AskEyeDistance() {
    bool given = false;
    const QString distance = QString::fromStdString(ShortestNumberText(scene_.EyeDistance));
    const QString text = QInputDialog::getText(draw3d_.get(), "Eye distance",
                                               "Distance of the eye from the origin, above 1:", QLineEdit::Normal,
                                               distance, &given);
    // Cancelling is told apart from confirming an empty text, which goes on to ReadEyeDistance.
    if (!given) return;
    const EyeDistanceReading reading = ReadEyeDistance(text.toStdString());
    if (!reading.problem.empty()) {
        QString problem = QString::fromStdString(reading.problem);
        // The check above ensures that there is a first character to capitalise.
        problem[0] = problem[0].toUpper();
        QMessageBox::warning(draw3d_.get(), "Eye distance", QString("%1; it stays %2.").arg(problem, distance));
        return;
    }
    SetEyeDistance(reading.distance);
}

// Stores the value unchecked, so the caller must have validated it, as AskEyeDistance does through
// ReadEyeDistance.
void TControl_Panel::SetEyeDistance(double distance) { scene_.EyeDistance = distance; }
