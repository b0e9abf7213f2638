// The Start action in the window: the static scene, the paced turn with its
// trace, faults and nested Starts.
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QtTest>
#include <stdexcept>
#include <utility>

#include "desktop_test_support.h"
#include "initial_scene.h"
#include "rotaxis/core.h"

using namespace rotaxis;

namespace {

// The picture that the core alone draws for the initial input: the static
// scene in copy mode, then, in not-xor mode, either the starting box once
// more (the picture while frame 1 waits) or positions 7, 15, ..., 95 (the
// finished picture).
std::vector<uint8_t> CorePicture(bool finished) {
    // Draws on a view of its own, with no window, timer or session, so the result can be compared
    // byte for byte with what the panel shows. The order matters: in copy mode a later stroke
    // covers an earlier one.
    auto view = std::make_unique<SceneView>();
    initial_scene::PrepareView(*view);
    DrawAxes(*view);
    view->DrawBox(initial_scene::kBox, 0, 0, 200);
    view->DrawSegment(initial_scene::kP, initial_scene::kQ, 0, 180, 0);
    // In not-xor mode a stroke over white shows the pen's colour, and the same stroke over its own
    // colour gives white. The box below is therefore wiped out when drawn the second time.
    view->Image.Canvas.Pen.Mode = PenMode::NotXor;
    if (!finished) {
        view->DrawBox(initial_scene::kBox, 0, 0, 200);
        return Snapshot(view->Image);
    }
    // One matrix, the turn by a single step about PQ, serves all positions.
    const TMatrix4 M = AxisRotation(initial_scene::kP, initial_scene::kQ, kRotationStep);
    TBox box = initial_scene::kBox;
    for (int i = 1; i < kFrameCount; ++i) {
        // Each position is turned from the one before, not from the starting box, so rounding
        // builds up step by step. A closed formula for position i could differ in a pixel, and the
        // comparisons allow none.
        box = TransformBox(box, M);
        // With a period of 8 the test holds for i = 7, 15 and so on. The last is 95, since the
        // next, 103, lies beyond the final i of 99.
        if (i % kTracePeriod == kTracePeriod - 1) view->DrawBox(box, 0, 0, 200);
    }
    return Snapshot(view->Image);
}

}  // namespace

