// The Matrices window, the explanations of every fault, the opt-in atan2
// method and --matrices.
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QWheelEvent>
#include <QtTest>

#include "desktop_test_support.h"
#include "initial_scene.h"
#include "matrices_window.h"
#include "presentation_window.h"
#include "program_run.h"
#include "rotaxis/core.h"
#include "rotaxis/engine/matrices_report.h"
#include "rotaxis/engine/number_format.h"

using namespace rotaxis;

namespace {

// Puts --matrices in front of the caller's arguments and runs the program with them, so the
// command-line tests below judge its exit status, its output and its error output, not a window.
ProgramOutcome RunMatrices(const QStringList& arguments) { return RunProgram(QStringList{"--matrices"} + arguments); }

// Expects an array of four rows of four numbers, row first, so that m[i][j] is the j-th number of
// the i-th row. An entry that is not a number would read as 0 and show up as a difference in the
// comparison.
TMatrix4 MatrixOf(const QJsonValue& value) {
    TMatrix4 m{};
    const QJsonArray rows = value.toArray();
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) m[i][j] = rows[i].toArray()[j].toDouble();
    return m;
}

}  // namespace

// Tests one report by two roads. The window tests build a fresh PanelUnderTest, change fields,
// check boxes or actions and read the Matrices window's text; the tests that use RunMatrices start
// the program and read what it prints. Several tests build the same report themselves with
// MakeMatricesReport and demand equal text, which ties the window and the command line to one
// rendering. A slot whose name ends in _data supplies the rows for the slot of the same name,
// which Qt Test runs once for each row.
class MatricesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { UseApplicationName(); }

    void f2OpensTheWindowFromEitherWindow() {
        PanelUnderTest panel;
        // A shortcut fires only in the active window, so the test waits for activation before it
        // presses F2.
        panel->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(panel.Panel()));
        QTest::keyClick(panel.Panel(), Qt::Key_F2);
        QVERIFY(panel.Program().Matrices() && panel.Program().Matrices()->isVisible());
        QCOMPARE(panel.Program().Matrices()->windowTitle(), QString("Matrices"));
        // Hiding the window first proves that the action itself shows it again, and that a window
        // closed once can come back.
        panel.Program().Matrices()->hide();
        panel.Window()->findChild<QAction*>("ShowMatricesAction")->trigger();
        QVERIFY(panel.Program().Matrices()->isVisible());
        QVERIFY(panel.Program().Matrices()->Text().contains(
            "M = T(-P) Rz(phi) Ry(theta) Rz(angle) Ry(-theta) Rz(-phi) T(P)"));
    }

    // F2 and F5 bring back their windows when minimized, a full screen
    // still full.
    void f2AndF5BringTheirWindowsBack() {
        PanelUnderTest panel;
        panel->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(panel.Panel()));
        QTest::keyClick(panel.Panel(), Qt::Key_F2);
        QTest::keyClick(panel.Panel(), Qt::Key_F5);
        // Both pointers are taken once, before anything is minimized, so the loop checks that the
        // keys bring back these same windows.
        QWidget* matrices = panel.Program().Matrices();
        QWidget* presentation = panel.Program().Presentation();
        QVERIFY(matrices && presentation);
        // Only the presentation goes full screen; the Matrices window stays as it was opened, so
        // the loop covers both states.
        presentation->showFullScreen();
        for (const auto& [key, window] : {std::pair{Qt::Key_F2, matrices}, {Qt::Key_F5, presentation}}) {
            // Read before minimizing, as the state to come back to. Restoring with a plain
            // showNormal() would clear the full screen flag too, and the comparison at the end of
            // the loop would fail for F5.
            const bool fullScreen = window->isFullScreen();
            window->showMinimized();
            QVERIFY(window->isMinimized());
            // The key must reach the panel, so the panel has to be active again, whichever window
            // was active before.
            panel->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(panel.Panel()));
            QTest::keyClick(panel.Panel(), key);
            QVERIFY(window->isVisible());
            // Qt counts a minimized window as visible, so isVisible() alone would pass even if the
            // key did nothing.
            QVERIFY(!window->isMinimized());
            QCOMPARE(window->isFullScreen(), fullScreen);
        }
    }

    // Leaving a P or Q field brings the window up to date; a degenerate axis
    // names its factor, and Start's error box keeps its exact text.
    void itFollowsTheFieldsAndExplainsTheFault() {
        PanelUnderTest panel;
        panel.Program().ShowMatrices();
        // The panel is activated after the Matrices window is shown, since the new window may have
        // taken the activation and the Tab below needs the focus in the panel.
        panel->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(panel.Panel()));
        panel->Edit(Field::Q1)->setFocus();
        // P.x starts at 1, so Q.x = 1 gives dx = 1 - 1 = 0, and phi has no quotient dy/dx.
        panel->Edit(Field::Q1)->setText("1");
        QTest::keyClick(panel->Edit(Field::Q1), Qt::Key_Tab);
        QVERIFY(panel.Program().Matrices()->Text().contains("phi = arctan(dy/dx) needs dx != 0"));
        // The window foretells the fault from the fields alone; nothing has been started yet.
        QVERIFY(panel.Program().Matrices()->Text().contains("Start would show: \"Floating point division by zero.\""));
        panel.StartAndPlay();
        // The error box holds the bare message, while the window's last fault goes on with the
        // reason after the same words.
        QCOMPARE(panel.errors, QStringList{"Floating point division by zero."});
        QVERIFY(
            panel.Program().Matrices()->Text().contains("Last fault\n  Floating point division by zero. phi = arctan"));
    }

    // The window sets its numbers in a monospaced face, with the decimal
    // points of a matrix, and of the turned corners, in columns, even where
    // the coordinates run to nine digits.
    void theNumbersAlignAtTheDecimalPoint_data() {
        // Each entry is a field's name, "=" and the text to set; an empty list keeps the initial
        // fields.
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("initial") << QStringList{};
        QTest::newRow("far away") << QStringList{"EditP1=1000", "EditP2=-2000", "EditP3=5", "EditQ1=1001",
                                                 "EditQ2=-1999", "EditQ3=6.5"};
        QTest::newRow("nine digits") << QStringList{"EditP1=123456789", "EditQ1=123456799", "EditA1=-1"};
    }

    void theNumbersAlignAtTheDecimalPoint() {
        QFETCH(QStringList, fields);
        PanelUnderTest panel;
        // The text is cut at the first "=", so "EditP2=-2000" sets the field EditP2 to "-2000".
        // The result of FieldNamed is dereferenced unchecked, so a name in the rows must be that
        // of a field.
        for (const QString& field : fields)
            panel->Edit(*FieldNamed(field.section('=', 0, 0).toStdString()))->setText(field.section('=', 1));
        panel.Program().ShowMatrices();
        // A check angle of 90 replaces the default step of 3.6 degrees, so the matrices and the
        // turned corners of the check are those of a quarter turn.
        panel.Program().Matrices()->findChild<QLineEdit*>("HandAngle")->setText("90");
        const auto* text = panel.Program().Matrices()->findChild<QPlainTextEdit*>("MatricesText");

        // Consecutive lines of one kind form a block whose points must stand
        // at the same place on the screen, whatever face the window got.
        const QFontMetricsF metrics(text->font());
        // Gives the distance from the line's start to each ".", measured in the font the window
        // really uses. Character positions would not do: in a proportional face equal positions
        // can still stand apart on the screen.
        const auto points = [&metrics](const QString& line) {
            QList<qreal> at;
            for (qsizetype i = line.indexOf('.'); i >= 0; i = line.indexOf('.', i + 1))
                at << metrics.horizontalAdvance(line.left(i));
            return at;
        };
        int blocks = 0;
        QString previousKind;
        QList<qreal> previousPoints;
        for (const QString& line : text->toPlainText().split('\n')) {
            // A matrix row starts with two blanks and "["; a corner is indented by four blanks and
            // has " = (" in it. Any other line gets the empty kind, which ends a block.
            const QString kind = line.startsWith("  [") ? "row" : line.startsWith("    ") && line.contains(" = (") ? "corner" : "";
            if (!kind.isEmpty() && kind == previousKind) {
                // Comparing each line with the one before is enough: if all neighbours agree, the
                // whole block is aligned.
                QCOMPARE(points(line), previousPoints);
            } else if (!kind.isEmpty()) {
                ++blocks;
                // The first line of a block fixes how many points there are: four for a matrix
                // row, three for a corner's coordinates. This also catches a number written
                // without its point, which the comparison of neighbours would miss if a whole
                // column lacked it.
                QCOMPARE(points(line).size(), kind == "row" ? 4 : 3);
            }
            // Stored for lines of the empty kind too, so that a heading or blank line between two
            // matrices makes the next row open a new block.
            previousKind = kind;
            previousPoints = points(line);
        }
        QCOMPARE(blocks, 12);  // seven factors, M, Rodrigues, Rz and M of 90 degrees, the corners
    }

    // The latest fault goes once a Start succeeds: Q.x = P.x faults, the
    // axis put right starts, and the window no longer tells the fault.
    void aStartThatSucceedsClearsTheLastFault() {
        PanelUnderTest panel;
        panel.Program().ShowMatrices();
        MatricesWindow* window = panel.Program().Matrices();
        // With P.x = 1 this makes dx zero, the same fault as in the test of the fields above.
        panel->Edit(Field::Q1)->setText("1");
        panel.Start();
        QCOMPARE(panel.errors, QStringList{"Floating point division by zero."});
        QVERIFY(window->Text().contains("Last fault\n  Floating point division by zero."));
        // 10 is the initial Q.x, so dx = 9 and the axis is sound again.
        panel->Edit(Field::Q1)->setText("10");
        panel.StartAndPlay();
        // The count is still the one error of the first Start, which shows that the second raised
        // none.
        QCOMPARE(panel.errors.size(), 1);
        QVERIFY2(!window->Text().contains("Last fault"), qPrintable(window->Text()));
    }

    // The check angle is read as every front end reads it: a finite number
    // between blanks, "." its decimal point; any other text, the minus sign
    // U+2212 or a no-break space included, checks one step of 3.6 degrees.
    void theCheckAngleIsReadAsANumberOrNot_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("degrees");
        QTest::newRow("scientific, between blanks") << " 1.5e1 " << 15.0;
        QTest::newRow("a decimal comma") << "1,5e1" << 3.6;
        QTest::newRow("the minus sign") << QString::fromUtf8("\u221215") << 3.6;
        QTest::newRow("a no-break space") << QString::fromUtf8("15\u00a0") << 3.6;
        // The text is a well-formed number but overflows to infinity, so it fails the demand for a
        // finite one.
        QTest::newRow("beyond the doubles") << "1e999" << 3.6;
        QTest::newRow("negative") << "-30" << -30.0;
    }

    void theCheckAngleIsReadAsANumberOrNot() {
        QFETCH(QString, typed);
        QFETCH(double, degrees);
        PanelUnderTest panel;
        panel.Program().ShowMatrices();
        MatricesWindow* window = panel.Program().Matrices();
        auto* angle = window->findChild<QLineEdit*>("HandAngle");
        angle->selectAll();
        // insert() passes through the field's validator and length limit as typing does, while
        // setText() would skip a validator. The next line then proves that the field took the text
        // unchanged, even one that is no number.
        angle->insert(typed);
        QCOMPARE(angle->text(), typed);
        QCOMPARE(panel.Session().CheckAngle(), degrees);
        // The heading must name the angle in effect, not the text typed: "1,5e1" has to give "A
        // turn by 3.6 degrees". The leading line break pins it to the start of a line.
        const QString turn = QString("\nA turn by %1 degrees").arg(QString::fromStdString(ShortestNumberText(degrees)));
        QVERIFY2(window->Text().contains(turn), qPrintable(window->Text()));
    }

    void itCopiesAsTextAndAsLatex() {
        PanelUnderTest panel;
        panel.Program().ShowMatrices();
        panel.Program().Matrices()->findChild<QAction*>("CopyAction")->trigger();
        QCOMPARE(QApplication::clipboard()->text(), panel.Program().Matrices()->Text());
        panel.Program().Matrices()->findChild<QAction*>("CopyLatexAction")->trigger();
        // The second copy has replaced the first on the clipboard. Ten is also the number of
        // matrices demanded of --format latex below.
        QCOMPARE(QApplication::clipboard()->text().count("\\begin{bmatrix}"), 10);
    }

    // An example, Reset, a text typed into a field that is not left yet,
    // exploring: the window shows the fields as they read after each.
    void itFollowsEveryChangeOfTheFields() {
        PanelUnderTest panel;
        panel.Program().ShowMatrices();
        // Builds the report afresh from the session's field texts and method and compares it with
        // the whole window. The angle 3.6 and the readable decimals hold because this test touches
        // neither the check angle nor the precision. It proves only that window and session agree,
        // so some steps also look for the expected coordinates.
        const auto shows = [&panel] {
            return panel.Program().Matrices()->Text() ==
                   QString::fromStdString(
                       MatricesText(MakeMatricesReport(panel.Session().Texts(), 3.6, panel.Session().Scene().Method),
                                    kReadableDecimals));
        };
        // The example is picked by its place in the menu, counted from 0, so reordering the menu
        // changes what this test opens.
        panel.Window()->findChild<QMenu*>("ExamplesMenu")->actions().at(1)->trigger();  // an axis parallel to z
        QVERIFY(panel.Program().Matrices()->Text().contains("Q = (1, 1, 20)"));
        QVERIFY(shows());
        panel.Window()->findChild<QAction*>("ResetAction")->trigger();
        QVERIFY(panel.Program().Matrices()->Text().contains("Q = (10, 20, 20)"));
        QVERIFY(shows());
        // setText() moves no focus, so the new P.x must reach the window by the change of the text
        // alone.
        panel->Edit(Field::P1)->setText("2");
        QVERIFY(panel.Program().Matrices()->Text().contains("P = (2, 1, -15)"));
        panel->Edit(Field::Ac3)->setText("9");
        QVERIFY(shows());
        panel.Window()->findChild<QAction*>("TurnLeftAction")->trigger();
        QVERIFY(shows());
    }

    // Six decimals, or every digit with "Full precision"; the LaTeX copy
    // rounds as the window does.
    void fullPrecisionShowsEveryDigit() {
        PanelUnderTest panel;
        panel.Program().ShowMatrices();
        MatricesWindow* window = panel.Program().Matrices();
        // One report serves both halves of the test: the check box changes how the numbers are
        // written, not the numbers.
        const MatricesReport report = MakeMatricesReport(panel.Session().Texts(), 3.6, AxisMethod::Classic);
        QCOMPARE(window->Text(), QString::fromStdString(MatricesText(report, kReadableDecimals)));
        QCOMPARE(window->Latex(), QString::fromStdString(MatricesLatex(report, kReadableDecimals)));
        window->findChild<QCheckBox*>("FullPrecision")->setChecked(true);
        QCOMPARE(window->Text(), QString::fromStdString(MatricesText(report, kFullPrecision)));
        QCOMPARE(window->Latex(), QString::fromStdString(MatricesLatex(report, kFullPrecision)));
    }

    // Ctrl+wheel, Ctrl++ (or Ctrl+=) and Ctrl+- change the text's size a
    // step at a time.
    void theTextCanBeEnlarged() {
        PanelUnderTest panel;
        panel.Program().ShowMatrices();
        MatricesWindow* window = panel.Program().Matrices();
        auto* text = window->findChild<QPlainTextEdit*>("MatricesText");
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        const qreal initial = text->font().pointSizeF();
        // Qt gives a point size of -1 for a font set in pixels, and the steps below would then
        // mean nothing.
        QVERIFY(initial > 0);
        QTest::keyClick(window, Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(text->font().pointSizeF(), initial + 1);
        // On many keyboards "+" is Shift and "=", so Ctrl+= has to enlarge as Ctrl++ does.
        QTest::keyClick(window, Qt::Key_Equal, Qt::ControlModifier);
        QCOMPARE(text->font().pointSizeF(), initial + 2);
        QTest::keyClick(window, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(text->font().pointSizeF(), initial + 1);
        const QPointF inside(10, 10);
        // An angle delta of 120 is one notch of a usual wheel, turned away from the user. It goes
        // to the viewport, which is where a scroll area receives its wheel events.
        QWheelEvent notch(inside, text->viewport()->mapToGlobal(inside), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(text->viewport(), &notch);
        QCOMPARE(text->font().pointSizeF(), initial + 2);
    }

    // With the check box on, an axis parallel to z turns.
    void theAtan2MethodTurnsEveryAxis() {
        PanelUnderTest panel;
        panel.Program().ShowMatrices();
        panel.Program().Matrices()->findChild<QCheckBox*>("UseAtan2")->setChecked(true);
        // P is (1, 1, -15), so Q.x = Q.y = 1 leaves dx = dy = 0. The classic method faults on this
        // axis, as the row "parallel to z" below demands.
        panel->Edit(Field::Q1)->setText("1");
        panel->Edit(Field::Q2)->setText("1");
        // Made before the Start, so that it sees the first frame as well; the run must reach its
        // full number of frames.
        FrameLog log(panel);
        panel.StartAndPlay();
        QVERIFY(panel.errors.isEmpty());
        QCOMPARE(log.frames.size(), kFrameCount);
    }

    // A Start that faults: the error box shows the bare message, the
    // window's last fault adds why.
    void everyFaultIsExplained_data() {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("explained");
        // The text overflows when it is read, so the reason can quote it and name its field.
        QTest::newRow("a field too large") << QStringList{"EditB2=1e999"} << "Floating point overflow."
                                           << "\"1e999\" is beyond the range of a double, whose largest value is "
                                              "about 1.8e308. It stands in the field EditB2 (corner B, y).";
        QTest::newRow("a view field too large") << QStringList{"EditBeta=-1e999"} << "Floating point overflow."
                                                << "It stands in the field EditBeta (vertical viewing angle";
        QTest::newRow("no width") << QStringList{"EditX2=-10"} << "Floating point division by zero."
                                  << "no width: X1 = X2 = -10";
        QTest::newRow("no height") << QStringList{"EditY2=-15"} << "Floating point division by zero."
                                   << "no height: Y1 = Y2 = -15";
        QTest::newRow("horizontal angle 0") << QStringList{"EditAlfa=0"} << "Floating point division by zero."
                                            << "horizontal angle of 0";
        QTest::newRow("vertical angle 0") << QStringList{"EditBeta=0"} << "Floating point division by zero."
                                          << "vertical angle of 0";
        // 1e300 is a valid double, so the field is read without a fault and the fault comes only
        // when the corner has to become a pixel.
        QTest::newRow("beyond the pixels") << QStringList{"EditA1=1e300"} << "Invalid floating point operation."
                                           << "beyond the pixel range";
        // The axis is sound, with dx = 9, but lies so far away that the turned box leaves the
        // pixel range. The fault therefore comes in the course of the turn, and the reason names
        // the step.
        QTest::newRow("beyond the pixels while turning")
            << QStringList{"EditP1=1e8", "EditQ1=100000009"} << "Invalid floating point operation."
            << "It arose while drawing step";
        // Here dy = 20 - 1 = 19, and 19 / 0 is a division by zero. In the next row dy is 0 as
        // well, and 0 / 0 is an invalid operation, hence the different message.
        QTest::newRow("Q.x = P.x") << QStringList{"EditQ1=1"} << "Floating point division by zero."
                                   << "needs dx != 0";
        QTest::newRow("parallel to z") << QStringList{"EditQ1=1", "EditQ2=1"} << "Invalid floating point operation."
                                       << "parallel to the z axis";
        QTest::newRow("Q.z = P.z") << QStringList{"EditQ3=-15"} << "Floating point division by zero."
                                   << "needs dz != 0";
        QTest::newRow("P = Q") << QStringList{"EditQ1=1", "EditQ2=1", "EditQ3=-15"}
                               << "Invalid floating point operation." << "P = Q";
    }

    void everyFaultIsExplained() {
        QFETCH(QStringList, fields);
        QFETCH(QString, message);
        QFETCH(QString, explained);
        PanelUnderTest panel;
        panel.Program().ShowMatrices();
        for (const QString& field : fields)
            panel->Edit(*FieldNamed(field.section('=', 0, 0).toStdString()))->setText(field.section('=', 1));
        // Plays the turn as well, since one of the rows faults only while turning.
        panel.StartAndPlay();
        QCOMPARE(panel.errors, QStringList{message});
        const QString text = panel.Program().Matrices()->Text();
        // The blank after the message shows that more text follows it.
        QVERIFY2(text.contains("Last fault\n  " + message + " "), qPrintable(text));
        // The reason reads as one paragraph, in lines that fit the window.
        const QString lastFault = text.section("Last fault\n", 1);
        // simplified() turns the line breaks into single blanks, so a phrase is found even where
        // the wrapping has split it.
        QVERIFY2(lastFault.simplified().contains(explained), qPrintable(lastFault));
        for (const QString& line : lastFault.split('\n')) QVERIFY2(line.size() <= kProseWidth, qPrintable(line));
    }

    // Leaving a scale field computes Y2, which divides by the view window's width.
    void y2IsExplained_data() {
        QTest::addColumn<int>("viewWidth");
        QTest::addColumn<QString>("x1");
        QTest::addColumn<QString>("explained");
        QTest::newRow("no width") << 0 << "-10" << "the view window has no width";
        QTest::newRow("X1 too large") << 500 << "1e999" << "It stands in the field EditX1";
    }

    void y2IsExplained() {
        QFETCH(int, viewWidth);
        QFETCH(QString, x1);
        QFETCH(QString, explained);
        PanelUnderTest panel;
        panel.Program().ShowMatrices();
        // A width of 0 makes the division by the width fail whatever the scale fields hold; at 500
        // the fault has to come from X1 itself.
        panel.Window()->resize(viewWidth, 500);
        panel->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(panel.Panel()));
        panel->Edit(Field::X1)->setFocus();
        panel->Edit(Field::X1)->setText(x1);
        // Tab leaves the field and so sets off the computation of Y2. No Start is involved, yet
        // the window must explain this fault too.
        QTest::keyClick(panel->Edit(Field::X1), Qt::Key_Tab);
        QCOMPARE(panel.errors.size(), 1);
        QVERIFY2(panel.Program().Matrices()->Text().simplified().contains(explained),
                 qPrintable(panel.Program().Matrices()->Text()));
    }

    // The JSON's M is the turn's matrix bit for bit; its numbers read back exactly.
    void theJsonHoldsTheTurnsOwnMatrix_data() {
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("initial") << QStringList{};
        QTest::newRow("far away") << QStringList{"--set", "EditP1=1000", "--set", "EditP2=-2000", "--set", "EditP3=5",
                                                 "--set", "EditQ1=1001", "--set", "EditQ2=-1999", "--set", "EditQ3=6.5"};
    }

    void theJsonHoldsTheTurnsOwnMatrix() {
        QFETCH(QStringList, fields);
        const ProgramOutcome outcome = RunMatrices(fields + QStringList{"--format", "json", "--angle", "90"});
        QCOMPARE(outcome.status, 0);
        QJsonParseError error;
        const QJsonObject json = QJsonDocument::fromJson(outcome.output, &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        const QJsonArray P = json["P"].toArray(), Q = json["Q"].toArray();
        // The points are read back from the JSON, so the exact comparison below would fail if even
        // one digit of P or Q were lost in printing.
        const TPoint3D p{P[0].toDouble(), P[1].toDouble(), P[2].toDouble(), 0};
        const TPoint3D q{Q[0].toDouble(), Q[1].toDouble(), Q[2].toDouble(), 0};
        // Compared with ==, without a tolerance. M stays the matrix of one rotation step although
        // --angle asks for 90 degrees.
        QVERIFY(MatrixOf(json["M"]) == AxisRotation(p, q, kRotationStep));
        QCOMPARE(json["factors"].toArray().size(), 7);
        QVERIFY(json["max_difference"].toDouble() < 1e-9);
        QCOMPARE(json["angle_degrees"].toDouble(), 90.0);
        QCOMPARE(json["corners"].toArray().size(), 8);
        QVERIFY(json["fault"].isNull());
    }

    void aDegenerateAxisStillPrintsWhatCanBeBuilt() {
        const ProgramOutcome outcome = RunMatrices({"--set", "EditQ1=1", "--set", "EditQ2=1", "--format", "json"});
        // A faulting axis ends with status 2, yet the JSON is still written to the standard
        // output. The error output has the bare message on its first line and the reason on its
        // second.
        QCOMPARE(outcome.status, 2);
        QCOMPARE(outcome.errorOutput.section('\n', 0, 0), QString("Invalid floating point operation."));
        QVERIFY(outcome.errorOutput.section('\n', 1, 1).contains("parallel to the z axis"));
        const QJsonObject json = QJsonDocument::fromJson(outcome.output).object();
        // isNull() is false for a missing key, so M and phi must be present and hold null.
        QVERIFY(json["M"].isNull() && json["phi"].isNull());
        // Rodrigues' formula works from the axis direction and needs neither phi nor theta, so
        // this matrix exists even for an axis parallel to z.
        QVERIFY(json["rodrigues"].isArray());
        QCOMPARE(json["fault"].toString(), QString("Invalid floating point operation."));

        const ProgramOutcome robust = RunMatrices({"--set", "EditQ1=1", "--set", "EditQ2=1", "--robust-axis"});
        QCOMPARE(robust.status, 0);
        QVERIFY(robust.output.contains("atan2"));
    }

    // A quarter turn about the vertical line through (1, 1), counter-clockwise
    // seen from above, worked out by hand: (x, y, z) goes to (2 - y, x, z).
    void aQuarterTurnMovesTheCornersAsByHand() {
        // The axis from (1, 1, 0) to (1, 1, 9) is vertical, which is why the run needs
        // --robust-axis.
        const ProgramOutcome outcome = RunMatrices({"--set", "EditP1=1", "--set", "EditP2=1", "--set", "EditP3=0", "--set",
                                             "EditQ1=1", "--set", "EditQ2=1", "--set", "EditQ3=9", "--robust-axis",
                                             "--angle", "90", "--format", "json"});
        QCOMPARE(outcome.status, 0);
        const QJsonArray corners = QJsonDocument::fromJson(outcome.output).object()["corners"].toArray();
        // Worked from the rule above: the corner (0, 0, 3) goes to (2 - 0, 0, 3), and (1, 5, 3) to
        // (2 - 5, 1, 3) = (-3, 1, 3). The order is that of the program's corners.
        const double byHand[8][3] = {{2, 0, 3}, {2, 1, 3}, {-3, 1, 3}, {-3, 0, 3},
                                     {2, 0, 8}, {2, 1, 8}, {-3, 1, 8}, {-3, 0, 8}};
        QCOMPARE(corners.size(), 8);
        for (int i = 0; i < 8; ++i)
            for (int k = 0; k < 3; ++k) QVERIFY(std::fabs(corners[i].toArray()[k].toDouble() - byHand[i][k]) < 1e-9);
    }

    void latexHasABmatrixOfFourRowsForEachMatrix() {
        const ProgramOutcome outcome = RunMatrices({"--format", "latex"});
        QCOMPARE(outcome.status, 0);
        const QString latex = QString::fromUtf8(outcome.output);
        QCOMPARE(latex.count("\\begin{bmatrix}"), 10);
        // The first piece is the text before the first matrix, so mid(1) drops it; each later
        // piece starts inside a matrix.
        for (const QString& matrix : latex.split("\\begin{bmatrix}").mid(1)) {
            // Four rows mean three row separators: one more after the last row would count as a
            // fifth, empty row.
            const QStringList rows = matrix.section("\\end{bmatrix}", 0, 0).trimmed().split("\\\\");
            QCOMPARE(rows.size(), 4);
            for (const QString& row : rows) QCOMPARE(row.count('&'), 3);
        }
    }

    // --digits rounds the text and the LaTeX as the window does.
    void digitsRoundAsTheWindowDoes() {
        const MatricesReport report = MakeMatricesReport(InitialFieldTexts(), 90, AxisMethod::Classic);
        const ProgramOutcome text = RunMatrices({"--digits", "6", "--angle", "90"});
        QCOMPARE(text.status, 0);
        QCOMPARE(QString::fromUtf8(text.output), QString::fromStdString(MatricesText(report, 6)));
        const ProgramOutcome latex = RunMatrices({"--digits", "3", "--angle", "90", "--format", "latex"});
        QCOMPARE(QString::fromUtf8(latex.output), QString::fromStdString(MatricesLatex(report, 3)));
        // With no --digits the program writes full precision, whereas the window starts with the
        // readable decimals.
        QCOMPARE(QString::fromUtf8(RunMatrices({"--angle", "90"}).output),
                 QString::fromStdString(MatricesText(report, kFullPrecision)));
    }

    // An unknown format has its own status, 64, distinct from the 2 of an axis that faults.
    void aBadFormatIsABadOption() { QCOMPARE(RunMatrices({"--format", "xml"}).status, 64); }
};

// Supplies main() with a QApplication, which the windows need. The .moc file is included below
// because the class with Q_OBJECT is defined in this source file.
QTEST_MAIN(MatricesTest)
#include "matrices_test.moc"
