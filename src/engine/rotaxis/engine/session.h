#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rotaxis/scene_view.h"
#include "rotaxis/engine/decomposition_show.h"
#include "rotaxis/engine/fault_explanation.h"
#include "rotaxis/engine/fields.h"
#include "rotaxis/engine/lesson.h"
#include "rotaxis/engine/matrices_report.h"
#include "rotaxis/engine/practice.h"
#include "rotaxis/engine/presentation_drawing.h"
#include "rotaxis/start_scene.h"
#include "rotaxis/turn_player.h"
#include "rotaxis/view_navigation.h"

namespace rotaxis {

// What changed in a session, for its views to show again; a set of these.
enum SessionChange : unsigned {
    kFieldsChanged = 1u << 0,        // the texts of the fields
    kCaptionChanged = 1u << 1,       // the view's caption or the picture's description
    kFaultChanged = 1u << 2,         // the latest fault, for the Matrices view
    kChoicesChanged = 1u << 3,       // speed, projection, eye, method, check angle, strict input, description
    kPresentationChanged = 1u << 4,  // what the Presentation shows: the look, the decomposition, its scene
    kActionsChanged = 1u << 5,       // an action's enabled or checked state
    kSessionEnded = 1u << 6,         // Exit, or the last run played out after the view closed
    kFrameWaiting = 1u << 7,         // a frame of the innermost run began to wait: WaitingFrame()
    kPracticeChanged = 1u << 8,      // practice opened or closed, an answer typed, checked or revealed
};

// A practice under way, as the Practice views show it: the sheet (the
// scene, the tasks with their prompts and kinds), what is typed into each
// task's cells (one, three or sixteen, row by row), the results of the last
// Check, and whether the answers were revealed.
struct PracticeState {
    PracticeSheet sheet;
    std::map<std::string, std::vector<std::string>> typed;
    std::optional<PracticeResults> results;
    bool revealed = false;
    // Once revealed, the cells hold the answers, so a Check would score
    // itself: the last results stand.
    bool CanCheck() const { return !revealed; }
};

// Told what changed; a view reads the session again. The picture's pixels
// come apart, with the rectangle they changed in, as often as a line.
class SessionObserver {
public:
    virtual void SessionChanged(unsigned changes) = 0;
    virtual void PictureChanged(const PixelRect& area) { (void)area; }

protected:
    ~SessionObserver() = default;
};

// Which front end does an action: the session, or the front end itself
// because it needs a dialog, a window or a file (the session gives its
// caption and key all the same).
enum class ActionDoer { Session, FrontEnd };

// Where an action stands: the view's context menu, or the Presentation's.
enum class ActionPlace { View, Presentation };

// One entry of the actions table that both front ends build their menus,
// buttons and keys from. `shortcut` is written as Qt writes a key sequence
// in portable text ("Ctrl+Shift+Z", "Space", "Left", "F5"), several
// separated by "; "; empty for none. `id` is the action's object name.
struct SessionAction {
    std::string id;
    std::string caption;
    std::string shortcut;
    ActionPlace place = ActionPlace::View;
    ActionDoer doer = ActionDoer::Session;
    bool enabled = true;
    bool checkable = false;
    bool checked = false;
    // A line before it in the menu.
    bool separatorBefore = false;
    // The submenu it belongs to ("Projection", "Line width", "Colours"), or empty.
    std::string submenu;
};

// What the Presentation draws: the scene in its view, the legend when it is
// not the turn's own (and then the matrix of a stage), and the turned box
// by the check angle, except while the decomposition plays.
struct PresentationScene {
    const SceneView* view = nullptr;
    std::optional<TurnShown> turn;
    std::optional<DrawingCaption> caption;
    std::optional<CheckShown> check;
};

// One running program, whichever front end shows it: the fields as typed,
// the lesson and every choice it holds, the Starts played on the picture
// one tick at a time, the caption and the picture's description, the
// latest fault, exploring, the Presentation's scene and its decomposition,
// the undo history, and the actions table. A front end hands it input,
// ticks of its clock and the size of its texts, and shows what it says;
// every rule is here.
//
// Functions that can fail return the fault for the error box (failed false
// when none); none raises.
class Session final : private TurnPlayer::Listener {
public:
    // The most steps kept for undo.
    static constexpr int kUndoSteps = 200;
    // A pointer that slips less than this (pixels along x plus along y)
    // clicks and turns nothing, as a platform's start-drag distance.
    static constexpr int kDragDistance = 10;

