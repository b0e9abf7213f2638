// Exploring the turn in the view window with QTest's mouse, wheel and key
// events: orbit, zoom, home, fit, pause and step, the projection kinds.
#include <QAction>
#include <QCheckBox>
#include <QInputDialog>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest>
#include <map>

#include "desktop_test_support.h"
#include "initial_scene.h"
#include "matrices_window.h"
#include "mouse_exploring.h"
#include "presentation_window.h"
#include "rotaxis/core.h"
#include "rotaxis/engine/explore.h"

using namespace rotaxis;

namespace {

const QString kCaption = "Rotation arround General Axis";

class ExploringPanel : public PanelUnderTest {
public:
    ExploringPanel() {
        window = Window();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }
    void Drag(QPoint by) {
        const QPoint from(250, 250);
        QTest::mousePress(window, Qt::LeftButton, {}, from);
        QTest::mouseMove(window, from + by / 2);
        QTest::mouseMove(window, from + by);
        QTest::mouseRelease(window, Qt::LeftButton, {}, from + by);
    }
    void Wheel(int notches) {
        const QPointF at(250, 250);
        QWheelEvent wheel(at, window->mapToGlobal(at), {}, QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(window, &wheel);
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(window, key, modifiers); }
    QString Text(Field field) { return Panel()->Edit(field)->text(); }
    std::vector<uint8_t> Picture() { return Snapshot(View().Image); }
    // The finished picture of a Start with the fields as they read.
    std::vector<uint8_t> PictureOfAStart() {
        StartAndPlay();
        return Picture();
    }

    ViewWindow* window = nullptr;
};

}  // namespace

class ExploringTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { UseApplicationName(); }

    // The scene follows the hand: half a degree for each pixel.
    void aDragTurnsTheView() {
        ExploringPanel panel;
        panel.Drag({20, 10});
        QCOMPARE(panel.Text(Field::Alfa), QString("20"));
        QCOMPARE(panel.Text(Field::Beta), QString("25"));
        QVERIFY(panel.errors.isEmpty());
        const std::vector<uint8_t> shown = panel.Picture();
        QVERIFY(shown == panel.PictureOfAStart());
    }

    void aWheelNotchZoomsAndY2Follows() {
        ExploringPanel panel;
        panel.Wheel(1);
        QCOMPARE(panel.Text(Field::X1), QString("-7"));
        QCOMPARE(panel.Text(Field::X2), QString("17"));
        QCOMPARE(panel.Text(Field::Y1), QString("-12"));
        QCOMPARE(panel.Text(Field::Y2), QString("12.00"));
        const std::vector<uint8_t> shown = panel.Picture();
        QVERIFY(shown == panel.PictureOfAStart());
        panel.Wheel(-2);
        QCOMPARE(panel.Text(Field::X1), QString("-13.75"));
        QCOMPARE(panel.Text(Field::X2), QString("23.75"));
        QCOMPARE(panel.Text(Field::Y2), QString("18.75"));
    }

