#include "program_windows.h"

#include <QAction>
#include <QScreen>
#include <QStyle>
#include <exception>

#include "about_lesson_dialog.h"
#include "control_panel.h"
#include "document_actions.h"
#include "matrices_window.h"
#include "outer_placement.h"
#include "practice_window.h"
#include "presentation_window.h"
#include "session_actions.h"
#include "view_window.h"

using namespace rotaxis;

namespace {

// Shown, restored if it was minimized (a full screen stays full) and raised
// over the other windows: F2 and F5 find a window wherever it went.
void BringBack(QWidget& window) {
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
}

}  // namespace

ProgramWindows::ProgramWindows() {
    panel_ = std::make_unique<ControlPanel>(model_);
    model_.SetErrorReporter([this](const QString& message) { ShowErrorBox(panel_.get(), message); });
    CreateViewWindow();
    documents_ = new DocumentActions(model_, *viewWindow_);
    connect(viewWindow_.get(), &ViewWindow::frontEndRequested, this, &ProgramWindows::DoFrontEndAction);
    connect(viewWindow_.get(), &ViewWindow::exampleChosen, this, &ProgramWindows::OpenExample);
    // F2, F5 and the undo keys in the panel too; they change nothing that
    // shows there.
    for (const char* id : {"ShowMatricesAction", "PresentationAction", "UndoAction", "RedoAction"})
        panel_->addAction(viewWindow_->Actions().Action(id));
    panel_->show();
}

// The Matrices and Presentation windows read the session: they go before it.
ProgramWindows::~ProgramWindows() = default;

// The view window shows itself at its designed place; it then takes its
// caption, its size and its place beside the panel.
void ProgramWindows::CreateViewWindow() {
    viewWindow_ = std::make_unique<ViewWindow>(model_);
    viewWindow_->ShowCaption();
    viewWindow_->resize(500, 500);
    viewWindow_->move(400, 120);
    new OuterPlacement(*viewWindow_, QPoint(400, 120), std::nullopt);
    viewWindow_->setVisible(true);
}

void ProgramWindows::DoFrontEndAction(const QString& id) {
    // No exception may cross Qt's event loop: a failure ends the action with
    // the error box.
    try {
        if (id == "SaveAnimationAction") {
            documents_->SaveAnimationAs();
        } else if (id == "OpenLessonAction") {
            documents_->OpenLesson();
        } else if (id == "SaveLessonAction") {
            documents_->SaveLessonAs();
        } else if (id == "SaveWorksheetAction") {
            documents_->SaveWorksheetAs();
        } else if (id == "AboutLessonAction") {
            AskAboutLesson();
        } else if (id == "ShowMatricesAction") {
            ShowMatrices();
        } else if (id == "PresentationAction") {
            ShowPresentation();
        } else if (id == "PracticeAction") {
            ShowPractice();
        }
    } catch (const std::exception& failure) {
        model_.Report(ReportOf(failure));
    }
}

void ProgramWindows::OpenExample(const QString& path) { documents_->OpenExample(path); }

void ProgramWindows::AskAboutLesson() {
    auto* dialog = new AboutLessonDialog(model_, viewWindow_.get());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void ProgramWindows::ShowMatrices() {
    if (!matrices_) {
        matrices_ = std::make_unique<MatricesWindow>(model_);
        for (const char* id : {"UndoAction", "RedoAction"}) matrices_->addAction(viewWindow_->Actions().Action(id));
    }
    BringBack(*matrices_);
}

void ProgramWindows::ShowPresentation() {
    if (!presentation_) {
        presentation_ = std::make_unique<PresentationWindow>(model_);
        // The keys of the turn and the view work in full screen too.
        auto* separator = new QAction(presentation_.get());
        separator->setSeparator(true);
        presentation_->addAction(separator);
        for (const char* id :
             {"ShowMatricesAction", "PracticeAction", "UndoAction", "RedoAction", "PauseAction", "StepForwardAction",
              "StepBackAction", "FinishedAction", "TurnLeftAction", "TurnRightAction", "TurnUpAction", "TurnDownAction",
              "ZoomInAction", "ZoomOutAction", "HomeAction", "FitAction"})
            presentation_->addAction(viewWindow_->Actions().Action(id));
        // Centred on the screen, and with room for a frame on a small one: a
        // window manager's own first place could leave the legend below the
        // screen's edge.
        const QRect screen = presentation_->screen()->availableGeometry();
        const QSize size = presentation_->size().boundedTo(screen.size() * 9 / 10);
        presentation_->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, screen));
    }
    BringBack(*presentation_);
}

void ProgramWindows::ShowPractice() {
    if (!practice_) {
        practice_ = std::make_unique<PracticeWindow>(model_);
        // F2 and F5 from here too: a student looks at the picture while working.
        for (const char* id : {"ShowMatricesAction", "PresentationAction", "UndoAction", "RedoAction"})
            practice_->addAction(viewWindow_->Actions().Action(id));
    }
    if (practice_->Begin()) BringBack(*practice_);
}