    // A picture of W x H pixels, 500 x 500 as the view window's.
    explicit Session(int pictureWidth = kPictureSize, int pictureHeight = kPictureSize);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    void AddObserver(SessionObserver* observer);
    void RemoveObserver(SessionObserver* observer);

    // The size of the window that shows the picture, whose shape Y2 follows
    // when a scale field is left, a lesson opens or the view zooms, comes
    // home or fits; the picture's own size as long as none is given.
    void SetViewSize(int width, int height);

    // ---- The fields.
    const FieldTexts& Texts() const { return texts_; }
    const std::string& Text(Field field) const { return texts_[static_cast<size_t>(field)]; }
    // Typing: a field's text. Typing on in the same field is one undo step.
    void SetField(Field field, std::string text);
    // How the texts become numbers: strict once "Check what is typed" is on.
    InputReading Reading() const { return ReadingOf(lesson_); }
    // While practising it stays on; the choice takes effect when the
    // practice closes.
    void SetStrictInput(bool on);
    FieldTexts TextsToRead() const { return TextsAsRead(texts_, Reading()); }
    // Under strict input, why the field, or the first of all, stops a Start;
    // empty when it does not.
    std::string FieldRefusal(Field field) const;
    std::string StartRefusal() const;
    // Leaving X1, X2 or Y1: Y2 such that one unit has the same length along
    // both axes of the picture; part of the field's undo step.
    FaultReport LeaveScaleField();
    // Leaving a field for another control ends its typing: typing there
    // again is a step of its own.
    void LeaveField() { stepOpen_ = false; }

    // ---- The lesson and its choices.
    Lesson CurrentLesson() const;
    // Opens a lesson, an example or Reset (the initial lesson): one undo
    // step. Y2 is computed as opening a lesson does (it keeps its text
    // where that faults: the fault is returned); a picture already drawn is
    // drawn again, finished, from the new fields unless strict input
    // refuses them.
    FaultReport OpenLesson(const Lesson& lesson);
    FaultReport Reset() { return OpenLesson(Lesson{}); }
    int Speed() const { return lesson_.speed; }
    void SetSpeed(int speed);
    Projection ProjectionKind() const { return lesson_.projection; }
    void SetProjection(Projection kind);
    double EyeDistance() const { return lesson_.eyeDistance; }
    // From its text; returns why it cannot, as the warning says it, or an
    // empty text.
    std::string SetEyeDistance(std::string_view text);
    AxisMethod Method() const { return lesson_.axisMethod; }
    void SetAxisMethod(AxisMethod method);
    // The Matrices view's "Check a turn by": a finite number of degrees, else
    // the default. A new angle other than one step shows the turned box.
    double CheckAngle() const { return lesson_.checkAngle; }
    void SetCheckAngle(std::string_view text);
    const std::string& Description() const { return lesson_.description; }
    // "About this lesson…" edits it.
    void SetDescription(std::string description);
    const PresentationLook& Look() const { return lesson_.presentation; }
    void SetLook(const PresentationLook& look);

    // ---- The runs.
    // A Start is ignored once kMaxNestedRuns runs are nested or the session
    // ends; under strict input a field that is not a number refuses it.
    bool CanStart() const { return !ended_ && !endWhenRunsDone_ && player_.Depth() < TurnPlayer::kMaxNestedRuns; }
    FaultReport Start();
    // Space: a Start when no run is under way, else pause or resume.
    FaultReport StartOrPause();
    // A tick of the front end's clock: the next frame of the innermost run,
    // unless it is paused or `held` (a dialog or a menu is open), or a replay
    // of an explored view was waiting: it comes instead.
    FaultReport Tick(bool held = false);
    // The interval until the next tick, in milliseconds, by the speed.
    int TickInterval() const;
    bool Running() const { return !ended_ && player_.Running(); }
    int Depth() const { return ended_ ? 0 : player_.Depth(); }
    bool Paused() const { return Running() && player_.Paused(); }
    // The frame the innermost run waits for; 0 when none runs.
    int WaitingFrame() const { return Running() ? player_.WaitingFrame() : 0; }
    // The step the picture shows (frames and steps: TurnPlayer).
    int StepShown() const;
    void TogglePause();
    // Paused: one frame forward or back. After a run: a step of it drawn again.
    FaultReport StepBy(int steps);
    // After a run: the finished picture again.
    void ShowFinished();
    // A replay of an explored view waits until the front end has handled
    // the events at hand, so that a drag's moves replay once.
    bool ReplayPending() const { return replayPending_; }
    FaultReport ReplayIfPending();
    // Exit: every run ends at once; nothing starts, plays or changes any more.
    void End();
    // The view closed: the session ends once every run has played its
    // frames, paused ones included; at once when none runs.
    void EndWhenRunsDone();
    bool Ended() const { return ended_; }

