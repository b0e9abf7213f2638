// The control panel's part in exploring the turn: the view window's requests
// reach the helpers that do them, and orbit, zoom, home and fit write the
// fields that the next picture reads.
#include <QAction>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

#include "control_panel.h"
#include "document_actions.h"
#include "error_report.h"
#include "exact_text.h"
#include "rotaxis/core.h"
#include "rotaxis/engine/command_line.h"
#include "rotaxis/engine/explore.h"
#include "rotaxis/engine/lesson.h"
#include "rotaxis/engine/number_format.h"
#include "view_window.h"
#include "window_hub.h"

using namespace rotaxis;

// Wires the view window's signals to their receivers: the panel itself for the view and the scene,
// runs_ for stepping and finishing, documents_ for files and windows_ for the other windows. It
// reads all of these pointers, so they must be set before it is called.
void ControlPanel::ConnectViewWindow() {
    ViewWindow* window = viewWindow_.get();
    RunController* runs = runs_;
    connect(window, &ViewWindow::orbitRequested, this, Guarded(this, &ControlPanel::OrbitBy));
    connect(window, &ViewWindow::zoomRequested, this, Guarded(this, &ControlPanel::ZoomBy));
    connect(window, &ViewWindow::homeRequested, this, Guarded(this, &ControlPanel::HomeView));
    connect(window, &ViewWindow::fitRequested, this, Guarded(this, &ControlPanel::FitTurn));
    connect(window, &ViewWindow::startOrPauseRequested, this, &ControlPanel::StartOrPause);
    connect(window, &ViewWindow::stepRequested, this, Guarded(runs, &RunController::StepBy));
    connect(window, &ViewWindow::finishedRequested, this, Guarded(runs, &RunController::ShowFinished));
    connect(window, &ViewWindow::projectionChosen, this, Guarded(this, &ControlPanel::SetProjection));
    connect(window, &ViewWindow::eyeDistanceRequested, this, Guarded(this, &ControlPanel::AskEyeDistance));
    DocumentActions* documents = documents_;
    connect(window, &ViewWindow::saveAnimationRequested, this, Guarded(documents, &DocumentActions::SaveAnimationAs));
    connect(window, &ViewWindow::saveLessonRequested, this, Guarded(documents, &DocumentActions::SaveLessonAs));
    connect(window, &ViewWindow::openLessonRequested, this, Guarded(documents, &DocumentActions::OpenLesson));
    connect(window, &ViewWindow::lessonChosen, this, Guarded(documents, &DocumentActions::OpenLessonFile));
    connect(window, &ViewWindow::resetRequested, this, Guarded(documents, &DocumentActions::ResetLesson));
    connect(window, &ViewWindow::aboutLessonRequested, this, &ControlPanel::ShowAboutLesson);
    connect(window, &ViewWindow::strictInputToggled, this, &ControlPanel::SetStrictInput);
    WindowHub* windows = windows_;
    connect(window, &ViewWindow::matricesRequested, this, Guarded(windows, &WindowHub::ShowMatrices));
    connect(window, &ViewWindow::presentationRequested, this, Guarded(windows, &WindowHub::ShowPresentation));
    // F2 and F5 in the panel too; the keys change nothing that shows.
    auto* matrices = new QAction("Show matrices", this);
    matrices->setObjectName("ShowMatricesAction");
    matrices->setShortcut(Qt::Key_F2);
    connect(matrices, &QAction::triggered, this, Guarded(windows, &WindowHub::ShowMatrices));
    // A shortcut works only once its action belongs to a widget; added to the panel, F2 is heard
    // while the panel's window is the active one.
    addAction(matrices);
    auto* presentation = new QAction("Presentation", this);
    presentation->setObjectName("ShowPresentationAction");
    presentation->setShortcut(Qt::Key_F5);
    connect(presentation, &QAction::triggered, this, Guarded(windows, &WindowHub::ShowPresentation));
    addAction(presentation);
    connect(window, &ViewWindow::closing, runs, &RunController::QuitWhenDone);
}

