// "Check what is typed": fields that are no number marked when left, a Start
// refused with a box naming the field, the comma and the minus sign read,
// lessons that keep the choice, the same rule on the command line, and the
// Matrices window's list of texts that are not plain numbers.
#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "desktop_test_support.h"
#include "lesson_file.h"
#include "matrices_window.h"
#include "presentation_window.h"
#include "program_run.h"

using namespace rotaxis;

namespace {

const QString kDescriptionOfP3 = "axis point P, z, in units of space";
const QString kMinus15 = QString::fromUtf8("\u221215");

QAction* StrictInput(PanelUnderTest& panel) { return panel.Window()->findChild<QAction*>("StrictInputAction"); }

// Types the text into the field, as a user does, and leaves it with Tab.
void TypeAndLeave(PanelUnderTest& panel, Field field, const QString& text) {
    QLineEdit* edit = panel->Edit(field);
    edit->setFocus(Qt::TabFocusReason);
    edit->selectAll();
    if (text.isEmpty()) {
        QTest::keyClick(edit, Qt::Key_Delete);
    } else {
        QTest::keyClicks(edit, text);
    }
    QTest::keyClick(edit, Qt::Key_Tab);
}

// Whether the field's frame, as it is painted, shows the red of a mark.
bool FramedInRed(QLineEdit* edit) {
    const QImage image = edit->grab().toImage();
    for (int x = 0; x < image.width(); ++x) {
        const QRgb pixel = image.pixel(x, 0);
        if (qRed(pixel) > 180 && qGreen(pixel) < 60 && qBlue(pixel) < 60) return true;
    }
    return false;
}

bool IsWhitePicture(const rotaxis::Picture& picture) {
    for (const uint8_t byte : Snapshot(picture))
        if (byte != 255) return false;
    return true;
}

}  // namespace

class StrictInputTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        UseApplicationName();
        QVERIFY(folder_.isValid());
    }

    // Unused, it changes nothing: no mark, the old description, the
    // program's reading of "-15 x" as 15.
    void offByDefault() {
        PanelUnderTest panel;
        Activate(panel);
        QVERIFY(StrictInput(panel)->isCheckable() && !StrictInput(panel)->isChecked());
        QVERIFY(panel.Window()->actions().contains(StrictInput(panel)));
        TypeAndLeave(panel, Field::P3, "-15 x");
        QCOMPARE(panel->Edit(Field::P3)->styleSheet(), QString());
        QCOMPARE(panel->Edit(Field::P3)->accessibleDescription(), kDescriptionOfP3);
        QVERIFY(!FramedInRed(panel->Edit(Field::P3)));
        panel.StartAndPlay();
        QVERIFY(panel.errors.isEmpty());
        QCOMPARE(panel.Session().Scene().P.z, 15.0);
    }

    void aFieldThatIsNoNumberIsMarkedWhenLeft() {
        PanelUnderTest panel;
        Activate(panel);
        StrictInput(panel)->trigger();
        QVERIFY(StrictInput(panel)->isChecked());
        QLineEdit* edit = panel->Edit(Field::P3);
        TypeAndLeave(panel, Field::P3, "-15 x");
        QVERIFY(FramedInRed(edit));
        QCOMPARE(edit->accessibleDescription(),
                 QString("P z: '-15 x' is not a number; a Start draws nothing until the field holds a number"));
        // Typing alone does not mark another field: leaving it does.
        panel->Edit(Field::Q1)->setText("ten");
        QVERIFY(!FramedInRed(panel->Edit(Field::Q1)));
        TypeAndLeave(panel, Field::P3, " -15 ");
        QVERIFY(!FramedInRed(edit));
        QCOMPARE(edit->accessibleDescription(), kDescriptionOfP3);
        // Turned off, every mark goes at once.
        TypeAndLeave(panel, Field::Q1, "ten");
        QVERIFY(FramedInRed(panel->Edit(Field::Q1)));
        StrictInput(panel)->trigger();
        QVERIFY(!FramedInRed(panel->Edit(Field::Q1)));
        QCOMPARE(panel->Edit(Field::Q1)->styleSheet(), QString());
    }

    void startNamesTheFieldAndDrawsNothing() {
        PanelUnderTest panel;
        StrictInput(panel)->trigger();
        panel->Edit(Field::P3)->setText("-15 x");
        panel->Edit(Field::Q2)->setText("2O");
        panel.Start();
        QCOMPARE(panel.errors, QStringList{"P z: '-15 x' is not a number."});
        QVERIFY(!panel.Session().Running());
        QVERIFY(IsWhitePicture(panel.View().Image));
    }

    // What was typed is quoted in the error box as plain text, never read as
    // markup.
    void theErrorBoxShowsTheFieldAsPlainText() {
        ProgramWindows windows;
        windows.Session().SetStrictInput(true);
        windows.Panel()->Edit(Field::P3)->setText("<b>bold</b>");
        Qt::TextFormat format = Qt::AutoText;
        QString shown;
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            format = box->textFormat();
            shown = box->text();
            box->button(QMessageBox::Ok)->click();
        });
        windows.Model().Start();
        QCOMPARE(shown, QString("P z: '<b>bold</b>' is not a number."));
        QCOMPARE(format, Qt::PlainText);
    }

    // The Presentation does not draw what a Start refuses: before any
    // Start it says why instead of drawing the fields' scene.
    void thePresentationDrawsNothingThatAStartRefuses() {
        PanelUnderTest panel;
        StrictInput(panel)->trigger();
        panel.Program().ShowPresentation();
        PresentationWindow* window = panel.Program().Presentation();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        TypeAndLeave(panel, Field::P3, "-15 x");
        window->repaint();
        QCOMPARE(window->accessibleDescription(), QString("P z: '-15 x' is not a number"));
        TypeAndLeave(panel, Field::P3, "-15");
        window->repaint();
        QVERIFY(window->accessibleDescription() != QString("P z: '-15 x' is not a number"));
    }

    // The decimal comma and the minus sign U+2212 draw what the point and
    // "-" draw, blanks around a number too.
    void theCommaAndTheMinusSignAreReadAsThePointAndTheMinus() {
        PanelUnderTest typed;
        StrictInput(typed)->trigger();
        typed->Edit(Field::P3)->setText(kMinus15);
        typed->Edit(Field::Q1)->setText("10,0");
        typed->Edit(Field::Alfa)->setText(" 30 ");
        typed.StartAndPlay();
        QVERIFY(typed.errors.isEmpty());
        QCOMPARE(typed.Session().Scene().P.z, -15.0);
        PanelUnderTest plain;
        plain.StartAndPlay();
        QVERIFY(Snapshot(typed.View().Image) == Snapshot(plain.View().Image));
    }

    // A lesson keeps the choice: opened, saved, and reset.
    void theLessonKeepsTheChoice() {
        PanelUnderTest panel;
        Lesson strict;
        strict.strictInput = true;
        strict.texts[static_cast<size_t>(Field::P3)] = "-15 x";
        panel.Model().OpenLesson(strict);
        QVERIFY(StrictInput(panel)->isChecked());
        QVERIFY(FramedInRed(panel->Edit(Field::P3)));
        const Lesson kept = panel.Session().CurrentLesson();
        QVERIFY(kept.strictInput);
        QVERIFY(LessonJson(kept).find("\"strictInput\": true") != std::string::npos);
        panel.Window()->findChild<QAction*>("ResetAction")->trigger();
        QVERIFY(!StrictInput(panel)->isChecked());
        QVERIFY(!FramedInRed(panel->Edit(Field::P3)));
        QVERIFY(LessonJson(panel.Session().CurrentLesson()).find("strictInput") == std::string::npos);
        QVERIFY(panel.errors.isEmpty());
    }

    // Whether strict input is on or off, the Matrices window lists what was
    // not typed as a plain number, and what it was read as.
    void theMatricesWindowListsTheTextsThatAreNoPlainNumbers() {
        PanelUnderTest panel;
        panel.Program().ShowMatrices();
        MatricesWindow* matrices = panel.Program().Matrices();
        panel->Edit(Field::P3)->setText("-15 ");
        QVERIFY(matrices->Text().startsWith("Fields that do not hold a plain number\n  P z: '-15 ' read as 15\n"));
        StrictInput(panel)->trigger();
        QVERIFY(matrices->Text().startsWith("Fields that do not hold a plain number\n  P z: '-15 ' read as -15\n"));
        panel->Edit(Field::P3)->setText("-15 x");
        QVERIFY2(matrices->Text().contains("a Start would show \"P z: '-15 x' is not a number\""),
                 qPrintable(matrices->Text()));
    }

    // On the command line the same text is a bad argument, named in one line.
    void headlessAFieldThatIsNoNumberIsABadArgument_data() {
        QTest::addColumn<QStringList>("action");
        const QString out = folder_.filePath("never");
        QTest::newRow("render") << QStringList{"--render", out + ".png"};
        QTest::newRow("animate") << QStringList{"--animate", out + ".gif"};
        QTest::newRow("matrices") << QStringList{"--matrices"};
        QTest::newRow("write a lesson") << QStringList{"--write-lesson", out + ".rotaxis"};
    }

    void headlessAFieldThatIsNoNumberIsABadArgument() {
        QFETCH(QStringList, action);
        const ProgramOutcome outcome = RunProgram(action + QStringList{"--strict-input", "--set", "EditP3=-15 x"});
        QCOMPARE(outcome.status, 64);
        QCOMPARE(outcome.errorOutput, QString("rotaxis: P z: '-15 x' is not a number (rotaxis --help)\n"));
        QVERIFY(outcome.output.isEmpty());
        if (action.size() > 1) QVERIFY(!QFile::exists(action[1]));
    }

    void headlessTheMatricesListTheTextsThatAreNoPlainNumbers() {
        const ProgramOutcome program = RunProgram({"--matrices", "--digits", "6", "--set", "EditP3=-15 "});
        QCOMPARE(program.status, 0);
        QVERIFY(program.output.startsWith("Fields that do not hold a plain number\n  P z: '-15 ' read as 15\n"));
        const ProgramOutcome strict =
            RunProgram({"--matrices", "--digits", "6", "--strict-input", "--set", "EditP3=" + kMinus15});
        QCOMPARE(strict.status, 0);
        QVERIFY(strict.output.startsWith("Fields that do not hold a plain number\n  P z: '" + kMinus15.toUtf8() +
                                         "' read as -15\n"));
        QVERIFY(strict.output.contains("  P = (1, 1, -15)"));
    }

    void headlessAWrittenLessonKeepsTheChoice() {
        const QString path = folder_.filePath("strict.rotaxis");
        QCOMPARE(RunProgram({"--write-lesson", path, "--strict-input", "--set", "EditQ1=10,5"}).status, 0);
        const LessonReading reading = LoadLesson(path);
        QCOMPARE(QString::fromStdString(reading.problem), QString());
        QVERIFY(reading.lesson.strictInput);
        QCOMPARE(QString::fromStdString(reading.lesson.texts[static_cast<size_t>(Field::Q1)]), QString("10,5"));
        // The lesson's choice holds without the option.
        QCOMPARE(RunProgram({"--render", folder_.filePath("strict.png"), "--lesson", path}).status, 0);
        const ProgramOutcome refused =
            RunProgram({"--render", folder_.filePath("refused.png"), "--lesson", path, "--set", "EditQ1=10.5.0"});
        QCOMPARE(refused.status, 64);
        QCOMPARE(refused.errorOutput, QString("rotaxis: Q x: '10.5.0' is not a number (rotaxis --help)\n"));
    }

private:
    static void Activate(PanelUnderTest& panel) {
        panel->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(panel.Panel()));
    }

    QTemporaryDir folder_;
};

QTEST_MAIN(StrictInputTest)
#include "strict_input_test.moc"
