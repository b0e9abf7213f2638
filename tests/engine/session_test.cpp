// One running program: each rule of the session once, as a front end meets
// it, with the clock driven by hand.
#include "rotaxis/engine/session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "rotaxis/core.h"
#include "rotaxis/engine/command_line.h"
#include "rotaxis/engine/explore.h"
#include "rotaxis/engine/number_format.h"
#include "rotaxis/engine/view_texts.h"

using namespace rotaxis;

namespace {

// Step s is on screen while frame s + 1 waits. A Start shows step 0 with frame 1 waiting, and
// kFrames ticks then play the turn out. The tests below lean on this offset whenever they compare
// a session's step with a picture played at once.
constexpr int kFrames = kFrameCount;

// Counts what observers are told.
struct Recorder final : SessionObserver {
    void SessionChanged(unsigned changes) override { told.push_back(changes); }
    void PictureChanged(const PixelRect&) override { ++pictures; }
    // Each entry is a mask that may carry several changes at once, so a change counts as told when
    // its bit is set in at least one of them. Comparing whole masks would miss changes reported
    // together.
    bool Told(unsigned change) const {
        for (unsigned changes : told)
            if (changes & change) return true;
        return false;
    }
    std::vector<unsigned> told;
    int pictures = 0;
};

// The picture of the texts played at once, straight through the core: the
// way the session's paced run must end.
std::vector<uint8_t> PlayedAtOnce(const FieldTexts& texts, int endAt = kFrames + 1) {
    // endAt is the frame left waiting: 10 gives the picture of step 9. The default, kFrames + 1,
    // lies past the last frame and so gives the finished picture. If the fields fault, the empty
    // handler lets the function return whatever was drawn up to then.
    SceneView view;
    view.SetPictureSize(kPictureSize, kPictureSize);
    StartScene scene;
    try {
        PlayFieldsWithoutWaiting(texts, view, scene, endAt);
    } catch (const FloatingPointFault&) {
    }
    // Copies the whole picture from its first row on as one block, three bytes a pixel, which
    // relies on the rows following one another without gaps. PictureOf makes the same assumption,
    // so the two vectors can be compared byte for byte.
    return {view.Image.Row(0), view.Image.Row(0) + static_cast<size_t>(kPictureSize) * kPictureSize * 3};
}

// Returns a copy, so a test can keep a picture and compare it with what the session draws later.
// The cast comes first so that the size is multiplied out as size_t.
std::vector<uint8_t> PictureOf(const Session& session) {
    const Picture& picture = session.View().Image;
    return {picture.Row(0), picture.Row(0) + static_cast<size_t>(picture.Width()) * picture.Height() * 3};
}

// Drops the report of each tick. A fault during these ticks shows only through what the test
// checks afterwards, such as the waiting frame or the picture.
void TickTimes(Session& session, int ticks) {
    for (int i = 0; i < ticks; ++i) session.Tick();
}

// A Field's value is its index in FieldTexts, so the cast picks the text to replace. The other
// texts stay as the program starts with them.
FieldTexts InitialWith(Field field, const char* text) {
    FieldTexts texts = InitialFieldTexts();
    texts[static_cast<size_t>(field)] = text;
    return texts;
}

// Follows one run from end to end. After 37 ticks frame 38 waits and step 37 is described. The
// held tick must not count, so exactly kFrames - 37 more ticks end the run; had it played a frame,
// the run would end one tick early.
TEST(SessionRuns, AStartPlaysItsFramesOneTickEachAndEndsFinished) {
    Session session;
    Recorder recorder;
    session.AddObserver(&recorder);
    EXPECT_EQ(session.PictureDescription(), kPictureBeforeFirstStart);
    ASSERT_FALSE(session.Start().failed);
    EXPECT_TRUE(session.Running());
    EXPECT_EQ(session.WaitingFrame(), 1);
    EXPECT_EQ(session.PictureDescription(), PictureStepDescription(0));
    TickTimes(session, 37);
    EXPECT_EQ(session.WaitingFrame(), 38);
    EXPECT_EQ(session.PictureDescription(), PictureStepDescription(37));
    // A dialog or a menu holds the turn.
    session.Tick(true);
    EXPECT_EQ(session.WaitingFrame(), 38);
    TickTimes(session, kFrames - 37);
    EXPECT_FALSE(session.Running());
    EXPECT_EQ(session.PictureDescription(), kPictureFinished);
    EXPECT_EQ(session.Caption(), ViewCaption(std::nullopt, false));
    EXPECT_EQ(PictureOf(session), PlayedAtOnce(InitialFieldTexts()));
    EXPECT_TRUE(recorder.Told(kCaptionChanged));
    EXPECT_GT(recorder.pictures, 0);
    // Locals are destroyed in reverse order, so the recorder goes before the session. It is taken
    // off the session first, so that the session is not left with an observer that no longer
    // exists.
    session.RemoveObserver(&recorder);
}

TEST(SessionRuns, TheTickIntervalFollowsTheSpeed) {
    Session session;
    for (int speed = 1; speed <= 10; ++speed) {
        session.SetSpeed(speed);
        EXPECT_EQ(session.TickInterval(), TickIntervalMilliseconds(speed));
    }
}

// Ten ticks show step 10. One step on and two back lead over 11 and 10 to 9, and step 9 is the
// picture with frame 10 waiting, hence the 10 passed to PlayedAtOnce.
TEST(SessionRuns, PausedTheCaptionShowsTheStepAndStepsGoBothWays) {
    Session session;
    session.Start();
    TickTimes(session, 10);
    session.TogglePause();
    EXPECT_TRUE(session.Paused());
    EXPECT_EQ(session.Caption(), ViewCaption(10, true));
    TickTimes(session, 5);  // paused: the ticks change nothing
    EXPECT_EQ(session.StepShown(), 10);
    session.StepBy(1);
    EXPECT_EQ(session.StepShown(), 11);
    session.StepBy(-1);
    session.StepBy(-1);
    EXPECT_EQ(session.StepShown(), 9);
    EXPECT_EQ(PictureOf(session), PlayedAtOnce(InitialFieldTexts(), 10));
}

// The finished picture counts as one place after step kFrames - 1, so a step back from it lands on
// that last step. Its picture is the one with frame kFrames waiting, which is why endAt is kFrames
// here and the default after ShowFinished.
TEST(SessionRuns, AfterARunAStepIsDrawnAgainAndEndShowsTheFinishedPicture) {
    Session session;
    session.StepBy(-1);  // no turn yet: nothing
    EXPECT_EQ(session.Caption(), ViewCaption(std::nullopt, false));
    session.Start();
    TickTimes(session, kFrames);
    session.StepBy(-1);
    EXPECT_EQ(session.Caption(), ViewCaption(kFrames - 1, false));
    EXPECT_EQ(session.PictureDescription(), PictureStepDescription(kFrames - 1));
    EXPECT_EQ(PictureOf(session), PlayedAtOnce(InitialFieldTexts(), kFrames));
    session.ShowFinished();
    EXPECT_EQ(session.PictureDescription(), kPictureFinished);
    EXPECT_EQ(PictureOf(session), PlayedAtOnce(InitialFieldTexts()));
}

// Each pass of the loop starts a run inside the one before and plays one frame of it. At the limit
// a further Start is ignored and the depth stays. The innermost run has had its one tick in the
// loop, so kFrames - 1 more finish it and the depth falls by one.
TEST(SessionRuns, StartsNestSixteenDeepAndTheOuterRunGoesOn) {
    Session session;
    for (int depth = 1; depth <= TurnPlayer::kMaxNestedRuns; ++depth) {
        session.Start();
        session.Tick();
        EXPECT_EQ(session.Depth(), depth);
    }
    EXPECT_FALSE(session.CanStart());
    session.Start();
    EXPECT_EQ(session.Depth(), TurnPlayer::kMaxNestedRuns);
    // The innermost run plays its turn out; the one around it goes on.
    TickTimes(session, kFrames - 1);
    EXPECT_EQ(session.Depth(), TurnPlayer::kMaxNestedRuns - 1);
}

// The faults of a Start: the message as the error box shows it, what the
// picture's description says, and the Matrices view's latest fault, which
// a later Start that begins well clears.
TEST(SessionRuns, AFaultIsShownUntilALaterStartSucceeds) {
    Session session;
    Recorder recorder;
    session.AddObserver(&recorder);
    session.SetField(Field::Q1, "1");  // P.x = Q.x
    const FaultReport fault = session.Start();
    ASSERT_TRUE(fault.failed);
    EXPECT_EQ(fault.message, "Floating point division by zero");
    EXPECT_FALSE(session.Running());
    EXPECT_EQ(session.PictureDescription(), ErrorBoxText(fault.message));
    // The latest fault is searched for the message instead of compared with it, so the text may
    // say more than the error box does. The description, by contrast, must be exactly the error
    // box's text.
    EXPECT_NE(session.LastFault().find("Floating point division by zero"), std::string::npos);
    EXPECT_TRUE(recorder.Told(kFaultChanged));
    session.SetField(Field::Q1, "10");
    EXPECT_FALSE(session.Start().failed);
    EXPECT_EQ(session.LastFault(), "");
    session.RemoveObserver(&recorder);
}

// The refusal has to come before any drawing, so the description is still the one from before the
// first Start. The field's own refusal and the Start's message must be the same text, while a
// field that reads well gives an empty one.
TEST(SessionRuns, StrictInputRefusesAStartAndDrawsNothing) {
    Session session;
    session.SetStrictInput(true);
    session.SetField(Field::P3, "-15 x");
    const FaultReport refused = session.Start();
    EXPECT_TRUE(refused.failed);
    EXPECT_EQ(refused.message, "P z: '-15 x' is not a number");
    EXPECT_FALSE(session.Running());
    EXPECT_EQ(session.PictureDescription(), kPictureBeforeFirstStart);
    EXPECT_EQ(session.FieldRefusal(Field::P3), refused.message);
    EXPECT_EQ(session.FieldRefusal(Field::P1), "");
    // Unticked, the program's rules read the same text.
    session.SetStrictInput(false);
    EXPECT_FALSE(session.Start().failed);
}

// Unlike EndWhenRunsDone, End does not let the run play on: a turn waiting for its first frame is
// dropped. After it no action may stay enabled, or a front end could still offer a button for an
// ended session.
TEST(SessionRuns, EndStopsEverythingAtOnce) {
    Session session;
    session.Start();
    session.End();
    EXPECT_TRUE(session.Ended());
    EXPECT_FALSE(session.Running());
    EXPECT_FALSE(session.CanStart());
    for (const SessionAction& action : session.Actions()) EXPECT_FALSE(action.enabled) << action.id;
}

TEST(SessionRuns, AClosedViewEndsTheSessionOnceTheRunsHavePlayedOut) {
    Session idle;
    idle.EndWhenRunsDone();
    EXPECT_TRUE(idle.Ended());

    // With a run under way the end is only put off. The pause is lifted, since a paused run
    // ignores ticks and the session would never end, and new Starts are barred. No frame has
    // played yet, so it takes all kFrames ticks.
    Session session;
    session.Start();
    session.TogglePause();
    session.EndWhenRunsDone();
    EXPECT_FALSE(session.Ended());
    EXPECT_FALSE(session.Paused());  // paused runs play out too
    EXPECT_FALSE(session.CanStart());
    TickTimes(session, kFrames);
    EXPECT_TRUE(session.Ended());
}

// ---- Exploring.

TEST(SessionExploring, AnOrbitAfterARunRewritesTheAnglesAndDrawsTheFinishedPicture) {
    Session session;
    session.Start();
    TickTimes(session, kFrames);
    session.Orbit(5, -5);
    EXPECT_EQ(session.Text(Field::Alfa), "35");
    EXPECT_EQ(session.Text(Field::Beta), "15");
    // The expected picture is played from the session's texts, not the initial ones, because the
    // orbit has written the new angles into the fields. The picture and the fields must agree
    // after each exploring step.
    EXPECT_EQ(PictureOf(session), PlayedAtOnce(session.Texts()));
}

// A zoom during a run only marks a replay as waiting. The next tick spends itself on redrawing the
// turn up to where it stood, so frame 21 still waits after it. If that tick also played a frame,
// the turn would jump ahead with each change of view.
TEST(SessionExploring, ARunningTurnReplaysInTheNewViewAtTheNextTick) {
    Session session;
    session.Start();
    TickTimes(session, 20);
    session.Zoom(1);
    EXPECT_TRUE(session.ReplayPending());
    session.Tick();  // the replay, not a frame
    EXPECT_FALSE(session.ReplayPending());
    EXPECT_EQ(session.WaitingFrame(), 21);
    EXPECT_EQ(PictureOf(session), PlayedAtOnce(session.Texts(), 21));
}

// With two runs open, each of the four view commands must leave the fields untouched. Comparing
// all the texts catches a change to any field, not just to the angles or the window.
TEST(SessionExploring, NestedStartsKeepTheViewStill) {
    Session session;
    session.Start();
    session.Tick();
    session.Start();
    const FieldTexts before = session.Texts();
    session.Orbit(5, 0);
    session.Zoom(1);
    session.Home();
    session.Fit();
    EXPECT_EQ(session.Texts(), before);
}

// The fields round the window at each notch; a run of notches still keeps
// its centre where it was, and coming back out restores the texts.
TEST(SessionExploring, ARunOfZoomsKeepsItsCentre) {
    // Works from the fields' texts, so the centre it returns carries the rounding of the decimals
    // shown. The tolerances below allow for just that rounding.
    const auto centreOf = [](const Session& session) {
        const auto number = [&session](Field field) { return std::stod(session.Text(field)); };
        return std::pair{(number(Field::X1) + number(Field::X2)) / 2, (number(Field::Y1) + number(Field::Y2)) / 2};
    };
    struct Case {
        const char* name;
        int notches;  // each one at a time
    };
    // 25 notches in stop short of the narrowest window, where zooming stops.
    for (const Case& c : {Case{"25 notches in", 25}, Case{"30 notches out", -30}}) {
        SCOPED_TRACE(c.name);
        Session session;
        const auto [x, y] = centreOf(session);
        // The centre is checked after each notch against the one at the start, not against the
        // notch before. Small shifts that add up over the run would therefore be caught.
        for (int notch = 0; notch < std::abs(c.notches); ++notch) {
            session.Zoom(c.notches > 0 ? 1 : -1);
            // X1 and X2 show four decimals; Y2 shows two, Y1 moves by half a
            // hundredth at most to keep the picture square.
            EXPECT_NEAR(centreOf(session).first, x, 1e-4) << notch;
            EXPECT_NEAR(centreOf(session).second, y, 0.0051) << notch;
        }
        // Zooms back by as many notches in the other direction. The fields are then compared as
        // numbers, since a rewritten text may show the same value with other decimals than the
        // initial one.
        for (int notch = 0; notch < std::abs(c.notches); ++notch) session.Zoom(c.notches > 0 ? -1 : 1);
        for (const Field field : {Field::X1, Field::X2, Field::Y1, Field::Y2})
            EXPECT_EQ(std::stod(session.Text(field)), std::stod(InitialFieldTexts()[static_cast<size_t>(field)]));
    }
}

// The movements are in eighths of a degree, as a mouse wheel reports them, with 120 to a notch and
// positive values zooming in. Movement short of a notch is kept: 60 alone changes nothing, a
// second 60 makes 120 and zooms in once.
struct WheelCase {
    const char* name;
    std::vector<double> eighths;
    const char* x2;  // X2 after them
};

TEST(SessionExploring, WheelMovementAddsUpToWholeNotches) {
    const FieldTexts initial = InitialFieldTexts();
    const std::optional<FieldTexts> in = Zoomed(initial, 1, kPictureSize, kPictureSize);
    const std::optional<FieldTexts> out = Zoomed(initial, -1, kPictureSize, kPictureSize);
    ASSERT_TRUE(in && out);
    // The expected texts are pointers into initial, in and out, so those three must outlive this
    // table and stay unchanged. The check above has to come first, because both optionals are
    // dereferenced here.
    const WheelCase cases[] = {
        {"half a notch", {60}, initial[static_cast<size_t>(Field::X2)].c_str()},
        {"two halves", {60, 60}, (*in)[static_cast<size_t>(Field::X2)].c_str()},
        {"a notch back", {-120}, (*out)[static_cast<size_t>(Field::X2)].c_str()},
    };
    for (const WheelCase& wheel : cases) {
        Session session;
        for (double eighths : wheel.eighths) session.WheelEighths(eighths);
        EXPECT_EQ(session.Text(Field::X2), wheel.x2) << wheel.name;
    }
    // A browser's notch: 100 pixels or 3 lines, down zooming out.
    Session pixels, lines;
    // The second argument tells lines from pixels. Positive values zoom out here, the opposite of
    // WheelEighths, so both sessions must end with the texts of one notch out.
    pixels.WheelPixels(100, false);
    lines.WheelPixels(3, true);
    EXPECT_EQ(pixels.Texts(), *out);
    EXPECT_EQ(lines.Texts(), *out);
}

// A press followed by a small slip must stay a click. Once the pointer reaches kDragDistance the
// whole way from the press counts, not just the part beyond the threshold, so the orbit is by
// kDragDistance pixels' worth of degrees. After PointerUp, moves change nothing.
TEST(SessionExploring, APointerThatSlipsLessThanTheDragDistanceTurnsNothing) {
    Session session;
    session.PointerDown(100, 100);
    session.PointerMove(100 + Session::kDragDistance - 1, 100);
    EXPECT_EQ(session.Texts(), InitialFieldTexts());
    session.PointerMove(100 + Session::kDragDistance, 100);
    // The scene follows the hand: right turns the viewer left.
    EXPECT_EQ(session.Texts(), *Orbited(InitialFieldTexts(), -kDragDegreesPerPixel * Session::kDragDistance, 0));
    session.PointerUp();
    session.PointerMove(300, 300);
    EXPECT_EQ(session.Texts(), *Orbited(InitialFieldTexts(), -kDragDegreesPerPixel * Session::kDragDistance, 0));
}

// ---- Undo.

TEST(SessionUndo, TypingOnInOneFieldIsOneStep) {
    Session session;
    EXPECT_FALSE(session.CanUndo());
    session.SetField(Field::A1, "1");
    session.SetField(Field::A1, "12");
    session.SetField(Field::B1, "7");
    session.Undo();
    EXPECT_EQ(session.Texts(), InitialWith(Field::A1, "12"));
    session.Undo();
    EXPECT_EQ(session.Texts(), InitialFieldTexts());
    EXPECT_FALSE(session.CanUndo());
    session.Redo();
    EXPECT_EQ(session.Texts(), InitialWith(Field::A1, "12"));
    // A new step forgets what was undone.
    session.SetField(Field::C1, "3");
    EXPECT_FALSE(session.CanRedo());
}

// LeaveField closes the step under way. Without it the two texts would merge, as in the test
// above, and the first Undo would skip 12.
TEST(SessionUndo, TypingInAFieldLeftAndComeBackToIsAStepOfItsOwn) {
    Session session;
    session.SetField(Field::B1, "12");
    session.LeaveField();
    session.SetField(Field::B1, "123");
    session.Undo();
    EXPECT_EQ(session.Text(Field::B1), "12");
    session.Undo();
    EXPECT_EQ(session.Texts(), InitialFieldTexts());
}

// A step whose end equals its beginning is dropped. Kept, it would give the user an Undo that
// visibly does nothing.
TEST(SessionUndo, TypingBackToWhereItBeganLeavesNoStep) {
    Session session;
    session.SetField(Field::A1, "05");
    session.SetField(Field::A1, InitialFieldTexts()[static_cast<size_t>(Field::A1)]);
    EXPECT_FALSE(session.CanUndo());
}

// The orbit before the Start is the step undone, so the run began in a view that no longer holds.
// The replay is asked for directly here, not through a tick, and keeps frame 26 waiting after 25
// ticks, now drawn with the initial angles.
TEST(SessionUndo, UndoWhileATurnRunsReplaysItInTheViewBroughtBack) {
    Session session;
    session.Orbit(-5, 0);
    session.Start();
    TickTimes(session, 25);
    session.Undo();
    EXPECT_TRUE(session.Running());
    EXPECT_TRUE(session.ReplayPending());
    session.ReplayIfPending();
    EXPECT_EQ(session.WaitingFrame(), 26);
    EXPECT_EQ(PictureOf(session), PlayedAtOnce(InitialFieldTexts(), 26));
}

// Leaving the scale field adjusts Y2 to suit the new X2. That follow-up joins the step of the
// typing, so one Undo restores both; as a step of its own it would leave the window half restored.
TEST(SessionUndo, LeavingAScaleFieldGoesWithItsTyping) {
    Session session;
    session.SetField(Field::X2, "20");
    session.LeaveScaleField();
    EXPECT_NE(session.Text(Field::Y2), InitialFieldTexts()[static_cast<size_t>(Field::Y2)]);
    session.Undo();
    EXPECT_EQ(session.Texts(), InitialFieldTexts());
}

TEST(SessionUndo, EachExploringStepAndEachDragIsOneStep) {
    Session session;
    session.Orbit(5, 0);
    session.Zoom(1);
    session.PointerDown(0, 0);
    // Five moves between one press and its release make a single step. With the orbit and the zoom
    // that gives three in all: the first Undo takes back the whole drag and leaves the zoomed
    // orbit, two more reach the initial texts, and three Redos end at the dragged texts again.
    for (int x = 20; x <= 100; x += 20) session.PointerMove(x, 0);
    session.PointerUp();
    const FieldTexts dragged = session.Texts();
    session.Undo();
    EXPECT_EQ(session.Texts(), *Zoomed(*Orbited(InitialFieldTexts(), 5, 0), 1, kPictureSize, kPictureSize));
    session.Undo();
    session.Undo();
    EXPECT_EQ(session.Texts(), InitialFieldTexts());
    session.Redo();
    session.Redo();
    session.Redo();
    EXPECT_EQ(session.Texts(), dragged);
}

// The lesson changes fields, speed, check angle, description, reading and projection, each to
// something other than its default. A choice left out of the undo step would therefore show up
// after the single Undo.
TEST(SessionUndo, ALessonIsOneStepWithEveryChoice) {
    Session session;
    Lesson lesson;
    lesson.texts = InitialWith(Field::P1, "2");
    lesson.speed = 4;
    lesson.checkAngle = 90;
    lesson.description = "About PQ";
    lesson.strictInput = true;
    lesson.projection = Projection::Central;
    session.OpenLesson(lesson);
    EXPECT_EQ(session.Speed(), 4);
    EXPECT_EQ(session.Reading(), InputReading::Strict);
    session.Undo();
    EXPECT_EQ(session.Texts(), InitialFieldTexts());
    EXPECT_EQ(session.Speed(), 1);
    EXPECT_EQ(session.CheckAngle(), kDefaultHandAngleDegrees);
    EXPECT_EQ(session.Description(), "");
    EXPECT_EQ(session.Reading(), InputReading::Program);
    EXPECT_EQ(session.ProjectionKind(), Projection::Parallel);
    session.Redo();
    EXPECT_EQ(session.Text(Field::P1), "2");
    EXPECT_EQ(session.Description(), "About PQ");
}

TEST(SessionUndo, AtLeastAHundredStepsAreKept) {
    Session session;
    // Odd numbers go to A1 and even ones to B1, so that no two texts in a row are for the same
    // field and merge. That makes 150 separate steps, from which the count below must lie between
    // 100 and kUndoSteps.
    for (int i = 1; i <= 150; ++i) {
        session.SetField(i % 2 ? Field::A1 : Field::B1, std::to_string(i));
    }
    int undone = 0;
    while (session.CanUndo()) {
        session.Undo();
        ++undone;
    }
    EXPECT_GE(undone, 100);
    EXPECT_LE(undone, Session::kUndoSteps);
}

// The run is over, so there is no turn to replay. Undo must itself redraw the finished picture
// with the old angles, or the picture would keep the orbit that the fields no longer show.
TEST(SessionUndo, UndoingAnOrbitAfterARunDrawsThePictureAgain) {
    Session session;
    session.Start();
    TickTimes(session, kFrames);
    session.Orbit(10, 0);
    session.Undo();
    EXPECT_EQ(PictureOf(session), PlayedAtOnce(InitialFieldTexts()));
}

// ---- Lessons and the Presentation.

TEST(SessionLesson, TheDescriptionHeadsThePresentationsLegend) {
    Session session;
    Lesson lesson;
    lesson.description = "  Turning about a slanted axis \nMore for the teacher.";
    session.OpenLesson(lesson);
    const PresentationScene shown = session.Presentation();
    ASSERT_TRUE(shown.caption);
    // rfind with position 0 can match only at the very start, so a result of 0 means the legend
    // begins with this text. Of the description just the first line is used, with the blanks round
    // it removed; the closing line break shows that nothing else follows on that line.
    EXPECT_EQ(shown.caption->legend.rfind("Turning about a slanted axis\n", 0), 0u) << shown.caption->legend;
    // Written in the program, it heads the legend too.
    session.SetDescription("Another axis");
    EXPECT_EQ(session.Presentation().caption->legend.rfind("Another axis\n", 0), 0u);
    EXPECT_EQ(session.CurrentLesson().description, "Another axis");
}

// The file's turnedBox counts only when its key is among the lesson's own keys. Otherwise the
// check angle decides: 90 shows the box and the default angle does not. This is how a lesson that
// says false is told from one that says nothing.
struct TurnedBoxCase {
    const char* name;
    double checkAngle;
    std::vector<std::string> keys;  // the lesson file's own keys
    bool turnedBoxInFile;
    bool shown;
};

TEST(SessionLesson, ALessonsCheckAngleShowsTheTurnedBoxUnlessTheLessonSays) {
    const TurnedBoxCase cases[] = {
        {"one step", kDefaultHandAngleDegrees, {}, false, false},
        {"another angle", 90, {}, false, true},
        {"another angle, hidden by the lesson", 90, {"turnedBox"}, false, false},
        {"one step, shown by the lesson", kDefaultHandAngleDegrees, {"turnedBox"}, true, true},
    };
    for (const TurnedBoxCase& c : cases) {
        Session session;
        Lesson lesson;
        lesson.checkAngle = c.checkAngle;
        lesson.keyOrder = c.keys;
        lesson.presentation.turnedBox = c.turnedBoxInFile;
        session.OpenLesson(lesson);
        EXPECT_EQ(session.Look().turnedBox, c.shown) << c.name;
    }
}

// Text that is no number gives the default angle instead of leaving the 90 in place. The Matrices
// view must take its hand angle from the same value, or the two would show different turns.
TEST(SessionLesson, TheCheckAngleIsReadAsTheEngineReadsNumbers) {
    Session session;
    session.SetCheckAngle("90");
    EXPECT_EQ(session.CheckAngle(), 90);
    EXPECT_TRUE(session.Look().turnedBox);
    session.SetCheckAngle("not a number");
    EXPECT_EQ(session.CheckAngle(), kDefaultHandAngleDegrees);
    EXPECT_EQ(session.Matrices().handAngleDegrees, kDefaultHandAngleDegrees);
}

TEST(SessionLesson, ALessonRedrawsAPictureAlreadyDrawnUnlessStrictInputRefusesIt) {
    Session session;
    session.Start();
    TickTimes(session, kFrames);
    Lesson lesson;
    lesson.texts = InitialWith(Field::Alfa, "60");
    session.OpenLesson(lesson);
    EXPECT_EQ(PictureOf(session), PlayedAtOnce(session.Texts()));
    // Keeps a copy of the pixels before the second lesson. That lesson's text is refused under
    // strict input, so the picture of the first one has to stay exactly as it was.
    const std::vector<uint8_t> drawn = PictureOf(session);
    lesson.texts = InitialWith(Field::Alfa, "70 x");
    lesson.strictInput = true;
    session.OpenLesson(lesson);
    EXPECT_EQ(PictureOf(session), drawn);
}

// Before the first picture the scene comes with a view of its own, so that showing it does not
// touch the session's picture. A Start switches to the session's view, and the caption about what
// would be turned goes away.
TEST(SessionPresentation, ShowsTheFieldsUntilThePictureChangesThenTheTurn) {
    Session session;
    PresentationScene shown = session.Presentation();
    EXPECT_NE(shown.view, &session.View());
    ASSERT_TRUE(shown.turn);
    EXPECT_TRUE(shown.check);
    session.Start();
    shown = session.Presentation();
    EXPECT_EQ(shown.view, &session.View());
    EXPECT_FALSE(shown.caption);
}

TEST(SessionPresentation, TheDecompositionPlaysItsStagesWithoutTheTurnedBox) {
    Session session;
    session.ShowDecomposition(true);
    EXPECT_TRUE(session.ShowingDecomposition());
    PresentationScene shown = session.Presentation();
    EXPECT_FALSE(shown.check);
    ASSERT_TRUE(shown.caption);
    // The legend is copied out because shown holds only the scene of this moment. Two steps bring
    // the moment's whole part to 1, by which time the legend must have changed.
    const std::string first = shown.caption->legend;
    session.StepDecomposition(1);
    session.StepDecomposition(1);
    EXPECT_EQ(session.Moment().whole, 1);
    EXPECT_NE(session.Presentation().caption->legend, first);
    ASSERT_TRUE(session.Trigger("LeaveDecompositionAction"));
    EXPECT_FALSE(session.ShowingDecomposition());
}

// ---- Actions.

TEST(SessionActions, EveryActionHasItsOwnIdAndTheSessionsOnesCanBeTriggered) {
    Session session;
    // A set's insert reports false for an id that is already there, so the loop fails on the first
    // repeated id and names it.
    std::set<std::string> ids;
    for (const SessionAction& action : session.Actions()) {
        EXPECT_TRUE(ids.insert(action.id).second) << action.id;
        EXPECT_FALSE(action.caption.empty()) << action.id;
    }
    for (const char* id : {"PauseAction", "UndoAction", "ZoomInAction", "ShowDecompositionAction"})
        EXPECT_TRUE(ids.count(id)) << id;
    EXPECT_FALSE(session.Trigger("SavePictureAction"));  // the front end's
    EXPECT_FALSE(session.Trigger("NoSuchAction"));
    // Trigger refuses an action that is disabled just as it refuses an unknown one. The same id
    // works two lines on because the zoom has given it a step to undo.
    EXPECT_FALSE(session.Trigger("UndoAction"));  // nothing to undo
    EXPECT_TRUE(session.Trigger("ZoomInAction"));
    EXPECT_TRUE(session.Trigger("UndoAction"));
    EXPECT_EQ(session.Texts(), InitialFieldTexts());
}

struct CheckedCase {
    const char* id;
    bool before, after;
};

TEST(SessionActions, CheckedActionsFollowTheirChoice) {
    const CheckedCase cases[] = {
        {"StrictInputAction", false, true},    {"ShowTurnedBoxAction", false, true},
        {"LabelCornersAction", false, true},   {"TraceAction", true, false},
        {"LabelsAction", true, false},         {"CentralProjectionAction", false, true},
        {"LineWidth5Action", false, true},     {"ColourBlindPaletteAction", false, true},
        {"ShowDecompositionAction", false, true},
    };
    for (const CheckedCase& c : cases) {
        // A new session for each case, so that a choice made for one action cannot change the
        // starting state of the next.
        Session session;
        // Asks for the actions anew at each call, since a list fetched before the trigger would
        // still hold the old state. A missing id is reported without stopping: the lambda returns
        // a value, which gtest's fatal assertions do not allow.
        auto checked = [&session, &c] {
            for (const SessionAction& action : session.Actions())
                if (action.id == c.id) return action.checked;
            ADD_FAILURE() << c.id;
            return false;
        };
        EXPECT_EQ(checked(), c.before) << c.id;
        EXPECT_TRUE(session.Trigger(c.id)) << c.id;
        EXPECT_EQ(checked(), c.after) << c.id;
    }
}

// ---- Practice.

const SessionAction* ActionNamed(const std::vector<SessionAction>& actions, std::string_view id) {
    // The result points into the list passed in and is good only as long as that list is, and null
    // means no such id. A list made in the call itself lasts to the end of that statement, enough
    // to read one member but not to keep the pointer.
    for (const SessionAction& action : actions)
        if (action.id == id) return &action;
    return nullptr;
}

TEST(SessionPractice, OpeningItHidesTheAnswersAndChecksWhatIsTyped) {
    Session session;
    Recorder recorder;
    session.AddObserver(&recorder);
    // Kept in a local because practice points into it and is read several times below.
    const std::vector<SessionAction> actions = session.Actions();
    const SessionAction* practice = ActionNamed(actions, "PracticeAction");
    ASSERT_NE(practice, nullptr);
    EXPECT_EQ(practice->caption, "Practice\u2026");
    EXPECT_EQ(practice->doer, ActionDoer::FrontEnd);
    EXPECT_EQ(practice->place, ActionPlace::View);
    EXPECT_FALSE(session.Practising());
    EXPECT_EQ(session.Matrices().hidden, "");

    ASSERT_EQ(session.OpenPractice(), "");
    EXPECT_TRUE(recorder.Told(kPracticeChanged));
    EXPECT_TRUE(session.Practising());
    EXPECT_EQ(session.Reading(), InputReading::Strict);
    EXPECT_EQ(session.Matrices().hidden, kMatricesHiddenWhilePractising);
    // Not even the last fault, which would say which factor fails.
    EXPECT_EQ(MatricesText(session.Matrices(), kFullPrecision, "a fault"),
              MatricesText(session.Matrices(), kFullPrecision));
    EXPECT_FALSE(ActionNamed(session.Actions(), "ShowDecompositionAction")->enabled);
    // Nor the box turned by the check angle, whose corners are tasks.
    EXPECT_FALSE(session.Presentation(false).check);
    session.ShowDecomposition(true);
    EXPECT_FALSE(session.ShowingDecomposition());
    // The lesson's own scene: the fields stay as they are.
    EXPECT_EQ(session.Texts(), InitialFieldTexts());
    const PracticeState& state = *session.Practice();
    EXPECT_EQ(state.sheet.scene.variant, 0u);
    EXPECT_EQ(state.typed.at("M").size(), 16u);
    EXPECT_EQ(state.typed.at("phi").size(), 1u);

    // The student types d with a decimal comma and a minus sign, and a wrong phi.
    const std::vector<double>& d = state.sheet.tasks[0].answer;
    // std::to_string writes six decimals, so the typed d is a rounded answer. It has to count as
    // right all the same, with the comma read as a decimal point.
    for (int i = 0; i < 3; ++i) {
        std::string text = std::to_string(d[static_cast<size_t>(i)]);
        std::replace(text.begin(), text.end(), '.', ',');
        session.SetAnswerText("d", i, text);
    }
    // phi negated, its minus typed as U+2212.
    std::string negated = ShortestNumberText(-session.Practice()->sheet.tasks[1].answer[0]);
    if (negated.starts_with('-')) negated.replace(0, 1, "\u2212");
    session.SetAnswerText("phi", 0, negated);
    const PracticeResults& results = session.CheckAnswers();
    // Only d is right: phi has the wrong sign and the remaining tasks are empty. An unanswered
    // task still counts in the total but is marked as not answered, not as a mistake.
    EXPECT_EQ(results.score, 1);
    EXPECT_EQ(results.of, static_cast<int>(session.Practice()->sheet.tasks.size()));
    EXPECT_TRUE(results.results[0].correct);
    EXPECT_EQ(results.results[1].mistake, Mistake::Sign);
    EXPECT_FALSE(results.results[2].answered);
    EXPECT_EQ(DecodeResultCode(results.code).code.right, 1u);
    // Copied as a string because the typing below clears the results this reference came from.
    // Checking the same answers again must give the same code.
    const std::string code = results.code;

    // The results speak of the answers as they were checked: typing clears
    // them, the same text typed again does not.
    session.SetAnswerText("phi", 0, negated);
    EXPECT_TRUE(session.Practice()->results);
    session.SetAnswerText("phi", 0, "0");
    EXPECT_FALSE(session.Practice()->results);
    session.SetAnswerText("phi", 0, negated);
    EXPECT_EQ(session.CheckAnswers().code, code);

    // Revealed, the cells hold the answers: a Check would give itself full
    // marks, so the last results stand.
    ASSERT_TRUE(session.CanReveal());
    EXPECT_TRUE(session.CanCheck());
    session.RevealAnswers();
    EXPECT_FALSE(session.PracticeHides());
    EXPECT_EQ(session.Matrices().hidden, "");
    // Cells run row by row, so index 15 is the last one of a 4 by 4 matrix, row 4, column 4.
    EXPECT_EQ(session.Practice()->typed.at("factor-1")[15], "1.000000");
    EXPECT_FALSE(session.CanCheck());
    EXPECT_TRUE(session.Presentation(false).check);
    EXPECT_EQ(session.CheckAnswers().score, 1);
    EXPECT_EQ(session.CheckAnswers().code, code);

    session.ClosePractice();
    EXPECT_FALSE(session.Practising());
    EXPECT_EQ(session.Reading(), InputReading::Program);
    session.RemoveObserver(&recorder);
}

// The blanks round the key are dropped before it is used, so both spellings lead to the same
// variant. Typing the key's axis into the fields is an ordinary step that can be undone.
TEST(SessionPractice, AStudentsKeyTypesItsAxisAndAngle) {
    Session session;
    ASSERT_EQ(session.OpenPractice(" Anna "), "");
    const PracticeScene& scene = session.Practice()->sheet.scene;
    EXPECT_EQ(scene.variant, VariantOfKey("Anna"));
    EXPECT_EQ(VariantName(scene), "the axis of Anna (variant " + std::to_string(scene.variant) + ")");
    EXPECT_EQ(session.Text(Field::P1), ShortestNumberText(scene.P.x));
    EXPECT_EQ(session.Text(Field::Q3), ShortestNumberText(scene.Q.z));
    EXPECT_EQ(session.CheckAngle(), scene.angleDegrees);
    // The scene of the key is the command line's.
    EXPECT_EQ(ParseCommandLine({"rotaxis", "--practice", "--seed", "Anna"}).practiceSheet->scene.P, scene.P);
    EXPECT_TRUE(session.CanUndo());
}

// A key types the student's axis into the fields; closing the practice
// brings the lesson's back, unless the fields were changed since.
TEST(SessionPractice, ClosingAKeysPracticeBringsTheLessonsAxisBack) {
    struct Case {
        const char* name;
        bool changedSince;
    };
    for (const Case& c : {Case{"untouched", false}, Case{"a field changed since", true}}) {
        SCOPED_TRACE(c.name);
        Session session;
        const FieldTexts lessonTexts = session.Texts();
        const double lessonAngle = session.CheckAngle();
        ASSERT_EQ(session.OpenPractice("Anna"), "");
        // What closing brings back must be the lesson from before the first key. If the second key
        // saved the fields it found, the first key's axis would come back instead.
        ASSERT_EQ(session.OpenPractice("Bob"), "");  // another key, the same lesson behind it
        ASSERT_NE(session.Texts(), lessonTexts);
        if (c.changedSince) session.SetField(Field::A1, "2");
        const FieldTexts practised = session.Texts();
        session.ClosePractice();
        if (c.changedSince) {
            EXPECT_EQ(session.Texts(), practised);
        } else {
            EXPECT_EQ(session.Texts(), lessonTexts);
            EXPECT_EQ(session.CheckAngle(), lessonAngle);
        }
        EXPECT_EQ(session.Reading(), InputReading::Program);
    }
}

// The settings name two tasks and forbid revealing, so the sheet has just those two. RevealAnswers
// must refuse by itself, even when called without asking CanReveal: the cells stay empty and the
// answers hidden.
TEST(SessionPractice, ALessonThatKeepsItsAnswers) {
    Session session;
    Lesson lesson;
    lesson.practice = PracticeSettings{{"phi", "theta"}, false};
    lesson.strictInput = true;
    session.OpenLesson(lesson);
    ASSERT_EQ(session.OpenPractice(), "");
    EXPECT_EQ(session.Practice()->sheet.tasks.size(), 2u);
    EXPECT_FALSE(session.CanReveal());
    session.RevealAnswers();
    EXPECT_TRUE(session.PracticeHides());
    EXPECT_EQ(session.Practice()->typed.at("phi")[0], "");
    session.ClosePractice();
    // Strict input as the lesson had it.
    EXPECT_EQ(session.Reading(), InputReading::Strict);
}

TEST(SessionPractice, StrictInputStaysOnWhilePractising) {
    Session session;
    ASSERT_EQ(session.OpenPractice(), "");
    EXPECT_FALSE(ActionNamed(session.Actions(), "StrictInputAction")->enabled);
    EXPECT_FALSE(session.Trigger("StrictInputAction"));
    // A lesson opened meanwhile keeps it on; its own choice comes back when the practice closes.
    Lesson strict;
    strict.strictInput = true;
    session.OpenLesson(strict);
    EXPECT_EQ(session.Reading(), InputReading::Strict);
    EXPECT_TRUE(session.CurrentLesson().strictInput);
    // The session now reads strictly because of the practice, while CurrentLesson reports the
    // lesson's own choice, which is off. A lesson saved at this point would otherwise pick up the
    // practice's setting.
    session.OpenLesson(Lesson{});
    EXPECT_EQ(session.Reading(), InputReading::Strict);
    EXPECT_FALSE(session.CurrentLesson().strictInput);
    // Undo brings back the strict lesson, so closing the practice leaves strict input on by that
    // lesson's choice. The second Undo takes back that lesson too and reaches the reading from
    // before it, which is the program's.
    session.Undo();
    EXPECT_EQ(session.Reading(), InputReading::Strict);
    session.ClosePractice();
    EXPECT_EQ(session.Reading(), InputReading::Strict);
    session.Undo();
    EXPECT_EQ(session.Reading(), InputReading::Program);
}

TEST(SessionPractice, TheViewsTexts) {
    const PracticeSheet sheet = *MakePracticeSheet(Lesson{}).sheet;
    const PracticeTask& d = sheet.tasks[0];
    const PracticeTask& M = sheet.tasks[10];
    EXPECT_EQ(CellName(d, 1), "d, y");
    // Index 6 of a matrix four columns wide is row 6 / 4 + 1 = 2 and column 6 % 4 + 1 = 3. A
    // vector's cell is named by its axis instead, and a single number by the task alone.
    EXPECT_EQ(CellName(M, 6), "M, row 2, column 3");
    EXPECT_EQ(CellName(sheet.tasks[1], 0), "phi");
    // Turning every sign of d gives P minus Q, the typical slip of subtracting the wrong way
    // round, and the hint must name that slip.
    const std::vector<double> wrong{-d.answer[0], -d.answer[1], -d.answer[2]};
    EXPECT_EQ(ResultLine(CheckTask(sheet, d, &wrong)),
              "Wrong (sign): d = Q \u2212 P points from P to Q: check which point is subtracted.");
    EXPECT_EQ(ResultLine(CheckTask(sheet, d, &d.answer)), "Right.");
    EXPECT_EQ(ResultLine(CheckTask(sheet, d, nullptr)), "No answer.");
    const PracticeResults results = CheckAnswers(sheet, {});
    EXPECT_EQ(ScoreLine(results), "Score: 0 of 19. Code for your teacher: " + results.code);
}

}  // namespace
