// Leaving a scale field recomputes the top of the visible window.
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "desktop_test_support.h"
#include "rotaxis/number_text.h"

using namespace rotaxis;

// Tests when and how Y2 is recomputed from the other scale fields: Y2 = Y1 + (X2 - X1) * height /
// width of the view window. The tests leave a field by Tab, Backtab, a click or a press on Start,
// and read the Y2 field, the view and the errors raised. Most go through PanelUnderTest after
// Activate, since leaving a field needs real keyboard focus; the last one uses the program's own
// windows to meet the standard error box.
class ParameterEntryTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { UseApplicationName(); }

    void leavingAScaleField_data() {
        QTest::addColumn<QString>("x1");
        QTest::addColumn<QString>("x2");
        QTest::addColumn<QString>("y1");
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QString>("y2Text");
        QTest::addColumn<QString>("error");
        const QSize start(500, 500);
        QTest::newRow("initial") << "-10" << "20" << "-15" << start << "15.00" << "";
        // -2.5 + (10 - 0) * 500 / 500 = 7.5, written with two decimals.
        QTest::newRow("7.50") << "0" << "10" << "-2.5" << start << "7.50" << "";
        QTest::newRow("an eighth rounds up") << "0" << "0.125" << "0" << start << "0.13" << "";
        QTest::newRow("minus a two-hundredth") << "0" << "0.995" << "-1" << start << "-0.01" << "";
        // -1 + 0.999 = -0.001 rounds to zero but keeps its minus sign.
        QTest::newRow("minus a thousandth") << "0" << "0.999" << "-1" << start << "-0.00" << "";
        // 0 + 10 * 200 / 400 = 5: the shape of the window counts, not only the range of x.
        QTest::newRow("resized to 400 x 200") << "0" << "10" << "0" << QSize(400, 200) << "5.00" << "";
        QTest::newRow("bad texts") << "1,5" << "-3 " << "abc" << start << "2.00" << "";
        // On a fault Y2 keeps its old text, "15" and not "15.00". Here 30 is divided by a width of
        // 0; in the next row the range is 0 too, and 0 / 0 is an invalid operation.
        QTest::newRow("no width") << "-10" << "20" << "-15" << QSize(0, 500) << "15"
                                  << "Floating point division by zero.";
        QTest::newRow("no width, no range") << "5" << "5" << "-15" << QSize(0, 500) << "15"
                                            << "Invalid floating point operation.";
        QTest::newRow("beyond the double range") << "1e400" << "20" << "-15" << start << "15"
                                                 << "Floating point overflow.";
    }

    void leavingAScaleField() {
        QFETCH(QString, x1);
        QFETCH(QString, x2);
        QFETCH(QString, y1);
        QFETCH(QSize, client);
        QFETCH(QString, y2Text);
        QFETCH(QString, error);
        PanelUnderTest panel;
        panel.Window()->resize(client);
        // A window system may refuse a size, and the expected Y2 would then be wrong for a reason
        // of its own.
        QCOMPARE(panel.Window()->size(), client);
        Activate(panel);
        // X2 and Y1 are set without having the focus, so leaving X1 is the one event that can
        // recompute Y2.
        panel->Edit(Field::X2)->setText(x2);
        panel->Edit(Field::Y1)->setText(y1);
        panel->Edit(Field::X1)->setFocus(Qt::TabFocusReason);
        panel->Edit(Field::X1)->selectAll();
        QTest::keyClicks(panel->Edit(Field::X1), x1);
        QTest::keyClick(panel->Edit(Field::X1), Qt::Key_Tab);
        QCOMPARE(panel->Edit(Field::Y2)->text(), y2Text);
        QCOMPARE(panel.errors, error.isEmpty() ? QStringList{} : QStringList{error});
        // The number in the view must change along with the text, or the drawing would use another
        // window than the field shows.
        if (error.isEmpty()) QCOMPARE(panel->Edit(Field::Y2)->text(), QString::fromStdString(rotaxis::FormatFixed(panel.View().Window.Y2, 4, 2)));
    }

    void everyScaleFieldAndEveryWayOfLeaving() {
        PanelUnderTest panel;
        Activate(panel);
        panel->Edit(Field::Y1)->setFocus(Qt::TabFocusReason);
        panel->Edit(Field::Y1)->setText("-2.5");
        panel->Edit(Field::X1)->setText("0");
        panel->Edit(Field::X2)->setText("10");
        // Backtab goes back to X2, and Y2 = -2.5 + 10 = 7.50. The click further down leaves X2
        // instead and gives -2.5 + 20 = 17.50.
        QTest::keyClick(panel->Edit(Field::Y1), Qt::Key_Backtab);
        QCOMPARE(panel->Edit(Field::Y2)->text(), QString("7.50"));
        QCOMPARE(QApplication::focusWidget(), panel->Edit(Field::X2));
        panel->Edit(Field::X2)->setText("20");
        QTest::mouseClick(panel->Edit(Field::P1), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), panel->Edit(Field::P1));
        QCOMPARE(panel->Edit(Field::Y2)->text(), QString("17.50"));
    }

    void notWhenTheWindowLosesTheFocus() {
        PanelUnderTest panel;
        Activate(panel);
        panel->Edit(Field::X1)->setFocus(Qt::TabFocusReason);
        panel->Edit(Field::X1)->setText("0");
        panel.Window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(panel.Window()));
        // Had the field counted as left, X1 = 0 would have given -15 + 20 = 5.00.
        QCOMPARE(panel->Edit(Field::Y2)->text(), QString("15"));
    }

    void typingAndClickingStartUpdatesY2First() {
        PanelUnderTest panel;
        Activate(panel);
        panel->Edit(Field::X1)->setFocus(Qt::TabFocusReason);
        panel->Edit(Field::X1)->selectAll();
        QTest::keyClicks(panel->Edit(Field::X1), "0");
        QString shownWhenTheRunBegan;
        double y2WhenTheRunBegan = 0;
        connect(&panel.Model(), &SessionModel::frameWaiting, this, [&](int frame) {
            // Only the first frame counts: it shows what the run began with, before anything later
            // could correct Y2.
            if (frame != 1) return;
            shownWhenTheRunBegan = panel->Edit(Field::Y2)->text();
            y2WhenTheRunBegan = panel.View().Window.Y2;
        });
        panel.StartAndPlay();
        QCOMPARE(shownWhenTheRunBegan, QString("5.00"));
        QCOMPARE(y2WhenTheRunBegan, 5.0);
        QVERIFY(panel.errors.isEmpty());
    }

    // Pressing Start while a scale field that faults is left: the standard
    // error box takes the release, and once it is answered Start does not
    // stay drawn pressed.
    void startLooksReleasedAfterTheBoxOfTheFieldLeft() {
        ProgramWindows windows;
        ControlPanel& panel = *windows.Panel();
        panel.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&panel));
        panel.Edit(Field::X1)->setText("-1e308");
        panel.Edit(Field::X2)->setFocus(Qt::TabFocusReason);
        // Each number fits a double, but the range 1e308 - (-1e308) = 2e308 does not.
        panel.Edit(Field::X2)->setText("1e308");
        QString shown;
        // Queued before the press because the error box runs its own event loop inside
        // mousePress(): the press returns only once the box is answered, and this timer answers
        // it.
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            shown = box->text();
            // The release goes to the box, so the Start button never gets the one that belongs to
            // its press.
            QTest::mouseRelease(box, Qt::LeftButton);
            box->button(QMessageBox::Ok)->click();
        });
        QTest::mousePress(panel.findChild<QPushButton*>("Start_Button"), Qt::LeftButton);
        QCOMPARE(shown, QString("Floating point overflow."));
        // Lets events still waiting in the queue take effect before the button is examined.
        QCoreApplication::processEvents();
        QVERIFY(!panel.findChild<QPushButton*>("Start_Button")->isDown());
    }

private:
    static void Activate(PanelUnderTest& panel) {
        panel->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(panel.Panel()));
    }
};

QTEST_MAIN(ParameterEntryTest)
#include "parameter_entry_test.moc"