    // ---- What is shown.
    const SceneView& View() const { return view_; }
    const StartScene& Scene() const { return scene_; }
    int PictureWidth() const { return view_.Image.Width(); }
    int PictureHeight() const { return view_.Image.Height(); }
    // The view window's caption, with the step while a turn is paused or
    // stepped through after it ended.
    std::string Caption() const;
    // What a screen reader says of the picture.
    const std::string& PictureDescription() const { return pictureDescription_; }
    // The latest fault of a Start, a run or Y2, and why, as the Matrices
    // view tells it; empty once a Start succeeds.
    const std::string& LastFault() const { return lastFault_; }
    MatricesReport Matrices() const;
    // The pixels changed since the last call: the smallest rectangle that
    // holds them all, empty when none did.
    PixelRect TakeChangedPixels();

    // ---- Exploring. None opens an error box: where the fields fault, the
    // picture shows what a Start would leave. While Starts are nested the
    // view keeps still.
    FaultReport Orbit(double dAlfa, double dBeta);
    FaultReport Zoom(int notches);
    FaultReport Home();
    FaultReport Fit();
    // A wheel's turn in eighths of a degree (a notch is 120), or a browser's
    // in pixels or lines; whole notches zoom, the rest adds up.
    FaultReport WheelEighths(double eighths);
    FaultReport WheelPixels(double delta, bool inLines);
    // A pointer pressed, moved and released: past kDragDistance the view
    // turns so that the scene follows the hand. One drag is one undo step.
    void PointerDown(double x, double y);
    FaultReport PointerMove(double x, double y);
    void PointerUp();
    // Two fingers apart `scale` times as far as when they touched. One
    // pinch is one undo step.
    void BeginPinch();
    FaultReport Pinch(double scale);
    void EndPinch();

    // ---- Undo.
    bool CanUndo() const { return position_ > 0; }
    bool CanRedo() const { return position_ < history_.size(); }
    FaultReport Undo();
    FaultReport Redo();

    // ---- The Presentation.
    // What it draws now: the stage of the decomposition; else the turn of
    // the picture, or the scene of the fields while they changed since the
    // picture did and no run plays; the description's first line heading
    // the legend unless `headed` is false (a handout's caption says it).
    PresentationScene Presentation(bool headed = true);
    bool ShowingDecomposition() const { return play_.has_value(); }
    // D: the decomposition of the fields' axis, turned by the check angle,
    // shown or left.
    void ShowDecomposition(bool shown);
    void ToggleDecomposition() { ShowDecomposition(!ShowingDecomposition()); }
    // Its clock, every DecompositionPlay::kTickMilliseconds; returns whether
    // it should go on ticking.
    bool TickDecomposition();
    // Forward: a moving factor ends at once, or the next one moves; back: to
    // the stage before. Space pauses its clock.
    void StepDecomposition(int steps);
    void PauseDecomposition();
    bool DecompositionClockRunning() const { return play_ && !play_->AtEnd(); }
    DecompositionMoment Moment() const { return play_ ? play_->Moment() : DecompositionMoment{}; }
    bool DecompositionPaused() const { return play_ && play_->Paused(); }

    // ---- Practice. "Practice…" opens it; unused, nothing changes.
    // Opens a practice of the fields' scene, or of the variant the
    // student's key picks (its P, Q and check angle then typed into the
    // fields and the check angle, one undo step). Strict input is on while
    // practising. Returns why there can be none (a field beyond the double
    // range), or an empty text.
    std::string OpenPractice(std::string_view studentKey = {});
    // Strict input back as it was before.
    void ClosePractice();
    bool Practising() const { return practice_.has_value(); }
    // None when not practising.
    const PracticeState* Practice() const { return practice_ ? &*practice_ : nullptr; }
    // Typing into cell `cell` of a task; an unknown task or cell is ignored.
    void SetAnswerText(std::string_view taskId, int cell, std::string text);
    // Check: every task right, wrong (with its mistake and feedback) or
    // unanswered, the score and the result code. Typing into a cell clears
    // them.
    bool CanCheck() const { return practice_ && practice_->CanCheck(); }
    const PracticeResults& CheckAnswers();
    // Reveal: only when the lesson allows it; the answers go into the cells.
    bool CanReveal() const { return practice_ && practice_->sheet.revealAllowed; }
    void RevealAnswers();
    // While practising, until the answers are revealed, the Matrices report
    // and the decomposition keep back what the tasks ask.
    bool PracticeHides() const { return practice_ && !practice_->revealed; }