    void keysOrbitZoomAndComeHome() {
        ExploringPanel panel;
        panel.Key(Qt::Key_Left, Qt::ControlModifier);
        panel.Key(Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(panel.Text(Field::Alfa), QString("25"));
        QCOMPARE(panel.Text(Field::Beta), QString("25"));
        panel.Key(Qt::Key_Plus);
        QCOMPARE(panel.Text(Field::X2), QString("17"));
        panel.Key(Qt::Key_Home);
        QCOMPARE(panel.Text(Field::Alfa), QString("30"));
        QCOMPARE(panel.Text(Field::Beta), QString("20"));
        QCOMPARE(panel.Text(Field::X1), QString("-10"));
        QCOMPARE(panel.Text(Field::X2), QString("20"));
        QCOMPARE(panel.Text(Field::Y1), QString("-15"));
        QCOMPARE(panel.Text(Field::Y2), QString("15.00"));
    }

    // Seen from 120 degrees most of the turn lies outside the initial window;
    // with atan2 an axis with Q.x = P.x turns too, and Fit holds its turn.
    void fitBringsTheWholeTurnIntoThePicture_data() {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<bool>("atan2");
        QTest::newRow("seen from 120 degrees") << QStringList{"EditAlfa=120"} << false;
        // An upright axis far from the box: the turn sweeps far beyond the
        // static scene.
        QTest::newRow("Q.x = P.x with atan2")
            << QStringList{"EditP1=20", "EditP2=0", "EditP3=-1", "EditQ1=20", "EditQ2=0", "EditQ3=1"} << true;
    }

    void fitBringsTheWholeTurnIntoThePicture() {
        QFETCH(QStringList, fields);
        QFETCH(bool, atan2);
        ExploringPanel panel;
        for (const QString& field : fields) panel.EditNamed(field.section('=', 0, 0))->setText(field.section('=', 1));
        if (atan2) {
            panel.Program().ShowMatrices();
            panel.Program().Matrices()->findChild<QCheckBox*>("UseAtan2")->setChecked(true);
            panel.window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(panel.window));
        }
        panel.Key(Qt::Key_F);
        const SceneView& view = panel.View();
        auto inside = [&view](const TPoint3D& point) {
            const PlanePoint p = view.Camera.Project(point);
            const int32_t x = view.Mapping.Column(p.u), y = view.Mapping.Row(p.v);
            return x >= 0 && x < 500 && y >= 0 && y < 500;
        };
        const StartScene& scene = panel.Session().Scene();
        QVERIFY(inside(scene.P) && inside(scene.Q));
        TBox box = scene.Box;  // the last position, B100
        const TMatrix4 M =
            AxisRotation(scene.P, scene.Q, kRotationStep, atan2 ? AxisMethod::Atan2 : AxisMethod::Classic);
        for (int frame = 0; frame < kFrameCount; ++frame, box = TransformBox(box, M))
            for (const TPoint3D& corner : box) QVERIFY2(inside(corner), qPrintable(QString::number(frame)));
        const std::vector<uint8_t> shown = panel.Picture();
        QVERIFY(shown == panel.PictureOfAStart());
        QVERIFY(panel.errors.isEmpty());
    }

    // Exploring never opens an error box; the picture is what a Start leaves
    // at the fault.
    void faultsWhileExploringShowNoBox() {
        ExploringPanel panel;
        panel->Edit(Field::Q1)->setText("1");
        panel->Edit(Field::Q2)->setText("1");
        panel->Edit(Field::Q3)->setText("-15");  // P = Q
        panel.Drag({-20, 0});
        QCOMPARE(panel.Text(Field::Alfa), QString("40"));
        QVERIFY(panel.errors.isEmpty());
        const std::vector<uint8_t> shown = panel.Picture();
        QVERIFY(shown == panel.PictureOfAStart());
        QCOMPARE(panel.errors, QStringList{"Invalid floating point operation."});
    }

