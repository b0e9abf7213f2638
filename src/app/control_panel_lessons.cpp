// The control panel's lessons and animations: saving, opening, the examples,
// reset, and the turn as a GIF.
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QSlider>
#include <QStandardPaths>

#include "control_panel.h"
#include "error_report.h"
#include "file_output.h"
#include "gif_writer.h"
#include "matrices_window.h"
#include "presentation_window.h"
#include "view_window.h"

using namespace rotaxis;

namespace {

const QString kLessonFilter = "Lessons (*.rotaxis)";

// This is only the folder where the lesson dialogs start; the user may go anywhere from there.
QString DocumentsFolder() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }

}  // namespace

// Gathers the panel's state for both saving and animating: the speed comes from the slider, the
// projection, eye distance and axis method from the scene. The description stays empty, so
// LessonJson leaves it out.
Lesson TControl_Panel::CurrentLesson() const {
    Lesson lesson;
    lesson.texts = Texts();
    lesson.speed = TrackBar1->value();
    lesson.projection = scene_.Kind;
    lesson.eyeDistance = scene_.EyeDistance;
    lesson.axisMethod = scene_.Method;
    return lesson;
}

// Opening a lesson and resetting both end here. RecomputeY2 has to come last: Y2 is not part of a
// lesson and must follow from the values just set.
void TControl_Panel::ApplyLesson(const Lesson& lesson) {
    for (const EditField& field : kEditFields)
        if (IsInputField(field.field)) Edit(field.field)->setText(QString::fromStdString(lesson.texts[static_cast<size_t>(field.field)]));
    TrackBar1->setValue(lesson.speed);
    SetProjection(lesson.projection);
    draw3d_->ShowProjection(lesson.projection);
    SetEyeDistance(lesson.eyeDistance);
    scene_.Method = lesson.axisMethod;
    // The check box must follow the lesson, because UpdateMatrices copies the box back into
    // scene_.Method and a stale box would undo the line above. If the window does not exist yet,
    // ShowMatrices sets the box when it creates it.
    if (matrices_) matrices_->SetUsesAtan2(lesson.axisMethod == AxisMethod::Atan2);
    RecomputeY2();
}

void TControl_Panel::OpenLessonFile(const QString& path) {
    const LessonReading reading = LoadLesson(path);
    // Returning before ApplyLesson leaves the panel as it was when the file is bad.
    if (!reading.problem.empty()) {
        reporter_(QString("Cannot open the lesson %1: %2").arg(QDir::toNativeSeparators(path), QString::fromStdString(reading.problem)));
        return;
    }
    ApplyLesson(reading.lesson);
}

void TControl_Panel::OpenLesson() {
    const QString path = QFileDialog::getOpenFileName(draw3d_.get(), "Open lesson", DocumentsFolder(), kLessonFilter);
    // The path is empty when the user cancels the dialog.
    if (!path.isEmpty()) OpenLessonFile(path);
}

void TControl_Panel::SaveLessonAs() {
    const QString path = QFileDialog::getSaveFileName(draw3d_.get(), "Save lesson as",
                                                      QDir(DocumentsFolder()).filePath("lesson.rotaxis"), kLessonFilter);
    if (path.isEmpty()) return;
    const QString problem = WriteWholeFile(path, QByteArray::fromStdString(LessonJson(CurrentLesson())));
    if (!problem.isEmpty()) reporter_(QString("Cannot save %1: %2").arg(QDir::toNativeSeparators(path), problem));
}

// A default Lesson holds the initial texts, speed, projection and eye distance, so a reset takes
// the same path as opening a file.
void TControl_Panel::ResetLesson() { ApplyLesson(Lesson{}); }

// Returns what to tell the user, or an empty text when all went well. A write problem comes before
// a fault in the turn, since then there is no new file to speak of.
QString TControl_Panel::SaveAnimation(const QString& path) {
    const Lesson lesson = CurrentLesson();
    const AnimationOutcome outcome =
        WriteTurnGif(path, lesson.texts, lesson.projection, lesson.eyeDistance, lesson.speed, lesson.axisMethod);
    if (!outcome.writeProblem.isEmpty()) return QString("Cannot save %1: %2").arg(QDir::toNativeSeparators(path), outcome.writeProblem);
    // The frames up to the fault are saved; the fault is shown as a Start shows it.
    return QString::fromStdString(outcome.fault.message);
}

void TControl_Panel::SaveAnimationAs() {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QString path = QFileDialog::getSaveFileName(draw3d_.get(), "Save animation as",
                                                      QDir(pictures).filePath("rotaxis.gif"), "GIF animations (*.gif)");
    if (path.isEmpty()) return;
    const QString problem = SaveAnimation(path);
    if (!problem.isEmpty()) reporter_(problem);
}

void TControl_Panel::ShowMatrices() {
    if (!matrices_) {
        matrices_ = std::make_unique<MatricesWindow>();
        // The check box starts from the method of the scene, which a lesson may have set.
        matrices_->SetUsesAtan2(scene_.Method == AxisMethod::Atan2);
        // Connected only after the box has its first value, so setting it does not already run
        // UpdateMatrices.
        connect(matrices_.get(), &MatricesWindow::choicesChanged, this, Guarded(&TControl_Panel::UpdateMatrices));
    }
    // The window must be visible before UpdateMatrices runs, which makes no report for a hidden
    // one.
    matrices_->show();
    matrices_->raise();
    UpdateMatrices();
}

void TControl_Panel::ShowPresentation() {
    if (!presentation_) {
        // The callback reads scene_.Shown anew at each call, so the window follows the scene of
        // the moment.
        presentation_ = std::make_unique<PresentationWindow>(*view_, [this] { return scene_.Shown; });
        // The keys of the turn and the view work in full screen too.
        const char* const shared[] = {"ShowMatricesAction", "PauseAction",    "StepForwardAction", "StepBackAction",
                                      "FinishedAction",     "TurnLeftAction", "TurnRightAction",   "TurnUpAction",
                                      "TurnDownAction",     "ZoomInAction",   "ZoomOutAction",     "HomeAction",
                                      "FitAction"};
        auto* separator = new QAction(presentation_.get());
        separator->setSeparator(true);
        presentation_->addAction(separator);
        // These are the view window's own action objects, not copies, so both windows share their
        // state and handlers. They are found by object name: renaming an action there means
        // changing the list above.
        for (const char* name : shared) presentation_->addAction(draw3d_->findChild<QAction*>(name));
        connect(draw3d_.get(), &ViewWindow::pictureChanged, presentation_.get(), qOverload<>(&QWidget::update));
    }
    presentation_->show();
    presentation_->raise();
}

// Keeps the text even while the matrices window is hidden or not yet created; it appears with the
// next report shown.
void TControl_Panel::RememberFault(const FaultReport& fault) {
    lastFault_ = QString::fromStdString(ErrorBoxText(fault.message));
    if (!fault.explanation.empty()) lastFault_ += " " + QString::fromStdString(fault.explanation);
    UpdateMatrices();
}

void TControl_Panel::UpdateMatrices() {
    if (!matrices_) return;
    // The check box decides how the next Start finds its angles.
    scene_.Method = matrices_->UsesAtan2() ? AxisMethod::Atan2 : AxisMethod::Classic;
    if (!matrices_->isVisible()) return;
    matrices_->ShowReport(MakeMatricesReport(Texts(), matrices_->HandAngleDegrees(), scene_.Method), lastFault_);
}
