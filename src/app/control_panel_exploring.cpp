// The control panel's part in exploring the turn: orbit, zoom, home and fit,
// pause and step, and the projection kind.
#include <QCoreApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <cmath>

#include "command_line.h"
#include "error_report.h"
#include "control_panel.h"
#include "rotaxis/core.h"
#include "unpaced_start.h"
#include "view_window.h"

using namespace rotaxis;

namespace {

const QString kViewCaption = "Rotation arround General Axis";

// At most `decimals` decimals, without trailing zeros: "32.5", "30".
QString ShortDecimal(double value, int decimals) {
    QString text = QString::number(value, 'f', decimals);
    if (text.contains('.')) {
        while (text.endsWith('0')) text.chop(1);
        if (text.endsWith('.')) text.chop(1);
    }
    if (text == "-0") text = "0";
    return text;
}

double NumberOf(const QLineEdit* edit) { return TextToNumber(edit->text().toStdString()); }

}  // namespace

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
        for (Run* run : runs_) run->paused = false;
        UpdateCaption();
    });
}

void TControl_Panel::SetText(Field field, double value, int decimals) {
    Edit(field)->setText(ShortDecimal(value, decimals));
}

void TControl_Panel::OrbitBy(double dAlfa, double dBeta) {
    // A replay in nested runs would mix their positions: the view keeps still.
    if (runs_.size() > 1) return;
    try {
        const ViewAngles turned = TurnView({NumberOf(Edit(Field::Alfa)), NumberOf(Edit(Field::Beta))}, dAlfa, dBeta);
        SetText(Field::Alfa, turned.Alfa, 2);
        SetText(Field::Beta, turned.Beta, 2);
    } catch (const FloatingPointFault&) {
        return;  // an angle field beyond the double range: nothing to turn from
    }
    ShowExplored();
}

void TControl_Panel::ZoomBy(int notches) {
    if (runs_.size() > 1 || notches == 0) return;
    try {
        const WindowRange zoomed =
            ZoomWindow(NumberOf(Edit(Field::X1)), NumberOf(Edit(Field::X2)), NumberOf(Edit(Field::Y1)),
                       NumberOf(Edit(Field::Y2)), std::pow(kZoomPerNotch, notches), draw3d_->width(), draw3d_->height());
        SetVisibleWindow(zoomed);
    } catch (const FloatingPointFault&) {
        return;
    }
    ShowExplored();
}

void TControl_Panel::SetVisibleWindow(const WindowRange& window) {
    SetText(Field::X1, window.X1, 4);
    SetText(Field::X2, window.X2, 4);
    SetText(Field::Y1, window.Y1, 4);
    SetY2();
}

void TControl_Panel::HomeView() {
    if (runs_.size() > 1) return;
    for (const Field field : {Field::Alfa, Field::Beta, Field::X1, Field::X2, Field::Y1})
        Edit(field)->setText(Describe(field).initialText);
    try {
        SetY2();
    } catch (const FloatingPointFault&) {
        // The view window has no width: Y2 keeps its text, as leaving a field would.
    }
    ShowExplored();
}

void TControl_Panel::FitTrace() {
    if (runs_.size() > 1) return;
    try {
        const FieldTexts texts = Texts();
        TDraw3D scratch;
        StartScene scene;
        ReadSetting(texts, scratch, scene);
        scratch.SetView(scene.Alfa, scene.Beta);
        ::ReadBox(texts, scene);
        SetVisibleWindow(FitTurn(scratch, scene, draw3d_->width(), draw3d_->height()));
    } catch (const FloatingPointFault&) {
        return;
    }
    ShowExplored();
}

void TControl_Panel::ShowExplored() {
    if (runs_.empty()) {
        DrawWithoutWaiting(kFrameCount + 1);
        return;
    }
    // The running turn replays in the new view, if the view can be built.
    try {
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
    shownFrame_ = endAt;
    const FieldTexts texts = Texts();
    QString description = endAt > kFrameCount ? QString("finished")
                                                : QString("step %1 of %2").arg(endAt - 1).arg(kFrameCount);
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
    runs_.back()->paused = !runs_.back()->paused;
    UpdateCaption();
}

void TControl_Panel::StepBy(int steps) {
    if (!runs_.empty()) {
        Run& run = *runs_.back();
        if (!run.paused) return;
        if (steps > 0) run.stepForward = true;
        // Presses that come before the replay add up.
        const int from = run.replayTo != 0 ? run.replayTo : run.frame;
        if (steps < 0 && from > 1) run.replayTo = from - 1;
        return;
    }
    if (shownFrame_ == 0) return;  // no turn yet
    const int frame = std::clamp(shownFrame_ + steps, 1, kFrameCount + 1);
    if (frame != shownFrame_) DrawWithoutWaiting(frame);
}

void TControl_Panel::ShowFinished() {
    if (runs_.empty() && shownFrame_ != 0 && shownFrame_ != kFrameCount + 1) DrawWithoutWaiting(kFrameCount + 1);
}

int TControl_Panel::StepShown() const {
    if (!runs_.empty()) return runs_.back()->frame - 1;
    return shownFrame_ == 0 ? 0 : shownFrame_ - 1;
}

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

void TControl_Panel::SetProjection(Projection kind) { scene_.Kind = kind; }

void TControl_Panel::AskEyeDistance() {
    bool given = false;
    const QString text = QInputDialog::getText(draw3d_.get(), "Eye distance",
                                               "Distance of the eye from the origin, above 1:", QLineEdit::Normal,
                                               QString::number(scene_.EyeDistance), &given);
    if (!given) return;
    const EyeDistanceReading reading = ReadEyeDistance(text);
    if (!reading.problem.isEmpty()) {
        QString problem = reading.problem;
        problem[0] = problem[0].toUpper();
        QMessageBox::warning(draw3d_.get(), "Eye distance",
                             QString("%1; it stays %2.").arg(problem, QString::number(scene_.EyeDistance)));
        return;
    }
    SetEyeDistance(reading.distance);
}

void TControl_Panel::SetEyeDistance(double distance) { scene_.EyeDistance = distance; }