// Each test builds a fresh panel, drives it by Start and ticks, and checks three things: the
// frames in the log, the messages in the panel's error list and the picture's bytes against
// CorePicture.
class StartActionTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { UseApplicationName(); }

    void aWholeStartLeavesTheTrace() {
        PanelUnderTest panel;
        FrameLog log(panel);
        std::vector<uint8_t> whileFrameOneWaits;
        // The picture has to be copied inside the signal handler: by the time StartAndPlay
        // returns, later frames have changed it.
        connect(&panel.Model(), &SessionModel::frameWaiting, this, [&](int frame) {
            if (frame == 1) whileFrameOneWaits = Snapshot(panel.View().Image);
        });
        panel.StartAndPlay();
        QVERIFY(panel.errors.isEmpty());
        QCOMPARE(log.frames.size(), kFrameCount);
        QVERIFY(whileFrameOneWaits == CorePicture(false));
        QVERIFY(Snapshot(panel.View().Image) == CorePicture(true));
        // The run leaves the pen in not-xor mode, so the next Start has to set copy mode again
        // before it draws its static scene.
        QCOMPARE(panel.View().Image.Canvas.Pen.Mode, PenMode::NotXor);

        // The next Start clears the picture and draws the static scene in copy mode again.
        whileFrameOneWaits.clear();
        // The saved picture was emptied just before, so the check below passes only if this second
        // run signals frame 1 and is captured anew.
        panel.StartAndPlay();
        QVERIFY(whileFrameOneWaits == CorePicture(false));
        QVERIFY(Snapshot(panel.View().Image) == CorePicture(true));
    }

    void theIntervalFollowsTheTrackBar_data() {
        QTest::addColumn<int>("position");
        for (int position = 1; position <= 10; ++position)
            QTest::addRow("position %d", position) << position;
    }

    // Moving the track bar does not touch the timer by itself; the new interval is taken over at a
    // tick. For position 3 the interval stays at 1000 ms after setValue and becomes 60 ms after
    // Tick.
    void theIntervalFollowsTheTrackBar() {
        QFETCH(int, position);
        PanelUnderTest panel;
        panel.TrackBar()->setValue(position);
        QCOMPARE(panel.Timer()->interval(), 1000);  // until the next tick
        panel.Tick();
        QCOMPARE(panel.Timer()->interval(), position * 20);
    }

    void aHundredFramesAtEverySpeed_data() {
        QTest::addColumn<int>("position");
        QTest::newRow("fastest") << 1;
        QTest::newRow("slowest") << 10;
    }

    // Speed may change only the interval, 20 ms at position 1 and 200 ms at position 10. The
    // number of frames and the finished picture must stay the same.
    void aHundredFramesAtEverySpeed() {
        QFETCH(int, position);
        PanelUnderTest panel;
        panel.TrackBar()->setValue(position);
        FrameLog log(panel);
        panel.StartAndPlay();
        QCOMPARE(log.frames.size(), kFrameCount);
        QCOMPARE(panel.Timer()->interval(), position * 20);
        QVERIFY(Snapshot(panel.View().Image) == CorePicture(true));
    }

    // Each entry of "fields" is a control's name, an equals sign and the text to type; fields not
    // named keep their initial text. "sceneDrawn" says whether the fault comes after the static
    // scene is drawn or before anything is.
    void faults_data() {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("sceneDrawn");
        // The initial P is (1, 1, -15) and Q is (10, 20, 20), so this makes the x difference of
        // the axis zero while y and z still differ.
        QTest::newRow("Q.x = P.x") << QStringList{"EditQ1=1"} << "Floating point division by zero." << true;
        QTest::newRow("Q.z = P.z") << QStringList{"EditQ3=-15"} << "Floating point division by zero." << true;
        // With x and y both equal, only the z difference of 35 is left, and the expected message
        // changes from a division by zero to an invalid operation.
        QTest::newRow("axis along z") << QStringList{"EditQ1=1", "EditQ2=1"} << "Invalid floating point operation."
                                      << true;
        QTest::newRow("P = Q") << QStringList{"EditQ1=1", "EditQ2=1", "EditQ3=-15"}
                               << "Invalid floating point operation." << true;
        // X1 is initially -10, so the horizontal scale has no width. The fault comes before any
        // drawing.
        QTest::newRow("X2 = X1") << QStringList{"EditX2=-10"} << "Floating point division by zero." << false;
        QTest::newRow("horizontal angle 0") << QStringList{"EditAlfa=0"} << "Floating point division by zero."
                                            << false;
        QTest::newRow("vertical angle 0") << QStringList{"EditBeta=0"} << "Floating point division by zero." << false;
        // The text is a 1 followed by 400 zeros. The largest double is about 1.8e308, so the
        // number cannot be held.
        QTest::newRow("beyond the double range") << QStringList{"EditA1=1" + QString(400, '0')}
                                                 << "Floating point overflow." << false;
    }

    void faults() {
        QFETCH(QStringList, fields);
        QFETCH(QString, message);
        QFETCH(bool, sceneDrawn);
        PanelUnderTest panel;
        FrameLog log(panel);
        // Keeps the text of each field that is about to be overwritten, so the second half of the
        // test can put the good input back.
        QMap<QString, QString> initialTexts;
        for (const QString& assignment : fields) {
            // The text is split at the equals sign: "EditQ3=-15" gives the name "EditQ3" and the
            // text "-15".
            const QString name = assignment.section('=', 0, 0);
            initialTexts[name] = panel.EditNamed(name)->text();
            panel.EditNamed(name)->setText(assignment.section('=', 1));
        }
        panel.StartAndPlay();
        QCOMPARE(panel.errors, QStringList{message});
        QCOMPARE(log.frames.size(), 0);
        if (sceneDrawn) {
            // The axes and PQ stand; the box has vanished with its second drawing.
            QCOMPARE(panel.View().Image.Canvas.Pen.Mode, PenMode::NotXor);
            // A blank picture is 500 by 500 pixels of three bytes, each 255. Differing from it
            // shows that something of the static scene is left.
            QVERIFY(Snapshot(panel.View().Image) != std::vector<uint8_t>(500 * 500 * 3, 255));
        } else {
            // The pen is still in copy mode and the picture wholly white, so the fault came before
            // the first stroke.
            QCOMPARE(panel.View().Image.Canvas.Pen.Mode, PenMode::Copy);
            QVERIFY(Snapshot(panel.View().Image) == std::vector<uint8_t>(500 * 500 * 3, 255));
        }

        // A following Start with good input plays normally.
        for (auto it = initialTexts.begin(); it != initialTexts.end(); ++it) panel.EditNamed(it.key())->setText(it.value());
        panel.StartAndPlay();
        // The list still holds the message of the first Start, so a size of 1 means that the
        // second added none.
        QCOMPARE(panel.errors.size(), 1);
        QCOMPARE(log.frames.size(), kFrameCount);
        QVERIFY(Snapshot(panel.View().Image) == CorePicture(true));
    }

    void aFailedAxisLeavesTheStaticSceneWithoutTheBox() {
        PanelUnderTest panel;
        // P = Q at the initial P: PQ is a single point, drawn as nothing.
        panel->Edit(Field::Q1)->setText("1");
        panel->Edit(Field::Q2)->setText("1");
        panel->Edit(Field::Q3)->setText("-15");
        panel.StartAndPlay();

        // The expected picture is built by hand: axes, then the box once in copy mode and once in
        // not-xor mode, which erases it. PQ is left out because a segment of no length draws
        // nothing.
        auto expected = std::make_unique<SceneView>();
        initial_scene::PrepareView(*expected);
        DrawAxes(*expected);
        expected->DrawBox(initial_scene::kBox, 0, 0, 200);
        expected->Image.Canvas.Pen.Mode = PenMode::NotXor;
        expected->DrawBox(initial_scene::kBox, 0, 0, 200);
        QVERIFY(Snapshot(panel.View().Image) == Snapshot(expected->Image));
    }

    void aStartDuringARunPlaysAFullRunThenTheFirstResumes() {
        PanelUnderTest panel;
        FrameLog log(panel);
        panel.Start();
        panel.PlayUntilWaiting(10);
        panel.Start();
        // Copied while the second run waits and before anything plays on, since PlayToEnd draws
        // over it.
        const std::vector<uint8_t> whenTheSecondRunWaits = Snapshot(panel.View().Image);
        QCOMPARE(panel.Session().Depth(), 2);
        panel.PlayToEnd();
        QVERIFY(panel.errors.isEmpty());
        QList<int> expected;
        // The log should read 1 to 10 from the first run, 1 to 100 from the second, then 11 to 100
        // from the first again: 200 entries in all. The inner run has to end before the outer one
        // goes on.
        for (int i = 1; i <= 10; ++i) expected << i;
        for (int i = 1; i <= kFrameCount; ++i) expected << i;
        for (int i = 11; i <= kFrameCount; ++i) expected << i;
        QCOMPARE(log.frames, expected);
        // The second run cleared the picture and drew its own static scene.
        QVERIFY(whenTheSecondRunWaits == CorePicture(false));
    }

    // A click on Start as each frame begins to wait, forty times.
    void fortyStartsDuringRunsNestAtMostSixteenDeep() {
        PanelUnderTest panel;
        FrameLog log(panel);
        bool frameBegan = false;
        // The flag is raised when a frame begins to wait and lowered by the click that uses it, so
        // one signal leads to one click at most and the ticks in between can move the run on.
        connect(&panel.Model(), &SessionModel::frameWaiting, this, [&] { frameBegan = true; });
        int clicks = 0;
        panel.Start();
        for (int step = 0; panel.Session().Running(); ++step) {
            // Turns a run that never ends into a failed test instead of a hang.
            QVERIFY(step < 10000);
            if (clicks < 40 && std::exchange(frameBegan, false)) {
                ++clicks;
                panel.Start();
            } else {
                panel.Tick();
            }
        }
        QCOMPARE(clicks, 40);
        // The first Start and 15 clicks fill the sixteen levels. The other 25 clicks fall on
        // frames 1 to 25 of the deepest run and start nothing, so there are 16 runs and 1600
        // frames, not 41 runs.
        QCOMPARE(log.Runs(), rotaxis::TurnPlayer::kMaxNestedRuns);
        QCOMPARE(log.frames.size(), rotaxis::TurnPlayer::kMaxNestedRuns * kFrameCount);
        // Still responsive: the timer ticks and a Start plays.
        QSignalSpy ticks(panel.Timer(), &QTimer::timeout);
        // Up to here the ticks were given by hand. Now the timer itself runs, at the 20 ms of
        // track bar position 1, so one second is ample for a tick.
        panel.Timer()->start();
        QVERIFY(ticks.wait(1000));
        // Stopped again so that the last Start is driven by hand like the others.
        panel.Timer()->stop();
        log.frames.clear();
        panel.StartAndPlay();
        QCOMPARE(log.frames.size(), kFrameCount);
    }

    // Any failure, not only an arithmetic fault, ends the Start with the
    // error box, and the program goes on.
    void anyFailureEndsTheStartWithTheErrorBox() {
        PanelUnderTest panel;
        FrameLog log(panel);
        bool fail = true;
        // The exception leaves the slot while frame 3 is being announced, so it passes up through
        // the running Start.
        connect(&panel.Model(), &SessionModel::frameWaiting, this, [&](int frame) {
            if (frame == 3 && fail) throw std::runtime_error("Out of system resources");
        });
        panel.StartAndPlay();
        // The thrown text has no full stop; the shown one does.
        QCOMPARE(panel.errors, QStringList{"Out of system resources."});
        QCOMPARE(log.frames.size(), 3);
        fail = false;
        panel.StartAndPlay();
        // The log was not cleared, so the 3 frames of the failed run stand before the full run.
        QCOMPARE(log.frames.size(), 3 + kFrameCount);
        QVERIFY(Snapshot(panel.View().Image) == CorePicture(true));
    }

    // The screen never keeps pixels that the picture no longer has: not
    // while a frame waits, not after a Start with other values, not after a
    // Start that faulted once it had cleared the picture.
    void theWindowShowsThePicture() {
        PanelUnderTest panel;
        // A window that is not yet exposed gets no paint events, and there would be no screen
        // contents to compare.
        QVERIFY(QTest::qWaitForWindowExposed(panel.Window()));
        ViewWindow* window = panel.Window();
        const rotaxis::Picture& picture = panel.View().Image;
        panel.Start();
        panel.PlayUntilWaiting(8);
        // Repaints are queued as events; they must be handled before the screen is compared with
        // the picture.
        QCoreApplication::processEvents();
        QCOMPARE(PixelsShownWrongly(window, picture), QStringList{});
        panel.PlayToEnd();
        QCoreApplication::processEvents();
        QCOMPARE(PixelsShownWrongly(window, picture), QStringList{});

        // A copy is needed because "picture" refers to the live image, which the next Start
        // changes.
        const std::vector<uint8_t> first = Snapshot(picture);
        panel->Edit(Field::Alfa)->setText("50");
        panel->Edit(Field::X1)->setText("-5");
        // Setting the text moves no focus, so the step that follows leaving a scale field is
        // called directly, once X1 has its new value.
        panel.Session().LeaveScaleField();
        panel.StartAndPlay();
        QCoreApplication::processEvents();
        // Makes sure the new values gave another picture; otherwise a screen left over from the
        // first run would also pass.
        QVERIFY(Snapshot(picture) != first);
        QCOMPARE(PixelsShownWrongly(window, picture), QStringList{});

        panel->Edit(Field::Beta)->setText("0");
        panel.StartAndPlay();
        QCOMPARE(panel.errors, QStringList{"Floating point division by zero."});
        QCoreApplication::processEvents();
        // The vertical angle 0 faults after the clearing and before any drawing, so picture and
        // screen must both be white, with nothing left of the previous run.
        QVERIFY(Snapshot(picture) == std::vector<uint8_t>(500 * 500 * 3, 255));
        QCOMPARE(PixelsShownWrongly(window, picture), QStringList{});
    }
};

// The class with Q_OBJECT is defined in a source file, not a header, so the generated moc file has
// to be included after it; without it the program would not link.
QTEST_MAIN(StartActionTest)
#include "start_action_test.moc"
