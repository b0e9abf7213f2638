#pragma once

#include <QWidget>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "error_report.h"
#include "lesson_file.h"
#include "rotaxis/engine/fault_explanation.h"
#include "rotaxis/engine/fields.h"
#include "rotaxis/start_scene.h"
#include "run_controller.h"

class DocumentActions;
class QLineEdit;
class QSlider;
class ViewWindow;
class WindowHub;

// The control panel: the fields of the box, the axis, the view and the
// visible window, the speed track bar, Start and Exit. It owns the view
// window, the scene that every Start works on, and the helpers that play the
// turn, keep the documents and open the other windows.
class ControlPanel : public QWidget {
    Q_OBJECT

public:
    explicit ControlPanel(QWidget* parent = nullptr);
    ~ControlPanel() override;

    ViewWindow* View() const { return viewWindow_.get(); }
    QLineEdit* Edit(Field field) const { return edits_[static_cast<size_t>(field)]; }
    RunController& Runs() const { return *runs_; }
    DocumentActions& Documents() const { return *documents_; }
    WindowHub& Windows() const { return *windows_; }
    // What the fields read now, one text each.
    FieldTexts Texts() const;
    // How the texts become numbers: strict once "Check what is typed" is
    // ticked.
    InputReading Reading() const { return strictInput_ ? InputReading::Strict : InputReading::Program; }
    // The texts as the reading hands them to the program's rules.
    FieldTexts TextsToRead() const { return TextsAsRead(Texts(), Reading()); }
    // Strict input on or off: every field is marked or unmarked at once.
    void SetStrictInput(bool on);
    // What the runs share, for tests and measurements to look at.
    const rotaxis::StartScene& Scene() const { return scene_; }

    // Where the faults of the handlers go; the standard error box unless
    // replaced.
    void SetErrorReporter(ErrorReporter reporter) { reporter_ = std::move(reporter); }
    void Report(const QString& message) const { reporter_(message); }

    // Stores the visible window from the scale fields and shows the top that
    // gives both picture axes the same scale. May raise a fault.
    void SetY2();

    // Lessons: every field, the speed, the scene's settings, the check angle,
    // the Presentation's look and strict input, and the description and key
    // order of the lesson last opened.
    Lesson CurrentLesson() const;
    // Fills the fields as typing would, without starting a run; Y2 is then
    // recomputed as when a scale field is left, with its error box, and a
    // picture already drawn is drawn again from the lesson.
    void ApplyLesson(const Lesson& lesson);

    void SetProjection(rotaxis::Projection kind);
    // The eye's distance from the origin in the central and spherical
    // projections, above 1.
    void SetEyeDistance(double distance);

    // The Start button's action: reads the fields, draws the static scene
    // and lets the turn play from the next tick on. Under strict input a
    // field that is not a number stops it first, with an error box naming it.
    void StartTurn();
    // Space: a Start when no turn is under way, else pause or resume.
    void StartOrPause();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetupControls();
    void CreateViewWindow();
    void ConnectViewWindow();

    // Under strict input, a field that is not a number gets a red frame and
    // says why to a screen reader; otherwise, and once it holds a number,
    // it looks as it always does.
    void MarkIfNotANumber(Field field);
    // Hides the view window and ends the program at once.
    void Exit();
    // A Start or a run that failed: the error box, the picture's
    // description, and the reason kept for the Matrices window.
    void ShowFailure(const FaultReport& fault);

    // Exploring the turn, from the view window's mouse, keys and menu. None
    // of these opens an error box: where the fields fault, the picture shows
    // what a Start would leave at that fault. While Starts are nested the
    // view keeps still: a replay would mix their positions.
    void OrbitBy(double dAlfa, double dBeta);
    void ZoomBy(int notches);
    void HomeView();
    void FitTurn();
    void AskEyeDistance();
    // "About this lesson…": the description of the lesson last opened, in a
    // box that does not wait.
    void ShowAboutLesson();
    // Types each text that differs from its field's into the field.
    void SetTexts(const FieldTexts& texts);

    // Runs a handler; a failure goes to the reporter. Returns the failure,
    // with why it arose, or a report of none when the handler ran to its end.
    template <typename Handler>
    FaultReport ReportFaults(Handler&& handler);
    // A slot whose failures end in the error box instead of crossing Qt's
    // event loop.
    template <typename Object, typename... Args>
    auto Guarded(Object* object, void (Object::*slot)(Args...)) {
        return [this, object, slot](Args... args) { ReportFaults([&] { (object->*slot)(args...); }); };
    }
    // How Y2's text comes from the other fields.
    using TopReading = std::string (*)(const FieldTexts& texts, rotaxis::TDraw3D& view, int W, int H);
    // SetY2, its text read by `read`, with its faults in the error box;
    // returns whether it ran to its end.
    bool RecomputeY2(TopReading read = ReadEqualScale);
    void ShowTop(TopReading read);
    void ReleaseButtonsLeftDown();

    std::array<QLineEdit*, kFieldCount> edits_{};
    QSlider* speed_ = nullptr;
    // The picture outlives the window that shows it.
    std::unique_ptr<rotaxis::TDraw3D> view_;
    std::unique_ptr<ViewWindow> viewWindow_;
    rotaxis::StartScene scene_;
    ErrorReporter reporter_;
    RunController* runs_ = nullptr;
    DocumentActions* documents_ = nullptr;
    WindowHub* windows_ = nullptr;
    std::string description_;
    std::vector<std::string> keyOrder_;
    bool strictInput_ = false;
};

template <typename Handler>
FaultReport ControlPanel::ReportFaults(Handler&& handler) {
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