    // ---- Actions.
    std::vector<SessionAction> Actions() const;
    // Does the session's action `id`; false for an unknown id, a disabled
    // one or one the front end does.
    bool Trigger(std::string_view id, FaultReport* fault = nullptr);

private:
    // What undo brings back: the texts, and for a lesson every choice.
    struct Snapshot {
        FieldTexts texts;
        Lesson lesson;
    };
    enum class StepKind { Typing, Lesson, Exploring, Drag };
    struct HistoryStep {
        StepKind kind;
        int detail;  // the field typed in, or the drag
        Snapshot before, after;
    };

    void FrameWaiting(int frame) override;
    void RunEnded() override;
    template <typename Step>
    FaultReport RunReported(Step&& step);
    FaultReport Failed(const FaultReport& fault);
    void RememberFault(const FaultReport& fault);
    void DrawWithoutWaiting(int endAt);
    FaultReport ShowExplored();
    // Exploring gives the fields `texts`; none leaves them as they are.
    FaultReport Explored(const std::optional<FieldTexts>& texts);
    bool ExploringHeld() const { return ended_ || endWhenRunsDone_ || player_.Depth() > 1; }
    void SceneFromLesson();
    // The lesson's choices as chosen: strict input as it will be once a
    // practice closes.
    Lesson ChosenLesson() const;
    Snapshot Capture() const { return {texts_, ChosenLesson()}; }
    // A step of the history ends here, from `before`; typing on in one field
    // and one drag go on the step before. A step that changed nothing is none.
    void Record(StepKind kind, int detail, Snapshot before);
    FaultReport Restore(const Snapshot& snapshot, bool choicesToo);
    void Notify(unsigned changes);
    // While practising, a lesson's choice of strict input waits for the
    // practice to close; strict input stays on.
    void KeepStrictWhilePractising();

    FieldTexts texts_ = InitialFieldTexts();
    Lesson lesson_;
    SceneView view_;
    StartScene scene_;
    TurnPlayer player_;
    // Since the latest Start or exploring redraw, when no run is under way:
    // the frame up to whose wait the picture is drawn, kFrameCount + 1 when
    // finished, 0 before any.
    int drawnToFrame_ = 0;
    bool replayPending_ = false;
    bool ended_ = false;
    bool endWhenRunsDone_ = false;
    std::string pictureDescription_;
    std::string lastFault_;
    PixelRect changed_;
    // The size of the window that shows the picture.
    int viewWidth_, viewHeight_;
    // The fields changed since the picture did: the Presentation shows them.
    bool fieldsAhead_ = true;
    // Wheel movement short of a notch, in eighths of a degree.
    double wheelEighths_ = 0;
    int pinchNotches_ = 0;
    // The exact window of the last zoom and the texts it wrote: the fields'
    // rounding must not walk a run of zooms away from its centre.
    std::optional<WindowRange> zoomedWindow_;
    FieldTexts zoomedTexts_;
    // The pointer: where it was pressed or last turned the view.
    bool pointerDown_ = false;
    bool dragging_ = false;
    double pointerX_ = 0, pointerY_ = 0;
    bool pinching_ = false;
    // Counts the drags and pinches, so that each is one undo step.
    int gesture_ = 0;
    // The Presentation's fields scene, in a view of its own, and the
    // decomposition.
    SceneView fieldsView_;
    std::optional<DecompositionShow> decomposition_;
    std::optional<DecompositionPlay> play_;
    // The check angle when the turned box last followed it.
    double followedAngle_ = kDefaultHandAngleDegrees;
    // The steps done, then those undone (from position_ on).
    std::vector<HistoryStep> history_;
    size_t position_ = 0;
    // A step of another kind, or an undo, ends the step that typing or a drag goes on.
    bool stepOpen_ = false;
    std::vector<SessionObserver*> observers_;
    std::optional<PracticeState> practice_;
    // Strict input before practice turned it on.
    bool strictBeforePractice_ = false;
    // A student's key types its axis and angle into the fields: the lesson
    // before it, and the texts and angle the key typed. Closing the practice
    // brings the lesson back while the fields still hold the key's axis, so
    // that what is saved next is not a student's variant by mistake.
    std::optional<Lesson> lessonBeforeKey_;
    FieldTexts keyTexts_;
    double keyAngle_ = 0;
};

}  // namespace rotaxis
