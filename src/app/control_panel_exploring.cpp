// The control panel's part in exploring the turn: the view window's requests
// reach the helpers that do them, and orbit, zoom, home and fit write the
// fields that the next picture reads.
#include <QAction>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <cmath>

#include "command_line.h"
#include "control_panel.h"
#include "document_actions.h"
#include "error_report.h"
#include "rotaxis/core.h"
#include "view_window.h"
#include "window_hub.h"

using namespace rotaxis;

namespace {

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

void ControlPanel::ConnectViewWindow() {
    ViewWindow* window = viewWindow_.get();
    RunController* runs = runs_;
    connect(window, &ViewWindow::orbitRequested, this, Guarded(this, &ControlPanel::OrbitBy));
    connect(window, &ViewWindow::zoomRequested, this, Guarded(this, &ControlPanel::ZoomBy));
    connect(window, &ViewWindow::homeRequested, this, Guarded(this, &ControlPanel::HomeView));
    connect(window, &ViewWindow::fitRequested, this, Guarded(this, &ControlPanel::FitTurn));
    connect(window, &ViewWindow::pauseToggled, this, Guarded(runs, &RunController::TogglePause));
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
    WindowHub* windows = windows_;
    connect(window, &ViewWindow::matricesRequested, this, Guarded(windows, &WindowHub::ShowMatrices));
    connect(window, &ViewWindow::presentationRequested, this, Guarded(windows, &WindowHub::ShowPresentation));
    // F2 and F5 in the panel too; the keys change nothing that shows.
    auto* matrices = new QAction("Show matrices", this);
    matrices->setObjectName("ShowMatricesAction");
    matrices->setShortcut(Qt::Key_F2);
    connect(matrices, &QAction::triggered, this, Guarded(windows, &WindowHub::ShowMatrices));
    addAction(matrices);
    auto* presentation = new QAction("Presentation", this);
    presentation->setObjectName("ShowPresentationAction");
    presentation->setShortcut(Qt::Key_F5);
    connect(presentation, &QAction::triggered, this, Guarded(windows, &WindowHub::ShowPresentation));
    addAction(presentation);
    connect(window, &ViewWindow::closing, runs, &RunController::QuitWhenDone);
}

void ControlPanel::SetText(Field field, double value, int decimals) {
    Edit(field)->setText(ShortDecimal(value, decimals));
}

void ControlPanel::OrbitBy(double dAlfa, double dBeta) {
    if (runs_->Depth() > 1) return;
    try {
        const ViewAngles turned = TurnView({NumberOf(Edit(Field::Alfa)), NumberOf(Edit(Field::Beta))}, dAlfa, dBeta);
        SetText(Field::Alfa, turned.Alfa, 2);
        SetText(Field::Beta, turned.Beta, 2);
    } catch (const FloatingPointFault&) {
        return;  // an angle field beyond the double range: nothing to turn from
    }
    runs_->ShowExplored();
}

void ControlPanel::ZoomBy(int notches) {
    if (runs_->Depth() > 1 || notches == 0) return;
    try {
        const WindowRange zoomed = ZoomWindow(NumberOf(Edit(Field::X1)), NumberOf(Edit(Field::X2)),
                                              NumberOf(Edit(Field::Y1)), NumberOf(Edit(Field::Y2)),
                                              std::pow(kZoomPerNotch, notches), viewWindow_->width(),
                                              viewWindow_->height());
        SetVisibleWindow(zoomed);
    } catch (const FloatingPointFault&) {
        return;
    }
    runs_->ShowExplored();
}

void ControlPanel::SetVisibleWindow(const WindowRange& window) {
    SetText(Field::X1, window.X1, 4);
    SetText(Field::X2, window.X2, 4);
    SetText(Field::Y1, window.Y1, 4);
    SetY2();
}

void ControlPanel::HomeView() {
    if (runs_->Depth() > 1) return;
    for (const Field field : {Field::Alfa, Field::Beta, Field::X1, Field::X2, Field::Y1})
        Edit(field)->setText(Describe(field).initialText);
    try {
        SetY2();
    } catch (const FloatingPointFault&) {
        // The view window has no width: Y2 keeps its text, as leaving a field would.
    }
    runs_->ShowExplored();
}

void ControlPanel::FitTurn() {
    if (runs_->Depth() > 1) return;
    try {
        const FieldTexts texts = Texts();
        TDraw3D scratch;
        StartScene scene = scene_;
        ::ReadSetting(texts, scratch, scene);
        scratch.SetView(scene.Alfa, scene.Beta);
        ::ReadBox(texts, scene);
        SetVisibleWindow(::FitTurn(scratch, scene, viewWindow_->width(), viewWindow_->height()));
    } catch (const FloatingPointFault&) {
        return;
    }
    runs_->ShowExplored();
}

void ControlPanel::SetProjection(Projection kind) { scene_.Kind = kind; }

void ControlPanel::AskEyeDistance() {
    bool given = false;
    const QString text = QInputDialog::getText(viewWindow_.get(), "Eye distance",
                                               "Distance of the eye from the origin, above 1:", QLineEdit::Normal,
                                               QString::number(scene_.EyeDistance), &given);
    if (!given) return;
    const EyeDistanceReading reading = ReadEyeDistance(text);
    if (!reading.problem.isEmpty()) {
        QString problem = reading.problem;
        problem[0] = problem[0].toUpper();
        QMessageBox::warning(viewWindow_.get(), "Eye distance",
                             QString("%1; it stays %2.").arg(problem, QString::number(scene_.EyeDistance)));
        return;
    }
    SetEyeDistance(reading.distance);
}

void ControlPanel::SetEyeDistance(double distance) { scene_.EyeDistance = distance; }
