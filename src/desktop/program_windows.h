#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "error_report.h"
#include "session_model.h"

class ControlPanel;
class DocumentActions;
class MatricesWindow;
class PracticeWindow;
class PresentationWindow;
class ViewWindow;

// The program's windows over its one session: the control panel, the view
// window, which is the main window, and the Matrices window (F2), the
// Presentation (F5) and the Practice window, created when first asked for
// and kept while the program runs. It does the actions that the session leaves to the desktop, and
// lends the view window's keys to the other windows.
class ProgramWindows : public QObject {
    Q_OBJECT

public:
    // Both windows stand on the screen: the view window first, then the panel.
    ProgramWindows();
    ~ProgramWindows() override;

    SessionModel& Model() { return model_; }
    rotaxis::Session& Session() { return model_.Session(); }
    ControlPanel* Panel() const { return panel_.get(); }
    ViewWindow* View() const { return viewWindow_.get(); }
    DocumentActions& Documents() const { return *documents_; }
    MatricesWindow* Matrices() const { return matrices_.get(); }
    PresentationWindow* Presentation() const { return presentation_.get(); }
    PracticeWindow* Practice() const { return practice_.get(); }

    // Where the failures go; the standard error box over the panel unless
    // replaced.
    void SetErrorReporter(ErrorReporter reporter) { model_.SetErrorReporter(std::move(reporter)); }

public slots:
    // Created at first, shown, restored and raised.
    void ShowMatrices();
    void ShowPresentation();
    // A practice opened, unless one is open, and its window shown.
    void ShowPractice();

private slots:
    void DoFrontEndAction(const QString& id);
    void OpenExample(const QString& path);
    // "About this lesson…", in a dialog that does not wait.
    void AskAboutLesson();

private:
    void CreateViewWindow();

    SessionModel model_;
    std::unique_ptr<ControlPanel> panel_;
    std::unique_ptr<ViewWindow> viewWindow_;
    DocumentActions* documents_ = nullptr;
    std::unique_ptr<MatricesWindow> matrices_;
    std::unique_ptr<PresentationWindow> presentation_;
    std::unique_ptr<PracticeWindow> practice_;
};