    // Space holds the frame while the timer ticks; the arrows move one step;
    // the caption says which; a step back is exactly what that frame showed.
    void pauseAndStep() {
        ExploringPanel panel;
        FrameLog log(panel);
        std::map<int, std::vector<uint8_t>> firstShown;
        QStringList captions;
        connect(&panel.Model(), &SessionModel::frameWaiting, this, [&](int frame) {
            if (!firstShown.count(frame)) firstShown[frame] = panel.Picture();
        });
        panel.Start();
        panel.PlayUntilWaiting(10);
        panel.Key(Qt::Key_Space);
        int ticksWhilePaused = 0;
        for (int tick = 0; tick < 10; ++tick) {
            panel.Tick();
            if (panel.Session().StepShown() == 9 && panel.window->windowTitle().endsWith("paused")) ++ticksWhilePaused;
        }
        // Ten ticks later: a step forward, then two back.
        captions << panel.window->windowTitle();
        panel.Key(Qt::Key_Right);
        captions << panel.window->windowTitle();
        panel.Key(Qt::Key_Left);
        captions << panel.window->windowTitle();
        panel.Key(Qt::Key_Left);
        captions << panel.window->windowTitle();
        QVERIFY(panel.Picture() == firstShown[9]);
        panel.Key(Qt::Key_Space);
        captions << panel.window->windowTitle();
        panel.PlayToEnd();
        QCOMPARE(ticksWhilePaused, 10);
        const QStringList expected{kCaption + QString::fromUtf8(" \u2014 step 9 of 100, paused"),
                                   kCaption + QString::fromUtf8(" \u2014 step 10 of 100, paused"),
                                   kCaption + QString::fromUtf8(" \u2014 step 9 of 100, paused"),
                                   kCaption + QString::fromUtf8(" \u2014 step 8 of 100, paused"), kCaption};
        QCOMPARE(captions, expected);
        QCOMPARE(log.frames.mid(0, 13), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 10, 9}));
        QCOMPARE(log.frames.last(), kFrameCount);
        QCOMPARE(panel.window->windowTitle(), kCaption);

        // After the run the arrows step through it again, and End finishes.
        const std::vector<uint8_t> finished = panel.Picture();
        panel.Key(Qt::Key_Left);
        QCOMPARE(panel.Session().StepShown(), 99);
        QVERIFY(panel.Picture() == firstShown[100]);
        QCOMPARE(panel.window->windowTitle(), kCaption + QString::fromUtf8(" \u2014 step 99 of 100"));
        panel.Key(Qt::Key_Left);
        QVERIFY(panel.Picture() == firstShown[99]);
        panel.Key(Qt::Key_Right);
        QVERIFY(panel.Picture() == firstShown[100]);
        panel.Key(Qt::Key_End);
        QVERIFY(panel.Picture() == finished);
        QCOMPARE(panel.window->windowTitle(), kCaption);
    }

    // A step back replays in the run's own view: fields changed and left
    // during the run do not reach it, as they do not reach the run.
    void aStepBackKeepsTheRunsView() {
        ExploringPanel panel;
        std::map<int, std::vector<uint8_t>> firstShown;
        connect(&panel.Model(), &SessionModel::frameWaiting, this, [&](int frame) {
            if (!firstShown.count(frame)) firstShown[frame] = panel.Picture();
        });
        panel.Start();
        panel.PlayUntilWaiting(10);
        panel.Key(Qt::Key_Space);
        panel->Edit(Field::X2)->setText("-10");  // X2 = X1: no window at all
        panel.Session().LeaveScaleField();
        panel.Key(Qt::Key_Left);
        const std::vector<uint8_t> afterStepBack = panel.Picture();
        panel.Key(Qt::Key_Space);
        panel.PlayToEnd();
        QVERIFY(panel.errors.isEmpty());
        QCOMPARE(panel.Session().StepShown(), kFrameCount);
        QVERIFY(afterStepBack == firstShown[9]);
    }

    // A drag during a run shows the run so far in the new view, and the run
    // goes on in it: no box is left that is not erased.
    void aDragDuringARunReplaysItInTheNewView() {
        ExploringPanel panel;
        FrameLog log(panel);
        panel.Start();
        panel.PlayUntilWaiting(30);
        const int draggedAt = log.frames.last();
        panel.Drag({40, -20});
        // The drag's moves replay once, as soon as the events at hand are handled.
        QCoreApplication::processEvents();
        QCOMPARE(log.frames.count(draggedAt), 2);
        panel.PlayToEnd();
        // The frame that waited when the drag came waits once more, replayed.
        QCOMPARE(log.frames.size(), kFrameCount + 1);
        QCOMPARE(log.frames.count(draggedAt), 2);
        QCOMPARE(panel.Text(Field::Alfa), QString("10"));
        QCOMPARE(panel.Text(Field::Beta), QString("10"));
        const std::vector<uint8_t> afterTheRun = panel.Picture();
        QVERIFY(afterTheRun == panel.PictureOfAStart());
    }

    // A Start while paused runs unpaused to its end; the outer run is then
    // still paused, and Space acts on it again.
    void aStartWhilePausedRunsWholeAndTheOuterStaysPaused() {
        ExploringPanel panel;
        FrameLog log(panel);
        panel.Start();
        panel.PlayUntilWaiting(10);
        panel.Key(Qt::Key_Space);
        panel.Start();
        for (int tick = 0; panel.Session().Depth() == 2; ++tick) {
            QVERIFY(tick < 1000);
            panel.Tick();
        }
        panel.Tick();
        const QString captionAfterTheInnerRun = panel.window->windowTitle();
        panel.Key(Qt::Key_Space);
        panel.PlayToEnd();
        QCOMPARE(captionAfterTheInnerRun, kCaption + QString::fromUtf8(" \u2014 step 9 of 100, paused"));
        QCOMPARE(log.frames.size(), 2 * kFrameCount);
        QCOMPARE(log.frames.mid(10, 3), (QList<int>{1, 2, 3}));
        QCOMPARE(panel.window->windowTitle(), kCaption);
    }

    // Closing the view window during a run ends the program once the frames
    // are done: the view goes at once, the paused run plays out, and the
    // other windows stay, with Exit, until the end; a Start there then
    // starts nothing.
    void closingWhilePausedEndsAfterTheFrames() {
        ExploringPanel panel;
        FrameLog log(panel);
        panel.Program().ShowMatrices();
        panel.Start();
        panel.PlayUntilWaiting(5);
        panel.Key(Qt::Key_Space);
        panel.window->close();
        QVERIFY(panel.window->isHidden());
        QVERIFY(panel->isVisible());
        QVERIFY(panel.Program().Matrices()->isVisible());
        panel.Start();
        panel.Session().TogglePause();
        QVERIFY(panel.window->isHidden());
        panel.PlayToEnd();
        QCOMPARE(log.frames.size(), kFrameCount);
    }

    // A click whose pointer slips less than the drag distance turns nothing;
    // from the drag distance on, the turn counts from the press.
    void aClickThatSlipsTurnsNothing_data() {
        QTest::addColumn<QPoint>("slip");
        QTest::addColumn<bool>("turns");
        const int distance = QApplication::startDragDistance();
        QTest::newRow("one pixel across") << QPoint(1, 0) << false;
        QTest::newRow("one pixel up") << QPoint(0, -1) << false;
        QTest::newRow("just short of the drag distance") << QPoint(distance - 1, 0) << false;
        QTest::newRow("the drag distance") << QPoint(distance, 0) << true;
    }

    void aClickThatSlipsTurnsNothing() {
        QFETCH(QPoint, slip);
        QFETCH(bool, turns);
        ExploringPanel panel;
        panel.StartAndPlay();
        const std::vector<uint8_t> before = panel.Picture();
        const QPoint at(300, 280);
        QTest::mousePress(panel.window, Qt::LeftButton, {}, at);
        QTest::mouseMove(panel.window, at + slip);
        QTest::mouseRelease(panel.window, Qt::LeftButton, {}, at + slip);
        const QString alfa = turns ? QString::number(30 - kDragDegreesPerPixel * slip.x()) : "30";
        QCOMPARE(panel.Text(Field::Alfa), alfa);
        QCOMPARE(panel.Text(Field::Beta), QString("20"));
        QCOMPARE(panel.Picture() == before, !turns);
    }

    // Ctrl+Z undoes an orbit and a whole drag, one step each, and the
    // picture drawn follows; Ctrl+Shift+Z and Ctrl+Y redo them.
    void undoAndRedoExploring() {
        ExploringPanel panel;
        panel.StartAndPlay();
        const std::vector<uint8_t> before = panel.Picture();
        panel.Key(Qt::Key_Left, Qt::ControlModifier);
        panel.Drag({20, 10});
        QCOMPARE(panel.Text(Field::Alfa), QString("15"));
        QCOMPARE(panel.Text(Field::Beta), QString("25"));
        panel.Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(panel.Text(Field::Alfa), QString("25"));
        QCOMPARE(panel.Text(Field::Beta), QString("20"));
        panel.Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(panel.Text(Field::Alfa), QString("30"));
        QVERIFY(panel.Picture() == before);
        panel.Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(panel.Text(Field::Alfa), QString("25"));
        panel.Key(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(panel.Text(Field::Alfa), QString("15"));
        QCOMPARE(panel.Text(Field::Beta), QString("25"));
        const std::vector<uint8_t> redone = panel.Picture();
        QVERIFY(redone == panel.PictureOfAStart());
        QVERIFY(panel.errors.isEmpty());
    }

    // In a field of the panel the undo keys undo the program's typing, field
    // by field, not the field's own; the Presentation and the Matrices
    // window undo and redo too.
    void undoAndRedoTypingFromEveryWindow() {
        ExploringPanel panel;
        panel->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(panel.Panel()));
        QLineEdit* p1 = panel->Edit(Field::P1);
        QLineEdit* p2 = panel->Edit(Field::P2);
        p1->setFocus(Qt::TabFocusReason);
        p1->selectAll();
        QTest::keyClicks(p1, "25");
        QTest::keyClick(p1, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), p2);
        p2->selectAll();
        QTest::keyClicks(p2, "7");
        QTest::keyClick(p2, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(p2->text(), QString("1"));
        QCOMPARE(p1->text(), QString("25"));
        QTest::keyClick(p2, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(p1->text(), QString("1"));
        QTest::keyClick(p2, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(p1->text(), QString("25"));
        QCOMPARE(p2->text(), QString("1"));

        panel.Program().ShowPresentation();
        PresentationWindow* presentation = panel.Program().Presentation();
        presentation->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(presentation));
        QTest::keyClick(presentation, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(p1->text(), QString("1"));
        QTest::keyClick(presentation, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(p1->text(), QString("25"));

        panel.Program().ShowMatrices();
        MatricesWindow* matrices = panel.Program().Matrices();
        matrices->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(matrices));
        auto* text = matrices->findChild<QPlainTextEdit*>("MatricesText");
        text->setFocus();
        QTest::keyClick(text, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(p1->text(), QString("1"));
        QVERIFY(matrices->Text().contains("P = (1, 1, -15)"));
        QTest::keyClick(text, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(p1->text(), QString("25"));
        QVERIFY(matrices->Text().contains("P = (25, 1, -15)"));
        QVERIFY(panel.errors.isEmpty());
    }

    // The wheel zooms an active view only; its first turn over an inactive
    // one activates it, as a first click does.
    void theWheelOverAnInactiveViewActivatesIt() {
        ExploringPanel panel;
        panel->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(panel.Panel()));
        panel.Wheel(1);
        QCOMPARE(panel.Text(Field::X1), QString("-10"));
        QCOMPARE(panel.Text(Field::Y2), QString("15"));
        QVERIFY(QTest::qWaitForWindowActive(panel.window));
        panel.Wheel(1);
        QCOMPARE(panel.Text(Field::X1), QString("-7"));
    }

    // The step stands in the caption only while paused or stepping: a Start
    // after stepping through a turn shows the plain caption at once.
    void aStartAfterSteppingShowsThePlainCaption() {
        ExploringPanel panel;
        panel.StartAndPlay();
        panel.Key(Qt::Key_Right);
        panel.Key(Qt::Key_Left);
        QCOMPARE(panel.window->windowTitle(), kCaption + QString::fromUtf8(" \u2014 step 99 of 100"));
        panel.Start();
        QCOMPARE(panel.window->windowTitle(), kCaption);
        panel.PlayUntilWaiting(50);
        QCOMPARE(panel.window->windowTitle(), kCaption);
    }

    // A Start that faults on the visible window or the angles ends what was
    // shown before it: no step is left in the caption.
    void aStartThatFaultsOnTheAnglesLeavesNoStep() {
        ExploringPanel panel;
        panel.StartAndPlay();
        panel.Key(Qt::Key_Left);
        QCOMPARE(panel.window->windowTitle(), kCaption + QString::fromUtf8(" \u2014 step 99 of 100"));
        panel->Edit(Field::Alfa)->setText("1e999");
        panel.Start();
        QCOMPARE(panel.errors, QStringList{"Floating point overflow."});
        QCOMPARE(panel.window->windowTitle(), kCaption);
    }

    void theProjectionKindsDrawAsTheCoreDoes_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("kind");
        QTest::newRow("central") << "CentralProjectionAction" << 2;
        QTest::newRow("spherical") << "SphericalProjectionAction" << 3;
        QTest::newRow("parallel") << "ParallelProjectionAction" << 1;
    }

    void theProjectionKindsDrawAsTheCoreDoes() {
        QFETCH(QString, action);
        QFETCH(int, kind);
        ExploringPanel panel;
        auto* choice = panel.window->findChild<QAction*>(action);
        QVERIFY(choice);
        choice->trigger();
        panel.StartAndPlay();
        QCOMPARE(int(panel.View().Camera.Kind), kind);

        auto expected = std::make_unique<SceneView>();
        expected->SetPictureSize(500, 500);
        StartScene scene;
        scene.Kind = static_cast<Projection>(kind - 1);
        initial_scene::Start start;
        start.Run(*expected, scene);
        QVERIFY(panel.Picture() == Snapshot(expected->Image));
    }

    void aBadEyeDistanceIsRefusedAndTheOldOneStays() {
        ExploringPanel panel;
        QString warning;
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QTimer::singleShot(0, this, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                QVERIFY(box);
                warning = box->text();
                box->accept();
            });
            dialog->setTextValue("0.5");
            dialog->accept();
        });
        panel.window->findChild<QAction*>("EyeDistanceAction")->trigger();
        QCOMPARE(warning, QString("The eye distance must be a finite number above 1, not '0.5'; it stays 40."));
        QCOMPARE(panel.Session().Scene().EyeDistance, 40.0);
    }

    // The dialog offers the distance as a text that reads back to the same
    // number: OK on it changes nothing.
    void theEyeDistanceDialogOffersTheWholeNumber() {
        ExploringPanel panel;
        panel.Session().SetEyeDistance("12.3456789");
        QString offered;
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            offered = dialog->textValue();
            dialog->accept();
        });
        panel.window->findChild<QAction*>("EyeDistanceAction")->trigger();
        QCOMPARE(offered, QString("12.3456789"));
        QCOMPARE(panel.Session().Scene().EyeDistance, 12.3456789);
    }

    void theContextMenuListsTheActionsWithTheirKeys() {
        ExploringPanel panel;
        const QStringList names{"SavePictureAction", "PauseAction",  "StepForwardAction", "StepBackAction",
                                "FinishedAction",    "TurnLeftAction", "ZoomInAction",    "ZoomOutAction",
                                "HomeAction",        "FitAction",    "EyeDistanceAction"};
        for (const QString& name : names) {
            auto* action = panel.window->findChild<QAction*>(name);
            QVERIFY2(action && panel.window->actions().contains(action), qPrintable(name));
            if (name != "EyeDistanceAction") QVERIFY2(!action->shortcut().isEmpty(), qPrintable(name));
        }
        QCOMPARE(panel.window->contextMenuPolicy(), Qt::ActionsContextMenu);
    }
};

QTEST_MAIN(ExploringTest)
#include "exploring_test.moc"
