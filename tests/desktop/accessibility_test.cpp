// What a screen reader meets: every edit field, button, track bar and the
// picture have a name of their own that says what they hold; the picture's
// description follows the turn.
#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

#include "desktop_test_support.h"
#include "matrices_window.h"
#include "picture_widget.h"

using namespace rotaxis;

namespace {

// Each test builds a PanelUnderTest of its own and reads it through Qt's accessibility interfaces,
// as assistive software does, not through widget properties. Collect walks the interface tree and
// gathers visible elements by role, which shows whether a control was overlooked; AccessibleText
// asks one known widget for one text. Names and counts are compared with fixed values, so a
// control added or renamed in the program means a change here. The last test plays whole turns and
// reads the picture's description during and after them.
QString AccessibleText(QObject* object, QAccessible::Text text) {
    QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(object);
    // An object name that does not exist reaches here as null and gives an empty text, so the
    // caller's comparison fails instead of the test crashing.
    return interface ? interface->text(text) : QString();
}

// Every interface below `root` with one of the given roles that is visible.
void Collect(QAccessibleInterface* root, const QList<QAccessible::Role>& roles, QList<QAccessibleInterface*>& found) {
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface* child = root->child(i);
        // Skipping an invisible child skips everything below it too, so controls in a hidden
        // container are not counted.
        if (!child || child->state().invisible) continue;
        if (roles.contains(child->role())) found << child;
        // A match does not end the descent: elements nested in a found one are still examined.
        Collect(child, roles, found);
    }
}

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { UseApplicationName(); }

    void everyControlHasANameOfItsOwn() {
        PanelUnderTest panel;
        QList<QAccessibleInterface*> controls;
        const QList<QAccessible::Role> roles{QAccessible::EditableText, QAccessible::PushButton, QAccessible::Slider};
        Collect(QAccessible::queryAccessibleInterface(panel.Panel()), roles, controls);
        controls << QAccessible::queryAccessibleInterface(panel.Window()->findChild<QWidget*>("Image"));
        // 40 in all, the last 1 being the picture added by hand above. The exact count catches a
        // control that Collect no longer reaches, which the loop below could not notice.
        QCOMPARE(controls.size(), 36 + 2 + 1 + 1);
        QStringList names;
        for (QAccessibleInterface* control : controls) {
            const QString name = control->text(QAccessible::Name);
            // A control without a name is reported by its object name, the only one left to
            // identify it.
            QVERIFY2(!name.isEmpty(), qPrintable(control->object()->objectName()));
            QVERIFY2(!control->text(QAccessible::Description).isEmpty(), qPrintable(name));
            names << name;
        }
        // removeDuplicates returns how many entries it removed, so 0 means that no two names are
        // equal.
        QCOMPARE(names.removeDuplicates(), 0);
    }

    void theMatricesWindowNamesItsControlsToo() {
        PanelUnderTest panel;
        // Collect passes over invisible elements, so the window must be shown before it is
        // searched.
        panel.Program().ShowMatrices();
        QList<QAccessibleInterface*> controls;
        Collect(QAccessible::queryAccessibleInterface(panel.Program().Matrices()),
                {QAccessible::EditableText, QAccessible::CheckBox}, controls);
        QCOMPARE(controls.size(), 4);  // the angle, "Full precision", atan2, the text
        QStringList names;
        for (QAccessibleInterface* control : controls) {
            QVERIFY(!control->text(QAccessible::Name).isEmpty());
            QVERIFY(!control->text(QAccessible::Description).isEmpty());
            names << control->text(QAccessible::Name);
        }
        QCOMPARE(names.removeDuplicates(), 0);
    }

    void theNamesSayWhatTheControlsHold_data() {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("name");
        QTest::newRow("A'z") << "EditAc3" << QString::fromUtf8("Corner A\u2032, z");
        QTest::newRow("Qy") << "EditQ2" << "Axis point Q, y";
        QTest::newRow("Alfa") << "EditAlfa" << "Horizontal viewing angle, degrees";
        QTest::newRow("Y2") << "EditY2" << "Visible window, top edge Y2, computed";
        QTest::newRow("speed") << "TrackBar1" << "Speed: 1 fastest, 10 slowest";
        QTest::newRow("Start") << "Start_Button" << "Start";
    }

    void theNamesSayWhatTheControlsHold() {
        QFETCH(QString, object);
        QFETCH(QString, name);
        PanelUnderTest panel;
        QCOMPARE(AccessibleText(panel->findChild<QWidget*>(object), QAccessible::Name), name);
    }

    // Static texts keep their text as their name; no control gets a tooltip,
    // which would change the panel.
    void labelsKeepTheirTextAndNothingHasATooltip() {
        PanelUnderTest panel;
        auto* box = panel->findChild<QLabel*>("StaticText4");
        QCOMPARE(AccessibleText(box, QAccessible::Name), QString("Box"));
        for (QWidget* widget : panel->findChildren<QWidget*>()) QVERIFY(widget->toolTip().isEmpty());
        // findChildren gives descendants only, so the panel and the window are each searched from
        // their own root.
        for (QWidget* widget : panel.Window()->findChildren<QWidget*>()) QVERIFY(widget->toolTip().isEmpty());
    }

    void thePicturesDescriptionFollowsTheTurn() {
        PanelUnderTest panel;
        QWidget* picture = panel.Window()->findChild<QWidget*>("Image");
        QString atFrame38;
        connect(&panel.Model(), &SessionModel::frameWaiting, this, [&](int frame) {
            // Frame numbers run one ahead of the steps, so frame 38 is step 37. The text is kept
            // and compared after the play, because a failed QCOMPARE in the lambda would leave
            // only the lambda.
            if (frame == 38) atFrame38 = AccessibleText(picture, QAccessible::Description);
        });
        panel.StartAndPlay();
        QCOMPARE(atFrame38, QString("step 37 of 100"));
        QCOMPARE(AccessibleText(picture, QAccessible::Description), QString("finished"));
        // A Beta of 0 makes the Start fail with a division by zero, and the fault's message then
        // replaces "finished".
        panel->Edit(Field::Beta)->setText("0");
        panel.StartAndPlay();
        QCOMPARE(AccessibleText(picture, QAccessible::Description), QString("Floating point division by zero."));
    }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
