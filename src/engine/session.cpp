/*
 * Runs one lesson's working state without a window: the texts of the fields, the lesson's choices,
 * the turn being played, undo, practice and the table of actions. A change to the fields captures
 * a snapshot, writes the new texts, calls Record and then tells observers through flags which
 * parts to fetch again. The player draws into view_, whose image reports its changed pixels back
 * here, while fieldsView_ serves the Presentation when the fields have moved on from the picture.
 * A front end calls Tick for the turn and TickDecomposition for the factors. A change of view
 * during a running turn is held back as a pending replay until the next Tick, StepBy or Start.
 */
#include "rotaxis/engine/session.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "rotaxis/animation.h"
#include "rotaxis/engine/command_line.h"
#include "rotaxis/engine/explore.h"
#include "rotaxis/engine/number_format.h"
#include "rotaxis/engine/presentation_scene.h"
#include "rotaxis/engine/view_texts.h"
#include "rotaxis/view_navigation.h"

namespace rotaxis {

namespace {

// A wheel's notch is 120 eighths of a degree; a browser's is 100 pixels or
// 3 lines.
constexpr double kEighthsPerNotch = 120;
constexpr double kPixelsPerNotch = 100;
constexpr double kLinesPerNotch = 3;

// The smallest rectangle that holds both.
PixelRect Union(const PixelRect& a, const PixelRect& b) {
    // An empty rectangle must not count: {0, 0, 0, 0} joined with {50, 60, 10, 10} would otherwise
    // give {0, 0, 60, 70} instead of the second alone.
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    const int32_t left = std::min(a.x, b.x);
    const int32_t top = std::min(a.y, b.y);
    // Right and bottom lie just past the last pixel. {10, 10, 20, 20} and {25, 5, 10, 10} give
    // left 10, top 5, right 35, bottom 30, so {10, 5, 25, 25}.
    const int32_t right = std::max(a.x + a.width, b.x + b.width);
    const int32_t bottom = std::max(a.y + a.height, b.y + b.height);
    return {left, top, right - left, bottom - top};
}

// Compares the lessons as JSON, so a difference counts only if LessonJson writes it. Record relies
// on this to tell whether a step changed anything.
bool SameLesson(const Lesson& a, const Lesson& b) { return LessonJson(a) == LessonJson(b); }

// Whether the lesson's file itself said what its key holds.
bool LessonSays(const Lesson& lesson, std::string_view key) {
    return std::find(lesson.keyOrder.begin(), lesson.keyOrder.end(), key) != lesson.keyOrder.end();
}

// One row of the actions table: how it looks, when it can be done and is
// checked, and what the session does (null: the front end does it).
struct ActionRow {
    // Trigger looks the row up by this text and takes the first match, so it must be unique in the
    // table.
    const char* id;
    const char* caption;
    // Several shortcuts stand in one text, parted by "; ", as Redo's do; empty for none.
    const char* shortcut;
    ActionPlace place;
    // Empty for an action that stands in the menu itself; rows with the same text belong to one
    // submenu.
    const char* submenu;
    bool separatorBefore;
    // Asked by Actions for the look and again by Trigger before running, so a front end with an
    // old list cannot run what is no longer enabled.
    bool (*enabled)(const Session&);
    // Null: not checkable.
    bool (*checked)(const Session&);
    FaultReport (*run)(Session&);
};

// For rows without a condition of their own. Actions and Trigger still turn them off once the
// session has ended.
bool Always(const Session&) { return true; }

// The width is a template argument because the table holds plain function pointers, which cannot
// carry a value: each width gets a function of its own. Goes through SetLook, which keeps the
// range and tells the observers.
template <int Width>
FaultReport SetLineWidth(Session& session) {
    PresentationLook look = session.Look();
    look.lineWidth = Width;
    session.SetLook(look);
    return {};
}
template <int Width>
bool LineWidthIs(const Session& session) {
    return session.Look().lineWidth == Width;
}

// The flag to flip is named by a pointer to member, so this one template serves turnedBox,
// cornerLabels, labels and trace.
template <bool PresentationLook::*Shown>
FaultReport ToggleLook(Session& session) {
    PresentationLook look = session.Look();
    look.*Shown = !(look.*Shown);
    session.SetLook(look);
    return {};
}
template <bool PresentationLook::*Shown>
bool LookShows(const Session& session) {
    return session.Look().*Shown;
}

template <PresentationLook::Palette Palette>
FaultReport SetPalette(Session& session) {
    PresentationLook look = session.Look();
    look.palette = Palette;
    session.SetLook(look);
    return {};
}
template <PresentationLook::Palette Palette>
bool PaletteIs(const Session& session) {
    return session.Look().palette == Palette;
}

template <Projection Kind>
FaultReport SetProjectionTo(Session& session) {
    session.SetProjection(Kind);
    return {};
}
template <Projection Kind>
bool ProjectionIs(const Session& session) {
    return session.ProjectionKind() == Kind;
}

// Serves twice: as the check mark of "Show the decomposition" and as the condition that frees
// Right, Left, Space and Esc for the decomposition only while it shows.
bool Decomposing(const Session& session) { return session.ShowingDecomposition(); }

// The view's context menu, in its order, then the Presentation's, which
// Start heads. The decomposition's keys follow "Show the decomposition";
// no other action of the Presentation has them, so that a front end that
// looks for a key there finds them before the turn's.
const ActionRow kActionRows[] = {
    {"SavePictureAction", "Save picture as\u2026", "Ctrl+S", ActionPlace::View, "", false, Always, nullptr, nullptr},
    {"SaveAnimationAction", "Save animation as\u2026", "Ctrl+Shift+S", ActionPlace::View, "", false, Always, nullptr,
     nullptr},
    {"OpenLessonAction", "Open lesson\u2026", "Ctrl+O", ActionPlace::View, "", true, Always, nullptr, nullptr},
    {"SaveLessonAction", "Save lesson as\u2026", "", ActionPlace::View, "", false, Always, nullptr, nullptr},
    {"ResetAction", "Reset every field", "", ActionPlace::View, "", false, Always, nullptr,
     [](Session& s) { return s.Reset(); }},
    {"AboutLessonAction", "About this lesson\u2026", "", ActionPlace::View, "", false, Always, nullptr, nullptr},
    {"StrictInputAction", "Check what is typed", "", ActionPlace::View, "", false,
     [](const Session& s) { return !s.Practising(); },
     [](const Session& s) { return s.Reading() == InputReading::Strict; },
     [](Session& s) {
         // Flips the reading in force. The row is disabled during a practice, when SetStrictInput
         // would hold the reading strict whichever way it was asked.
         s.SetStrictInput(s.Reading() != InputReading::Strict);
         return FaultReport{};
     }},
    {"ShowMatricesAction", "Show matrices\u2026", "F2", ActionPlace::View, "", false, Always, nullptr, nullptr},
    {"PresentationAction", "Presentation\u2026", "F5", ActionPlace::View, "", false, Always, nullptr, nullptr},
    {"PracticeAction", "Practice\u2026", "", ActionPlace::View, "", false, Always, nullptr, nullptr},
    {"SaveWorksheetAction", "Save worksheet\u2026", "", ActionPlace::View, "", false, Always, nullptr, nullptr},
    {"UndoAction", "Undo", "Ctrl+Z", ActionPlace::View, "", true, [](const Session& s) { return s.CanUndo(); },
     nullptr, [](Session& s) { return s.Undo(); }},
    {"RedoAction", "Redo", "Ctrl+Shift+Z; Ctrl+Y", ActionPlace::View, "", false,
     [](const Session& s) { return s.CanRedo(); }, nullptr, [](Session& s) { return s.Redo(); }},
    {"PauseAction", "Start, pause or resume the turn", "Space", ActionPlace::View, "", true, Always, nullptr,
     [](Session& s) { return s.StartOrPause(); }},
    {"StepForwardAction", "Step forward", "Right", ActionPlace::View, "", false, Always, nullptr,
     [](Session& s) { return s.StepBy(1); }},
    {"StepBackAction", "Step back", "Left", ActionPlace::View, "", false, Always, nullptr,
     [](Session& s) { return s.StepBy(-1); }},
    {"FinishedAction", "Finished picture", "End", ActionPlace::View, "", false, Always, nullptr,
     [](Session& s) {
         s.ShowFinished();
         return FaultReport{};
     }},
    {"TurnLeftAction", "Turn the view left", "Ctrl+Left", ActionPlace::View, "", true, Always, nullptr,
     [](Session& s) { return s.Orbit(-kKeyTurnDegrees, 0); }},
    {"TurnRightAction", "Turn the view right", "Ctrl+Right", ActionPlace::View, "", false, Always, nullptr,
     [](Session& s) { return s.Orbit(kKeyTurnDegrees, 0); }},
    {"TurnUpAction", "Look from higher up", "Ctrl+Up", ActionPlace::View, "", false, Always, nullptr,
     [](Session& s) { return s.Orbit(0, kKeyTurnDegrees); }},
    {"TurnDownAction", "Look from lower down", "Ctrl+Down", ActionPlace::View, "", false, Always, nullptr,
     [](Session& s) { return s.Orbit(0, -kKeyTurnDegrees); }},
    {"ZoomInAction", "Zoom in", "+", ActionPlace::View, "", false, Always, nullptr,
     [](Session& s) { return s.Zoom(1); }},
    {"ZoomOutAction", "Zoom out", "-", ActionPlace::View, "", false, Always, nullptr,
     [](Session& s) { return s.Zoom(-1); }},
    {"HomeAction", "Initial view", "Home", ActionPlace::View, "", false, Always, nullptr,
     [](Session& s) { return s.Home(); }},
    {"FitAction", "Fit the trace", "F", ActionPlace::View, "", false, Always, nullptr,
     [](Session& s) { return s.Fit(); }},
    {"ParallelProjectionAction", "Parallel", "", ActionPlace::View, "Projection", true, Always,
     ProjectionIs<Projection::Parallel>, SetProjectionTo<Projection::Parallel>},
    {"CentralProjectionAction", "Central", "", ActionPlace::View, "Projection", false, Always,
     ProjectionIs<Projection::Central>, SetProjectionTo<Projection::Central>},
    {"SphericalProjectionAction", "Spherical", "", ActionPlace::View, "Projection", false, Always,
     ProjectionIs<Projection::Spherical>, SetProjectionTo<Projection::Spherical>},
    {"EyeDistanceAction", "Eye distance\u2026", "", ActionPlace::View, "", false, Always, nullptr, nullptr},

    {"StartAction", "Start", "", ActionPlace::Presentation, "", false, Always, nullptr,
     [](Session& s) { return s.Start(); }},
    {"ShowDecompositionAction", "Show the decomposition", "D", ActionPlace::Presentation, "", false,
     [](const Session& s) { return !s.PracticeHides(); }, Decomposing,
     [](Session& s) {
         s.ToggleDecomposition();
         return FaultReport{};
     }},
    {"DecompositionForwardAction", "Next factor", "Right", ActionPlace::Presentation, "", false, Decomposing, nullptr,
     [](Session& s) {
         s.StepDecomposition(1);
         return FaultReport{};
     }},
    {"DecompositionBackAction", "Factor before", "Left", ActionPlace::Presentation, "", false, Decomposing, nullptr,
     [](Session& s) {
         s.StepDecomposition(-1);
         return FaultReport{};
     }},
    {"DecompositionPauseAction", "Pause or resume the decomposition", "Space", ActionPlace::Presentation, "", false,
     Decomposing, nullptr,
     [](Session& s) {
         s.PauseDecomposition();
         return FaultReport{};
     }},
    {"LeaveDecompositionAction", "Leave the decomposition", "Esc", ActionPlace::Presentation, "", false, Decomposing,
     nullptr,
     [](Session& s) {
         s.ShowDecomposition(false);
         return FaultReport{};
     }},
    {"ShowTurnedBoxAction", "Show the turn by the check angle", "A", ActionPlace::Presentation, "", false, Always,
     LookShows<&PresentationLook::turnedBox>, ToggleLook<&PresentationLook::turnedBox>},
    {"LabelCornersAction", "Label the corners", "", ActionPlace::Presentation, "", false, Always,
     LookShows<&PresentationLook::cornerLabels>, ToggleLook<&PresentationLook::cornerLabels>},
    {"LineWidth1Action", "1 pixel", "", ActionPlace::Presentation, "Line width", false, Always, LineWidthIs<1>,
     SetLineWidth<1>},
    {"LineWidth2Action", "2 pixels", "", ActionPlace::Presentation, "Line width", false, Always, LineWidthIs<2>,
     SetLineWidth<2>},
    {"LineWidth3Action", "3 pixels", "", ActionPlace::Presentation, "Line width", false, Always, LineWidthIs<3>,
     SetLineWidth<3>},
    {"LineWidth4Action", "4 pixels", "", ActionPlace::Presentation, "Line width", false, Always, LineWidthIs<4>,
     SetLineWidth<4>},
    {"LineWidth5Action", "5 pixels", "", ActionPlace::Presentation, "Line width", false, Always, LineWidthIs<5>,
     SetLineWidth<5>},
    {"LineWidth6Action", "6 pixels", "", ActionPlace::Presentation, "Line width", false, Always, LineWidthIs<6>,
     SetLineWidth<6>},
    {"LabelsAction", "Labels", "", ActionPlace::Presentation, "", false, Always, LookShows<&PresentationLook::labels>,
     ToggleLook<&PresentationLook::labels>},
    {"TraceAction", "Trace", "T", ActionPlace::Presentation, "", false, Always, LookShows<&PresentationLook::trace>,
     ToggleLook<&PresentationLook::trace>},
    {"ProgramPaletteAction", "The program's colours", "", ActionPlace::Presentation, "Colours", false, Always,
     PaletteIs<PresentationLook::Palette::Program>, SetPalette<PresentationLook::Palette::Program>},
    {"ColourBlindPaletteAction", "Colour-blind safe colours", "", ActionPlace::Presentation, "Colours", false, Always,
     PaletteIs<PresentationLook::Palette::ColourBlind>, SetPalette<PresentationLook::Palette::ColourBlind>},
    {"SavePresentationAction", "Save presentation as\u2026", "Ctrl+S", ActionPlace::Presentation, "", true, Always,
     nullptr, nullptr},
    {"FullScreenAction", "Full screen", "F11", ActionPlace::Presentation, "", false, Always, nullptr, nullptr},
};

}  // namespace

// The player works on this session's own view_ and scene_, so what the methods below write there
// is what the player draws from.
Session::Session(int pictureWidth, int pictureHeight)
    : player_(view_, scene_, this),
      pictureDescription_(kPictureBeforeFirstStart),
      viewWidth_(pictureWidth),
      viewHeight_(pictureHeight) {
    // Sized before the listener is in place, so this does not reach it; the whole picture is
    // marked as changed at the end instead.
    view_.SetPictureSize(pictureWidth, pictureHeight);
    fieldsView_.SetPictureSize(pictureWidth, pictureHeight);
    SceneFromLesson();
    // Whatever changes the picture (a Start, a frame, exploring) shows the
    // turn of the fields as they are now in the Presentation.
    view_.Image.SetChangeListener([this](const PixelRect& area) {
        if (area.Empty()) return;
        changed_ = Union(changed_, area);
        // Cleared before the observers are told, so that one asking for the Presentation from its
        // callback already gets view_.
        fieldsAhead_ = false;
        for (SessionObserver* observer : observers_) observer->PictureChanged(area);
    });
    // The first TakeChangedPixels hands out the whole picture, even if nothing has been drawn yet.
    changed_ = {0, 0, pictureWidth, pictureHeight};
}

// The listener holds this and touches other members, so it is taken off before the members are
// destroyed.
Session::~Session() { view_.Image.SetChangeListener(nullptr); }

// Keeps a bare pointer and does not own it: the observer must be removed before it is destroyed.
// One added twice is told twice, and a single RemoveObserver takes out both entries.
void Session::AddObserver(SessionObserver* observer) { observers_.push_back(observer); }

void Session::RemoveObserver(SessionObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void Session::Notify(unsigned changes) {
    // A copy: an observer may go while it is told.
    const std::vector<SessionObserver*> observers = observers_;
    for (SessionObserver* observer : observers) observer->SessionChanged(changes);
}

// Only notes the size for later zooms, Home, Fit and the equal scale. It neither resizes the
// pictures nor redraws or notifies.
void Session::SetViewSize(int width, int height) {
    viewWidth_ = width;
    viewHeight_ = height;
}

// ---- The fields.

void Session::SetField(Field field, std::string text) {
    std::string& kept = texts_[static_cast<size_t>(field)];
    // The same text again must not make an undo step or mark the fields as ahead of the picture.
    if (kept == text) return;
    // Must be taken before the text is written: Record compares it with the state after and keeps
    // it as what Undo goes back to.
    const Snapshot before = Capture();
    kept = std::move(text);
    // From here until the picture's pixels next change, Presentation builds its scene from the
    // fields instead of showing the last picture's.
    fieldsAhead_ = true;
    // The field's number is the step's detail, so further typing in the same field joins this step
    // and typing in another begins a new one.
    Record(StepKind::Typing, static_cast<int>(field), before);
    Notify(kFieldsChanged | kPresentationChanged | kActionsChanged);
}

void Session::SetStrictInput(bool on) {
    // A practice checks what is typed; closing it restores the choice.
    if (practice_) {
        strictBeforePractice_ = on;
        on = true;
    }
    // With a practice open, on is true by now whatever was passed. So the first call after opening
    // one turns strict reading on, and later calls change only the choice kept for afterwards and
    // return here.
    if (lesson_.strictInput == on) return;
    lesson_.strictInput = on;
    Notify(kChoicesChanged | kPresentationChanged | kActionsChanged);
}

std::string Session::FieldRefusal(Field field) const {
    return Reading() == InputReading::Strict ? RefusedByStrictInput(texts_, field) : std::string();
}

// Empty when the fields may be read. Start turns a refusal into a failed report; OpenLesson,
// Restore and Presentation ask it so as not to draw what Start would refuse.
std::string Session::StartRefusal() const {
    return Reading() == InputReading::Strict ? RefusedByStrictInput(texts_) : std::string();
}

FaultReport Session::LeaveScaleField() {
    // Part of the step that typed in the field left, if it is still open.
    const Snapshot before = Capture();
    // Computes Y2 for an equal scale from the other fields. If the reading throws, the assignment
    // is not reached and Y2 keeps its text.
    const FaultReport fault = ArithmeticFaultIn([this] {
        texts_[static_cast<size_t>(Field::Y2)] = ReadEqualScale(TextsToRead(), view_, viewWidth_, viewHeight_);
    });
    if (fault.failed) RememberFault(fault);
    if (texts_ != before.texts) {
        // The computed Y2 joins the typing that led to it by moving that step's end, so one Undo
        // takes back both. With no typing step open it becomes a step of its own, under Y2.
        if (stepOpen_ && position_ > 0 && history_[position_ - 1].kind == StepKind::Typing) {
            history_[position_ - 1].after = Capture();
        } else {
            Record(StepKind::Typing, static_cast<int>(Field::Y2), before);
        }
        Notify(kFieldsChanged | kPresentationChanged | kActionsChanged);
    }
    return fault;
}

// ---- The lesson.

void Session::SceneFromLesson() {
    // scene_ holds its own copies of these three choices. Code that writes one of them in lesson_
    // must call this afterwards, or the next drawing still uses the old one.
    scene_.Kind = lesson_.projection;
    scene_.EyeDistance = lesson_.eyeDistance;
    scene_.Method = lesson_.axisMethod;
}

// During a practice lesson_.strictInput is forced to true; this gives back the user's own choice
// instead. The texts are still those the lesson was opened with; CurrentLesson replaces them.
Lesson Session::ChosenLesson() const {
    Lesson lesson = lesson_;
    if (practice_) lesson.strictInput = strictBeforePractice_;
    return lesson;
}

Lesson Session::CurrentLesson() const {
    Lesson lesson = ChosenLesson();
    // Typing changes texts_ and not lesson_.texts, so a lesson taken from here must get the
    // present ones.
    lesson.texts = texts_;
    return lesson;
}

FaultReport Session::OpenLesson(const Lesson& lesson) {
    const Snapshot before = Capture();
    // Y2 keeps its text where computing it faults.
    const std::string top = Text(Field::Y2);
    lesson_ = lesson;
    // Follows straight after lesson_ is replaced: the new lesson's strictInput is taken as the
    // user's choice and strict reading is forced again, before any field is read.
    KeepStrictWhilePractising();
    texts_ = lesson.texts;
    texts_[static_cast<size_t>(Field::Y2)] = top;
    // A lesson's check angle other than one step shows its turned box,
    // unless the lesson says itself whether it shows.
    if (!LessonSays(lesson, "turnedBox") && lesson.checkAngle != followedAngle_ &&
        lesson.checkAngle != kDefaultHandAngleDegrees)
        lesson_.presentation.turnedBox = true;
    // Remembers the angle already acted on. If the user hides the turned box with A and the same
    // angle comes again, from a lesson or from SetCheckAngle, the box stays hidden.
    followedAngle_ = lesson.checkAngle;
    SceneFromLesson();
    const FaultReport fault = ArithmeticFaultIn([this] {
        texts_[static_cast<size_t>(Field::Y2)] = ReadEqualScaleOfLesson(TextsToRead(), view_, viewWidth_, viewHeight_);
    });
    if (fault.failed) RememberFault(fault);
    // Recorded only once Y2 is settled, so that Redo brings it back too. The kind Lesson makes
    // Undo restore the choices along with the texts; -1 stands for no field.
    Record(StepKind::Lesson, -1, before);
    // What a Start would refuse is not drawn either.
    if (StartRefusal().empty() && !player_.Running() && drawnToFrame_ != 0) DrawWithoutWaiting(kFrameCount + 1);
    // Set after the drawing, whose changed pixels would clear it again. With no turn running, the
    // Presentation is then built from the opened lesson's fields.
    fieldsAhead_ = true;
    Notify(kFieldsChanged | kChoicesChanged | kPresentationChanged | kActionsChanged | kCaptionChanged);
    return fault;
}

void Session::SetSpeed(int speed) {
    // Keeps to the ends of the speed track bar, where 1 is the fastest: 0 becomes 1 and 12 becomes
    // 10.
    lesson_.speed = std::clamp(speed, 1, 10);
    Notify(kChoicesChanged);
}

// Does not redraw the picture or record an undo step. The actions are told because their check
// marks show the projection.
void Session::SetProjection(Projection kind) {
    lesson_.projection = kind;
    SceneFromLesson();
    Notify(kChoicesChanged | kPresentationChanged | kActionsChanged);
}

std::string Session::SetEyeDistance(std::string_view text) {
    const EyeDistanceReading reading = ReadEyeDistance(text);
    // A text that cannot be used leaves the old distance in place, and the warning is given that
    // distance. An empty result means the new one was taken.
    if (!reading.problem.empty()) return EyeDistanceWarning(reading.problem, lesson_.eyeDistance);
    lesson_.eyeDistance = reading.distance;
    SceneFromLesson();
    Notify(kChoicesChanged | kPresentationChanged);
    return {};
}

void Session::SetAxisMethod(AxisMethod method) {
    lesson_.axisMethod = method;
    SceneFromLesson();
    Notify(kChoicesChanged | kPresentationChanged);
}

void Session::SetCheckAngle(std::string_view text) {
    // A text that gives no finite number falls back to the default angle instead of being refused.
    const double angle = ReadFiniteNumber(text).value_or(kDefaultHandAngleDegrees);
    lesson_.checkAngle = angle;
    // A check by another angle than one step is worth seeing, once it is
    // chosen; A hides it again.
    if (angle != followedAngle_ && angle != kDefaultHandAngleDegrees) lesson_.presentation.turnedBox = true;
    followedAngle_ = angle;
    Notify(kChoicesChanged | kPresentationChanged | kActionsChanged);
}

void Session::SetDescription(std::string description) {
    lesson_.description = std::move(description);
    Notify(kChoicesChanged | kPresentationChanged);
}

void Session::SetLook(const PresentationLook& look) {
    lesson_.presentation = look;
    // The look is copied whole and then only its width is brought into range, so callers may pass
    // any width.
    lesson_.presentation.lineWidth =
        std::clamp(look.lineWidth, PresentationLook::kThinnest, PresentationLook::kThickest);
    Notify(kPresentationChanged | kActionsChanged);
}

// ---- The runs.

FaultReport Session::Start() {
    // Returns an empty report, not a fault, when a Start is not possible, so the caller shows
    // nothing.
    if (!CanStart()) return {};
    // Comes before anything is read into view_ or scene_, so a refused Start leaves the picture
    // and a running turn as they were.
    if (std::string refused = StartRefusal(); !refused.empty()) return {true, std::move(refused), {}};
    // A replay that fails is told, then the Start begins.
    const FaultReport replay = ReplayIfPending();
    const FieldTexts texts = TextsToRead();
    try {
        ReadSetting(texts, view_, scene_);
        player_.Begin([&texts](StartScene& scene) { ReadBox(texts, scene); });
    } catch (const std::exception& failure) {
        // Before Failed, not after: RunEnded describes the picture as finished, and Failed then
        // replaces that with the error's text.
        RunEnded();
        return Failed(ReportOf(failure));
    }
    // A Start under way shows no fault of an earlier one.
    if (!lastFault_.empty()) {
        lastFault_.clear();
        Notify(kFaultChanged);
    }
    Notify(kCaptionChanged | kActionsChanged | kPresentationChanged);
    // A fault in the held-back replay is still reported, although this Start went through.
    return replay;
}

FaultReport Session::StartOrPause() {
    if (!Running()) return Start();
    TogglePause();
    return {};
}

FaultReport Session::Tick(bool held) {
    // A held tick is dropped, not saved up: the turn goes on one tick at a time afterwards,
    // without catching up.
    if (ended_ || held) return {};
    // The replay takes the place of this tick's frame. Many moves of a drag between two ticks only
    // set the flag again, so they cost one replay together.
    if (replayPending_ && player_.Running()) return ReplayIfPending();
    // The turn may have ended since the view changed; the request must not reach a later turn.
    replayPending_ = false;
    return RunReported([this] { player_.Tick(); });
}

// Worked out from the speed at each call, so a front end that asks again after every tick follows
// the track bar during a turn.
int Session::TickInterval() const { return TickIntervalMilliseconds(lesson_.speed); }

// Turns an exception from the player into a report and closes the run, so that Tick, StepBy and a
// replay fail alike.
template <typename Step>
FaultReport Session::RunReported(Step&& step) {
    try {
        step();
    } catch (const std::exception& failure) {
        RunEnded();
        return Failed(ReportOf(failure));
    }
    return {};
}

// Call after RunEnded, which would overwrite the error text set here as the picture's description.
FaultReport Session::Failed(const FaultReport& fault) {
    pictureDescription_ = ErrorBoxText(fault.message);
    RememberFault(fault);
    Notify(kCaptionChanged | kActionsChanged);
    return fault;
}

void Session::RememberFault(const FaultReport& fault) {
    // Stays until the next Start gets under way, which clears it; ticks and steps that succeed
    // leave it.
    lastFault_ = LastFaultOf(fault);
    Notify(kFaultChanged);
}

// Frames count from 1 and steps from 0: while frame 38 waits, step 37 is on show.
void Session::FrameWaiting(int frame) {
    pictureDescription_ = PictureStepDescription(frame - 1);
    Notify(kCaptionChanged | kFrameWaiting);
}

void Session::RunEnded() {
    // One past the last frame stands for the finished picture. It is set after a failed run as
    // well, so later steps start from there.
    drawnToFrame_ = kFrameCount + 1;
    pictureDescription_ = kPictureFinished;
    unsigned changes = kCaptionChanged | kActionsChanged | kPresentationChanged;
    // Ends the session only when no run is left, and ended_ keeps kSessionEnded from being sent
    // twice.
    if (endWhenRunsDone_ && !player_.Running() && !ended_) {
        ended_ = true;
        changes |= kSessionEnded;
    }
    Notify(changes);
}

int Session::StepShown() const {
    if (player_.Running()) return player_.WaitingFrame() - 1;
    // drawnToFrame_ is 0 before any turn, 1 to kFrameCount for a picture standing at a step, and
    // kFrameCount + 1 when finished. The result is therefore 0 both before any turn and at the
    // first step.
    return drawnToFrame_ == 0 ? 0 : drawnToFrame_ - 1;
}

void Session::TogglePause() {
    // No pausing once the session waits for its runs to finish: a paused run would keep it from
    // ending.
    if (ended_ || endWhenRunsDone_ || !player_.Running()) return;
    player_.TogglePause();
    Notify(kCaptionChanged | kActionsChanged);
}

FaultReport Session::StepBy(int steps) {
    if (ended_ || endWhenRunsDone_) return {};
    if (player_.Running()) {
        // First, so that the step is taken in the view the fields now describe.
        const FaultReport replay = ReplayIfPending();
        const FaultReport step = RunReported([&] { player_.StepBy(steps); });
        // Only one report can be returned; the step's fault goes before the replay's.
        return step.failed ? step : replay;
    }
    if (drawnToFrame_ == 0) return {};  // no turn yet
    // With no run going, a step is a fresh drawing up to another frame. One step back from the
    // finished picture gives frame kFrameCount, which is step kFrameCount - 1; at either end the
    // frame stays the same and nothing is drawn.
    const int frame = std::clamp(drawnToFrame_ + steps, 1, kFrameCount + 1);
    if (frame != drawnToFrame_) DrawWithoutWaiting(frame);
    return {};
}

void Session::ShowFinished() {
    // Leaves a running turn alone, and draws nothing before the first turn or when the picture is
    // finished already.
    if (!ended_ && !player_.Running() && drawnToFrame_ != 0 && drawnToFrame_ != kFrameCount + 1)
        DrawWithoutWaiting(kFrameCount + 1);
}

// A fault leaves the picture as a Start would; the next Start shows the
// error box.
void Session::DrawWithoutWaiting(int endAt) {
    // Set with the description before drawing, because observers hear of changed pixels during the
    // drawing and may ask for the step or the caption then.
    drawnToFrame_ = endAt;
    pictureDescription_ = endAt > kFrameCount ? std::string(kPictureFinished) : PictureStepDescription(endAt - 1);
    try {
        // Plays up to endAt without pausing between frames: 38 leaves step 37 standing,
        // kFrameCount + 1 the finished picture. Only floating-point faults are caught here; other
        // exceptions go on to the caller.
        PlayFieldsWithoutWaiting(TextsToRead(), view_, scene_, endAt);
    } catch (const FloatingPointFault& fault) {
        pictureDescription_ = ErrorBoxText(fault.what());
    }
    Notify(kCaptionChanged | kPresentationChanged);
}

FaultReport Session::ShowExplored() {
    // Draws even when there was no Start yet, unlike OpenLesson and Restore, so a first orbit or
    // zoom already brings up a finished picture.
    if (!player_.Running()) {
        DrawWithoutWaiting(kFrameCount + 1);
        return {};
    }
    const FieldTexts texts = TextsToRead();
    // The running turn replays in the new view, if the view can be built.
    try {
        // Tries the new view on a scratch view and a copy of the scene. If it cannot be built, the
        // running turn keeps its view, though the fields keep the values explored to.
        SceneView scratch;
        StartScene scene = scene_;
        ReadSetting(texts, scratch, scene);
        scratch.SetPictureSize(view_.Image.Width(), view_.Image.Height());
        SetUpView(scratch, scene);
    } catch (const FloatingPointFault&) {
        return {};
    }
    ReadSetting(texts, view_, scene_);
    // Only asked for here; the next Tick, StepBy or Start carries it out.
    replayPending_ = true;
    return {};
}

FaultReport Session::ReplayIfPending() {
    // The flag is cleared whether or not a turn runs, so one request leads to at most one replay.
    if (!std::exchange(replayPending_, false) || !Running()) return {};
    return RunReported([this] { player_.ReplayInNewView(); });
}

void Session::End() {
    if (ended_) return;
    ended_ = true;
    Notify(kSessionEnded | kActionsChanged | kCaptionChanged);
}

void Session::EndWhenRunsDone() {
    if (!player_.Running()) {
        End();
        return;
    }
    // The runs play their frames out unseen, and nothing can start or pause
    // them any more.
    endWhenRunsDone_ = true;
    // A paused run would never finish, and the session with it. endWhenRunsDone_ is set before
    // this, so a run that ends right away already ends the session.
    player_.ResumeAll();
    Notify(kActionsChanged);
}

// ---- What is shown.

std::string Session::Caption() const {
    const bool paused = Paused();
    // A drawn picture that stands at a step, neither absent (0) nor finished (kFrameCount + 1). A
    // turn that runs unpaused gets the plain caption.
    const bool stepping = !player_.Running() && drawnToFrame_ >= 1 && drawnToFrame_ <= kFrameCount;
    return ViewCaption(paused || stepping ? std::optional(StepShown()) : std::nullopt, paused);
}

MatricesReport Session::Matrices() const {
    // The matrices would give away what the practice asks for, so the report carries only the
    // reason.
    if (PracticeHides()) {
        MatricesReport hidden;
        hidden.hidden = kMatricesHiddenWhilePractising;
        return hidden;
    }
    return MakeMatricesReport(texts_, lesson_.checkAngle, lesson_.axisMethod, Reading());
}

// Taking the area also empties it, so it suits a single reader: a second call gets only what has
// changed since the first.
PixelRect Session::TakeChangedPixels() { return std::exchange(changed_, PixelRect{}); }

// ---- Exploring.

FaultReport Session::Explored(const std::optional<FieldTexts>& texts) {
    if (!texts) return {};  // a field beyond the double range: nothing to explore from
    const Snapshot before = Capture();
    texts_ = *texts;
    // During a drag or pinch the gesture's number is the detail, so its many moves become one undo
    // step. A key or wheel notch is recorded as Exploring, which Record does not join, so each one
    // is undone by itself.
    Record(dragging_ || pinching_ ? StepKind::Drag : StepKind::Exploring, gesture_, before);
    Notify(kFieldsChanged | kActionsChanged);
    return ShowExplored();
}

FaultReport Session::Orbit(double dAlfa, double dBeta) {
    if (ExploringHeld()) return {};
    return Explored(Orbited(texts_, dAlfa, dBeta));
}

FaultReport Session::Zoom(int notches) {
    if (ExploringHeld() || notches == 0) return {};
    // The exact window of the last zoom, while the fields still show what it
    // wrote: the zoom's centre stays where it was.
    const WindowRange* exactBefore = zoomedWindow_ && texts_ == zoomedTexts_ ? &*zoomedWindow_ : nullptr;
    WindowRange exactAfter;
    const std::optional<FieldTexts> zoomed = Zoomed(texts_, notches, viewWidth_, viewHeight_, exactBefore, &exactAfter);
    const FaultReport report = Explored(zoomed);
    // The exact window is kept only if the fields still hold this zoom's texts; an observer told
    // by Explored may have changed them. The next zoom compares the texts again before using it.
    if (zoomed && texts_ == *zoomed) {
        zoomedWindow_ = exactAfter;
        zoomedTexts_ = texts_;
    }
    return report;
}

FaultReport Session::Home() {
    if (ExploringHeld()) return {};
    return Explored(AtHome(texts_, viewWidth_, viewHeight_));
}

FaultReport Session::Fit() {
    if (ExploringHeld()) return {};
    return Explored(Fitted(texts_, lesson_.axisMethod, viewWidth_, viewHeight_));
}

FaultReport Session::WheelEighths(double eighths) {
    wheelEighths_ += eighths;
    // Fine wheels send parts of a notch, and the cast cuts towards zero in both directions. Three
    // events of 50 add up to 150: one notch is zoomed on the third and 30 is left for the next
    // event.
    const int notches = static_cast<int>(wheelEighths_ / kEighthsPerNotch);
    wheelEighths_ -= notches * kEighthsPerNotch;
    return Zoom(notches);
}

FaultReport Session::WheelPixels(double delta, bool inLines) {
    // Down (a positive delta) zooms out, as a wheel turned towards the user.
    return WheelEighths(-delta * kEighthsPerNotch / (inLines ? kLinesPerNotch : kPixelsPerNotch));
}

void Session::PointerDown(double x, double y) {
    pointerDown_ = true;
    dragging_ = false;
    pointerX_ = x;
    pointerY_ = y;
    // A new number for each press keeps two drags in a row from joining into one undo step.
    ++gesture_;
}

FaultReport Session::PointerMove(double x, double y) {
    if (!pointerDown_) return {};
    const double dx = x - pointerX_, dy = y - pointerY_;
    // Once the drag begins, the turn counts from the press, so the scene
    // stays under the hand.
    if (!dragging_ && std::abs(dx) + std::abs(dy) < kDragDistance) return {};
    // From now on each move turns by the distance from the last one. The first turns by the whole
    // way from the press, so the distance used to recognise a drag is not lost.
    dragging_ = true;
    pointerX_ = x;
    pointerY_ = y;
    if (dx == 0 && dy == 0) return {};
    // The signs make the scene follow the pointer: a move right turns the view the way "Turn the
    // view left" does, and a move down looks from higher up, as "Look from higher up" does.
    return Orbit(-kDragDegreesPerPixel * dx, kDragDegreesPerPixel * dy);
}

void Session::PointerUp() { pointerDown_ = dragging_ = false; }

void Session::BeginPinch() {
    pinchNotches_ = 0;
    pinching_ = true;
    // Gives this pinch its own undo step, apart from a drag or pinch just before it.
    ++gesture_;
}

FaultReport Session::Pinch(double scale) {
    // Written this way round so that not-a-number is turned away together with zero and negative
    // scales, whose logarithm would be of no use.
    if (!(scale > 0)) return {};
    // The scale counts from the start of the pinch, so the logarithm gives the whole notches
    // reached so far, cut towards zero.
    const int notches = static_cast<int>(std::log(scale) / std::log(kZoomPerNotch));
    // Only the difference from the last call is zoomed: going from 2 notches to 3 zooms by 1, and
    // closing the fingers back to 1 zooms by -2.
    const int more = notches - std::exchange(pinchNotches_, notches);
    return Zoom(more);
}

void Session::EndPinch() { pinching_ = false; }

// ---- Undo.

void Session::Record(StepKind kind, int detail, Snapshot before) {
    const Snapshot after = Capture();
    // Calls that changed neither the texts nor the lesson leave the history alone, including the
    // steps that Redo could still bring back.
    if (after.texts == before.texts && SameLesson(after.lesson, before.lesson)) return;
    const bool goesOn = (kind == StepKind::Typing || kind == StepKind::Drag) && stepOpen_ && position_ > 0 &&
                        position_ == history_.size() && history_[position_ - 1].kind == kind &&
                        history_[position_ - 1].detail == detail;
    if (goesOn) {
        HistoryStep& step = history_[position_ - 1];
        // Only the end of the step moves; its start stays. Typing "1", "12", "125" into one field
        // makes one step that Undo takes back whole.
        step.after = after;
        // Typed back to where it began (a field's own undo): no step.
        if (step.after.texts == step.before.texts && SameLesson(step.after.lesson, step.before.lesson)) {
            history_.pop_back();
            --position_;
            stepOpen_ = false;
        }
        return;
    }
    // position_ counts the steps in force. After five steps and two undos it is 3, and a new
    // change drops the two that could have been redone.
    history_.resize(position_);
    history_.push_back({kind, detail, std::move(before), after});
    // Past the limit the oldest step goes, and its state can no longer be reached. position_ is
    // set afterwards so that it fits the shortened list.
    if (history_.size() > static_cast<size_t>(kUndoSteps)) history_.erase(history_.begin());
    position_ = history_.size();
    stepOpen_ = true;
}

FaultReport Session::Undo() {
    if (!CanUndo()) return {};
    // Steps back first, then reads the step at the new position. A typing or exploring step
    // restores only the texts, so choices made since, such as the projection, stay; a Lesson step
    // restores both.
    const HistoryStep& step = history_[--position_];
    return Restore(step.before, step.kind == StepKind::Lesson);
}

FaultReport Session::Redo() {
    if (!CanRedo()) return {};
    const HistoryStep& step = history_[position_++];
    return Restore(step.after, step.kind == StepKind::Lesson);
}

FaultReport Session::Restore(const Snapshot& snapshot, bool choicesToo) {
    // Typing after an undo or redo must begin a new step and not extend the one just restored.
    stepOpen_ = false;
    texts_ = snapshot.texts;
    if (choicesToo) {
        lesson_ = snapshot.lesson;
        KeepStrictWhilePractising();
        // The restored angle counts as seen already, so setting it again does not bring back a
        // hidden turned box.
        followedAngle_ = lesson_.checkAngle;
        SceneFromLesson();
    }
    fieldsAhead_ = true;
    Notify(kFieldsChanged | kChoicesChanged | kPresentationChanged | kActionsChanged);
    // The picture follows as exploring's would: a running turn replays in
    // the view brought back, a picture drawn is drawn again, finished.
    if (player_.Running()) return ShowExplored();
    if (drawnToFrame_ != 0 && StartRefusal().empty()) DrawWithoutWaiting(kFrameCount + 1);
    return {};
}

// ---- The Presentation.

PresentationScene Session::Presentation(bool headed) {
    PresentationScene shown;
    // The picture's own scene serves while it matches the fields, and during a turn even if the
    // fields were typed in since.
    if (!fieldsAhead_ || Running()) {
        shown.view = &view_;
        shown.turn = scene_.Shown;
    } else if (std::string refused = StartRefusal(); !refused.empty()) {
        // What a Start would refuse under strict input is not drawn either.
        shown.view = &fieldsView_;
        shown.caption = DrawingCaption{std::move(refused), {}, {}};
    } else {
        shown.view = &fieldsView_;
        // Builds in fieldsView_, so the picture in view_ is left alone. The result holds a pointer
        // to that view: it must not outlive the session, and a later call may rebuild the view
        // under it.
        shown.turn = FieldsScene(TextsToRead(), scene_, fieldsView_);
        // Without M, or faulted, the turn's own legend says why.
        if (shown.turn && shown.turn->M) shown.caption = DrawingCaption{FieldsSceneLegend(), {}, {}};
    }
    if (play_) {
        // The stages play in the view of the scene they start from.
        StageDrawing stage = DrawStage(*decomposition_, play_->Moment());
        // The stage replaces the turn and its caption but not the view chosen above.
        shown.turn = std::move(stage.scene);
        shown.caption = DrawingCaption{std::move(stage.legend), std::move(stage.matrix), std::move(stage.framed)};
    } else if (!PracticeHides()) {
        // The box turned by the check angle would show the corners the
        // practice asks for.
        shown.check = CheckShown{lesson_.checkAngle, lesson_.axisMethod};
    }
    // Comes last, because it wraps whichever caption was chosen above.
    if (headed) shown.caption = HeadedCaption(lesson_.description, std::move(shown.caption), shown.turn);
    return shown;
}

void Session::ShowDecomposition(bool shown) {
    // A practice that hides its answers stops only the showing; hiding must still work, as
    // OpenPractice calls it after the practice is set.
    if (shown == ShowingDecomposition() || (shown && PracticeHides())) return;
    if (shown) {
        // The axis of the fields turned by the check angle, found by its method.
        decomposition_ = MakeDecompositionShow(TextsToRead(), lesson_.checkAngle, lesson_.axisMethod);
        // Fields that could not be read give a play of no stages. play_ and decomposition_ are set
        // and reset together, since Presentation reads decomposition_ whenever play_ is there.
        play_.emplace(decomposition_->unreadable.empty() ? decomposition_->by.formed : 0);
    } else {
        play_.reset();
        decomposition_.reset();
    }
    Notify(kPresentationChanged | kActionsChanged);
}

bool Session::TickDecomposition() {
    if (!play_) return false;
    play_->Tick();
    Notify(kPresentationChanged);
    // False tells the front end to stop its timer: nothing is playing or the end is reached.
    return !play_->AtEnd();
}

void Session::StepDecomposition(int steps) {
    if (!play_) return;
    // Only the sign counts: a call with 5 moves one factor, like a call with 1.
    if (steps > 0) {
        play_->StepForward();
    } else if (steps < 0) {
        play_->StepBack();
    }
    Notify(kPresentationChanged);
}

void Session::PauseDecomposition() {
    if (!play_) return;
    play_->TogglePause();
    Notify(kPresentationChanged);
}

// ---- Practice.

std::string Session::OpenPractice(std::string_view studentKey) {
    // A blank key gives variant 0, the practice on the lesson's own axis.
    const uint32_t variant = Trimmed(studentKey).empty() ? 0 : VariantOfKey(studentKey);
    PracticeSheetMaking made = MakePracticeSheet(CurrentLesson(), variant);
    // The sheet is made before anything is changed, so a failure leaves an open practice and the
    // fields as they were.
    if (!made.sheet) return made.problem;
    // With a practice already open, lesson_.strictInput is the forced value, so the user's choice
    // must come from where it was put aside.
    const bool strictBefore = practice_ ? strictBeforePractice_ : lesson_.strictInput;
    practice_.emplace();
    strictBeforePractice_ = strictBefore;
    practice_->sheet = std::move(*made.sheet);
    if (variant) practice_->sheet.scene.studentKey = std::string(Trimmed(studentKey));
    for (const PracticeTask& task : practice_->sheet.tasks)
        practice_->typed[task.id].assign(static_cast<size_t>(CellCount(task.kind)), std::string());
    // Nothing the tasks ask may stay on show.
    ShowDecomposition(false);
    // A student's key brings its own axis and angle, which are written into the fields as if a
    // lesson had been opened.
    if (variant != 0) {
        const PracticeScene& scene = practice_->sheet.scene;
        Lesson lesson = CurrentLesson();
        const std::array<std::pair<Field, double>, 6> axis{{{Field::P1, scene.P.x},
                                                            {Field::P2, scene.P.y},
                                                            {Field::P3, scene.P.z},
                                                            {Field::Q1, scene.Q.x},
                                                            {Field::Q2, scene.Q.y},
                                                            {Field::Q3, scene.Q.z}}};
        for (const auto& [field, value] : axis) lesson.texts[static_cast<size_t>(field)] = ShortestNumberText(value);
        lesson.checkAngle = scene.angleDegrees;
        lesson.strictInput = strictBefore;
        // A second key in a row must not save the first key's fields as the user's own, so the
        // lesson saved first is kept.
        if (!lessonBeforeKey_) {
            lessonBeforeKey_ = CurrentLesson();
            lessonBeforeKey_->strictInput = strictBefore;
        }
        OpenLesson(lesson);
        // Taken after OpenLesson, which may have computed a new Y2; ClosePractice compares with
        // these to see whether the user changed anything.
        keyTexts_ = texts_;
        keyAngle_ = lesson_.checkAngle;
    } else {
        // practice_ is set by now, so this forces strict reading on and keeps the passed value for
        // afterwards.
        SetStrictInput(strictBefore);
    }
    Notify(kPracticeChanged | kPresentationChanged | kActionsChanged);
    return {};
}

void Session::KeepStrictWhilePractising() {
    if (!practice_) return;
    // Call once each time lesson_ is replaced: a second call would take the forced true for the
    // user's choice.
    strictBeforePractice_ = lesson_.strictInput;
    lesson_.strictInput = true;
}

void Session::ClosePractice() {
    if (!practice_) return;
    // Goes first, because OpenLesson and SetStrictInput below force strict reading while a
    // practice is open.
    practice_.reset();
    // The saved lesson is dropped either way, but reopened only if the texts and the angle are
    // still as the key left them; otherwise the user's changes stay.
    if (const std::optional<Lesson> before = std::exchange(lessonBeforeKey_, std::nullopt);
        before && texts_ == keyTexts_ && lesson_.checkAngle == keyAngle_)
        OpenLesson(*before);
    SetStrictInput(strictBeforePractice_);
    Notify(kPracticeChanged | kPresentationChanged | kActionsChanged);
}

void Session::SetAnswerText(std::string_view taskId, int cell, std::string text) {
    if (!practice_) return;
    const auto typed = practice_->typed.find(std::string(taskId));
    // An unknown task or a cell outside its boxes is ignored; OpenPractice gave each task its full
    // number of cells.
    if (typed == practice_->typed.end() || cell < 0 || static_cast<size_t>(cell) >= typed->second.size()) return;
    if (typed->second[static_cast<size_t>(cell)] == text) return;
    typed->second[static_cast<size_t>(cell)] = std::move(text);
    // The results and their code speak of the answers as they were checked.
    practice_->results.reset();
    Notify(kPracticeChanged);
}

const PracticeResults& Session::CheckAnswers() {
    // The result is a reference, so there must be something lasting to refer to when no practice
    // has results.
    static const PracticeResults kNone;
    // When checking is not possible the last results are returned unchanged. A reference to a
    // practice's results holds only until an answer is edited or the practice closes.
    if (!CanCheck()) return practice_ && practice_->results ? *practice_->results : kNone;
    PracticeAnswers answers;
    for (const PracticeTask& task : practice_->sheet.tasks) {
        const std::vector<std::string>& cells = practice_->typed[task.id];
        // A task left blank is unanswered; one partly typed is a wrong answer.
        const bool blank = std::all_of(cells.begin(), cells.end(), [](const std::string& c) { return Trimmed(c).empty(); });
        if (blank) continue;
        answers[task.id] = ReadTypedAnswer(cells, task.kind).value_or(std::vector<double>{});
    }
    // The namespace is needed: inside the class the bare name means this method.
    practice_->results = rotaxis::CheckAnswers(practice_->sheet, answers);
    Notify(kPracticeChanged);
    return *practice_->results;
}

void Session::RevealAnswers() {
    if (!CanReveal()) return;
    for (const PracticeTask& task : practice_->sheet.tasks) practice_->typed[task.id] = AnswerCells(task);
    practice_->revealed = true;
    Notify(kPracticeChanged | kPresentationChanged | kActionsChanged | kFaultChanged);
}

// ---- Actions.

std::vector<SessionAction> Session::Actions() const {
    std::vector<SessionAction> actions;
    for (const ActionRow& row : kActionRows) {
        SessionAction action;
        action.id = row.id;
        action.caption = row.caption;
        action.shortcut = row.shortcut;
        action.place = row.place;
        action.doer = row.run ? ActionDoer::Session : ActionDoer::FrontEnd;
        // After the end every action is listed as disabled, whatever its own condition says.
        action.enabled = !ended_ && row.enabled(*this);
        action.checkable = row.checked != nullptr;
        action.checked = row.checked && row.checked(*this);
        action.separatorBefore = row.separatorBefore;
        action.submenu = row.submenu;
        actions.push_back(std::move(action));
    }
    return actions;
}

bool Session::Trigger(std::string_view id, FaultReport* fault) {
    for (const ActionRow& row : kActionRows) {
        if (id != row.id) continue;
        // False also for an action the front end must do itself, so it can tell that nothing was
        // done here; fault is then left untouched.
        if (!row.run || ended_ || !row.enabled(*this)) return false;
        const FaultReport outcome = row.run(*this);
        // True means that the action ran, not that it succeeded: a caller that wants the failure
        // must pass fault.
        if (fault) *fault = outcome;
        return true;
    }
    return false;
}

}  // namespace rotaxis