// Texts and edit fields share one index, so texts[i] must belong to the field at edits_[i].
void ControlPanel::SetTexts(const FieldTexts& texts) {
    for (size_t i = 0; i < texts.size(); ++i) {
        const QString text = ExactText(texts[i]);
        // Setting a text moves the caret to its end and clears the field's undo history, so a
        // field that already holds the text is left alone.
        if (edits_[i]->text() != text) edits_[i]->setText(text);
    }
}

// The pattern ZoomBy, HomeView and FitTurn follow too: read all the texts, work out a complete new
// set, write it, then call ShowExplored. That call comes last because the picture reads its view
// from the fields.
void ControlPanel::OrbitBy(double dAlfa, double dBeta) {
    // A depth of 1 still passes; from 2 on the request is dropped, not kept for later.
    if (runs_->Depth() > 1) return;
    const std::optional<FieldTexts> turned = Orbited(Texts(), dAlfa, dBeta);
    if (!turned) return;  // an angle field beyond the double range: nothing to turn from
    SetTexts(*turned);
    runs_->ShowExplored();
}

// Zooms by whole notches, with the sign giving the direction. The view window's present size goes
// along, as the visible window has to match the shape of the picture.
void ControlPanel::ZoomBy(int notches) {
    // Zero notches would change no field, so no new picture is asked for.
    if (runs_->Depth() > 1 || notches == 0) return;
    const std::optional<FieldTexts> zoomed = Zoomed(Texts(), notches, viewWindow_->width(), viewWindow_->height());
    if (!zoomed) return;
    SetTexts(*zoomed);
    runs_->ShowExplored();
}

// AtHome gives texts whatever the fields hold, so unlike the other three this has no way out for
// unusable fields.
void ControlPanel::HomeView() {
    if (runs_->Depth() > 1) return;
    SetTexts(AtHome(Texts(), viewWindow_->width(), viewWindow_->height()));
    runs_->ShowExplored();
}

// Needs the rotation method besides the texts and the picture size, because the space a turn
// sweeps depends on how its steps are computed. Without a result the fields and the picture stay
// as they are.
void ControlPanel::FitTurn() {
    if (runs_->Depth() > 1) return;
    const std::optional<FieldTexts> fitted =
        Fitted(Texts(), scene_.Method, viewWindow_->width(), viewWindow_->height());
    if (!fitted) return;
    SetTexts(*fitted);
    runs_->ShowExplored();
}

// Only stores the choice: unlike an orbit or a zoom, it asks for no new picture. SetEyeDistance
// does the same.
void ControlPanel::SetProjection(Projection kind) { scene_.Kind = kind; }

void ControlPanel::AskEyeDistance() {
    bool given = false;
    // The question opens on the distance in force, written as a number text, so OK without typing
    // reads that same text back.
    const QString distance = QString::fromStdString(ShortestNumberText(scene_.EyeDistance));
    const QString text = QInputDialog::getText(viewWindow_.get(), "Eye distance", kEyeDistanceQuestion,
                                               QLineEdit::Normal, distance, &given);
    // The flag tells Cancel from OK on an empty text, as both return an empty string. Cancel ends
    // quietly, while an empty text goes on to be read like any other.
    if (!given) return;
    const EyeDistanceReading reading = ReadEyeDistance(text.toStdString());
    // A refused text is not asked for again. The warning is given the old distance, which is still
    // in force because SetEyeDistance has not been reached.
    if (!reading.problem.empty()) {
        QMessageBox::warning(viewWindow_.get(), "Eye distance",
                             QString::fromStdString(EyeDistanceWarning(reading.problem, scene_.EyeDistance)));
        return;
    }
    SetEyeDistance(reading.distance);
}

void ControlPanel::SetEyeDistance(double distance) { scene_.EyeDistance = distance; }

void ControlPanel::ShowAboutLesson() {
    // Made on the heap because open() returns at once, with the box still showing; a local box
    // would vanish at the end of this method.
    auto* box = new QMessageBox(QMessageBox::Information, "About this lesson",
                                QString::fromStdString(AboutLesson(description_)), QMessageBox::Ok, viewWindow_.get());
    box->setObjectName("AboutLessonBox");
    // Each call makes a new box, so without this closed ones would pile up until the view window
    // is destroyed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
