// Lesson files: saving and reopening, the examples, versions, and bad files
// that change nothing.
#include <sys/stat.h>

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>

#include "about_lesson_dialog.h"
#include "command_line_files.h"
#include "desktop_test_support.h"
#include "lesson_file.h"
#include "matrices_window.h"
#include "presentation_window.h"
#include "rotaxis/engine/worksheet.h"

using namespace rotaxis;

namespace {

// The texts stand in the order of kEditFields, the computed field Y2 included.
// aSavedLessonReopensToTheSameTexts indexes the list by the value of Field, so the table has to
// keep the order of that enumeration.
QStringList TextsOf(ControlPanel& panel) {
    QStringList texts;
    for (const EditField& field : kEditFields) texts << panel.Edit(field.field)->text();
    return texts;
}

// Runs the built program as a process of its own and waits for at most 30 seconds. A program that
// does not start or does not end in time gives -1, which no test expects, and leaves errorOutput
// as it was. The tests expect 0 for success, 1 for a failed write, 2 for an axis the classic
// method cannot turn and 64 for a refused argument or lesson.
int RunProgram(const QStringList& arguments, QString* errorOutput = nullptr) {
    QProcess program;
    program.start(ROTAXIS_BINARY, arguments);
    if (!program.waitForFinished(30000)) return -1;
    if (errorOutput) *errorOutput = QString::fromUtf8(program.readAllStandardError());
    return program.exitCode();
}

// A file that cannot be opened gives the same empty array as an empty file. Two missing files
// would therefore compare equal, so a test that compares two results has to check first that one
// of them holds something.
QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// Qt Test runs the private slots in the order they are declared, and a slot whose name ends in
// _data fills the table of rows for the slot of the same name without it. A slot that needs
// windows builds its own PanelUnderTest; the one member the slots share is the folder their files
// go to.
class LessonTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the other slots. When the check of the folder fails here, Qt Test runs none
    // of the tests, so they need not ask again whether the folder exists.
    void initTestCase() {
        UseApplicationName();
        QVERIFY(folder_.isValid());
    }

    // Texts are kept exactly as typed, "1,5" included.
    void aSavedLessonReopensToTheSameTexts() {
        PanelUnderTest typed;
        // These texts would change if they passed through a number on the way: "1,5" would lose
        // its comma and "  45 " its blanks. The comparison of texts below catches both.
        typed->Edit(Field::A1)->setText("1,5");
        typed->Edit(Field::Alfa)->setText("  45 ");
        typed->Edit(Field::X1)->setText("-8");
        typed.TrackBar()->setValue(7);
        typed.Session().SetProjection(rotaxis::Projection::Spherical);
        typed.Session().SetEyeDistance("25");
        const QString path = folder_.filePath("typed.rotaxis");
        QFile file(path);
        // The file is written from LessonJson directly, so this test covers what a lesson holds
        // and how it is opened, not SaveLesson. It must be closed before it is opened again, as
        // QFile buffers what is written.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(LessonJson(typed.Session().CurrentLesson()).c_str()) > 0);
        file.close();

        PanelUnderTest opened;
        opened.Program().Documents().OpenLessonFile(path);
        QVERIFY(opened.errors.isEmpty());
        QStringList expected = TextsOf(*typed);
        // Opening computes Y2 from the fields of the lesson, so this is the one text not taken
        // from the typed window: -15 + 28 = 13, with two decimals.
        expected[static_cast<int>(Field::Y2)] = "13.00";  // computed anew: 28 wide from -15
        QCOMPARE(TextsOf(*opened), expected);
        QCOMPARE(opened.TrackBar()->value(), 7);
        QCOMPARE(opened.Session().Scene().Kind, rotaxis::Projection::Spherical);
        QCOMPARE(opened.Session().Scene().EyeDistance, 25.0);
        // The menu has to follow the session as well: a lesson that sets the projection but leaves
        // the old entry checked would pass the checks above and fail here.
        QVERIFY(opened.Window()->findChild<QAction*>("SphericalProjectionAction")->isChecked());
    }

    // A lesson is written only when it can be read back: a description
    // that would make it larger than a lesson may be is refused, and the
    // file that was there stays.
    void aLessonTooLargeToReadIsNotSaved() {
        PanelUnderTest panel;
        const QString path = folder_.filePath("large.rotaxis");
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("the old lesson") > 0);
        old.close();
        // The description alone has as many bytes as a lesson may hold, so the keys and braces
        // around it are enough to pass the limit.
        panel.Session().SetDescription(std::string(rotaxis::kLargestLesson, 'x'));
        // SaveLesson answers with the text of the problem, and with an empty string when the file
        // is written.
        const QString problem = panel.Program().Documents().SaveLesson(path);
        QVERIFY2(problem.contains("that a lesson file may hold"), qPrintable(problem));
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("the old lesson"));
        old.close();
        // The other side of the limit: 'x' takes one byte in JSON, so 2000 bytes are left for the
        // keys and the fields. The same path now takes the new lesson, and LoadLesson proves that
        // it can be read back.
        panel.Session().SetDescription(std::string(rotaxis::kLargestLesson - 2000, 'x'));
        QCOMPARE(panel.Program().Documents().SaveLesson(path), QString());
        const LessonReading reading = LoadLesson(path);
        QCOMPARE(QString::fromStdString(reading.problem), QString());
        QCOMPARE(reading.lesson.description.size(), rotaxis::kLargestLesson - 2000);
    }

    // "Save worksheet…" writes the engine's worksheet of the session, the
    // sheet or the key on the paper of the file type chosen; a folder that
    // is not there says why.
    void theWorksheetSavedIsTheEngines() {
        PanelUnderTest panel;
        QVERIFY(panel.Window()->findChild<QAction*>("SaveWorksheetAction"));
        const QString path = folder_.filePath("worksheet.pdf");
        // The choices are written to one path in turn, so each save also has to replace the whole
        // of the file before it. The bytes are compared with a second worksheet made from the same
        // session, which means that the engine must make the same bytes each time.
        for (const WorksheetChoice& choice : kWorksheetChoices) {
            QCOMPARE(panel.Program().Documents().SaveWorksheet(path, choice), QString());
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(),
                     QByteArray::fromStdString(SessionWorksheet(panel.Session(), choice.paper, choice.key).pdf));
        }
        // Nothing creates the folder "none". The expected text is the system's own message for a
        // missing path, in English.
        QCOMPARE(panel.Program().Documents().SaveWorksheet(folder_.filePath("none/worksheet.pdf"), kWorksheetChoices[0]),
                 QString("No such file or directory"));
    }

    void aByteOrderMarkIsAllowed() {
        // EF BB BF is the byte order mark in UTF-8 and stands before the opening brace. Speed 2
        // differs from the initial 1, so it shows that the text after the mark was really read.
        const LessonReading reading = ReadLesson("\xEF\xBB\xBF{\"format\": 1, \"speed\": 2}");
        QCOMPARE(QString::fromStdString(reading.problem), QString());
        QCOMPARE(reading.lesson.speed, 2);
    }

    // Keys an older format did not know take their initial values.
    void missingKeysTakeTheirInitialValues() {
        // One field of the group is given and its neighbour is not: Q1 takes "7" while Q2 keeps
        // its initial "20". A "fields" object thus changes the fields it names and does not clear
        // the others.
        const LessonReading reading = ReadLesson("{\"format\": 1, \"fields\": {\"EditQ1\": \"7\"}}");
        QCOMPARE(QString::fromStdString(reading.problem), QString());
        QCOMPARE(reading.lesson.texts[static_cast<size_t>(Field::Q1)], std::string("7"));
        QCOMPARE(reading.lesson.texts[static_cast<size_t>(Field::Q2)], std::string("20"));
        QCOMPARE(reading.lesson.speed, 1);
        QCOMPARE(reading.lesson.projection, rotaxis::Projection::Parallel);
    }

    // "problem" is a piece of the message, not the whole of it, because the window and the command
    // line put different words around the same reason.
    void badFilesChangeNothing_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("problem");
        QTest::newRow("not JSON") << QByteArray("EditA1=3") << "not JSON";
        QTest::newRow("not an object") << QByteArray("[1, 2]") << "no JSON object";
        // The byte E9 opens a sequence of three bytes in UTF-8, but a quotation mark follows it,
        // so the text cannot be decoded.
        QTest::newRow("not UTF-8") << QByteArray("{\"format\": 1, \"description\": \"caf\xe9\"}") << "not UTF-8";
        QTest::newRow("no format") << QByteArray("{\"fields\": {}}") << "\"format\"";
        // LessonJson writes format 2, so 3 stands for a file made by a later program.
        QTest::newRow("a newer format") << QByteArray("{\"format\": 3}") << "newer";
        QTest::newRow("an unknown key") << QByteArray("{\"format\": 1, \"colour\": \"red\"}") << "unknown key \"colour\"";
        QTest::newRow("an unknown field") << QByteArray("{\"format\": 1, \"fields\": {\"EditZ9\": \"1\"}}")
                                          << "unknown field \"EditZ9\"";
        // EditY2 is a field of the panel, but its value is computed. A lesson that gives it is
        // refused just like one with a field that does not exist.
        QTest::newRow("the computed field") << QByteArray("{\"format\": 1, \"fields\": {\"EditY2\": \"1\"}}")
                                            << "unknown field \"EditY2\"";
        QTest::newRow("a number for a text") << QByteArray("{\"format\": 1, \"fields\": {\"EditA1\": 1}}")
                                             << "\"EditA1\" must be a text";
        QTest::newRow("speed 11") << QByteArray("{\"format\": 1, \"speed\": 11}") << "\"speed\"";
        QTest::newRow("speed as text") << QByteArray("{\"format\": 1, \"speed\": \"1\"}") << "\"speed\"";
        QTest::newRow("unknown projection") << QByteArray("{\"format\": 1, \"projection\": \"oblique\"}")
                                            << "\"projection\"";
        QTest::newRow("eye too near") << QByteArray("{\"format\": 1, \"eyeDistance\": 0.5}") << "\"eyeDistance\"";
        // A reader that kept the last value would accept this as format 1, and one that kept the
        // first would call it newer. The row asks that the repeated key itself is reported.
        QTest::newRow("a key twice") << QByteArray("{\"format\": 99, \"format\": 1}") << "\"format\" appears twice";
        // The length has to be given, since a QByteArray made from a plain C string ends at the
        // first NUL: 13 bytes of JSON, the NUL and one brace make 15.
        QTest::newRow("text after a NUL byte") << QByteArray("{\"format\": 1}\0{", 15) << "a NUL byte";
        // The run of 'x' has the full size allowed, so the few bytes of JSON around it make the
        // file too large.
        QTest::newRow("larger than 1 MB") << QByteArray("{\"format\": 1, \"description\": \"") +
                                                 QByteArray(kLargestLesson, 'x') + QByteArray("\"}")
                                          << "larger than 1 MB";
    }

    void badFilesChangeNothing() {
        QFETCH(QByteArray, content);
        QFETCH(QString, problem);
        const QString path = folder_.filePath("bad.rotaxis");
        QFile file(path);
        // Every row writes to the same path, so the file is emptied first. Comparing the count of
        // bytes written with the size makes sure that the long row and the one with the NUL byte
        // arrive complete.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size());
        file.close();
        PanelUnderTest panel;
        // No row holds this text, and it is not a number. If a bad lesson reset the fields or
        // filled in some of them before it was refused, the comparison with "before" would show
        // it.
        panel->Edit(Field::A1)->setText("typed");
        const QStringList before = TextsOf(*panel);
        panel.Program().Documents().OpenLessonFile(path);
        // Exactly one message: a file with a problem must not be reported a second time by a later
        // step of the opening.
        QCOMPARE(panel.errors.size(), 1);
        QVERIFY2(panel.errors.first().contains(problem), qPrintable(panel.errors.first()));
        QCOMPARE(TextsOf(*panel), before);

        QString errorOutput;
        // The command line has to refuse the same file for the same reason, with the status of a
        // bad argument.
        QCOMPARE(RunProgram({"--render", folder_.filePath("bad.png"), "--lesson", path}, &errorOutput), 64);
        QVERIFY2(errorOutput.contains(problem), qPrintable(errorOutput));
    }

    // A pipe would block the opening until someone writes to it, a device
    // the reading: only a regular file is read, in the window and on the
    // command line.
    void onlyARegularFileIsALesson_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("problem");
        const QString pipe = folder_.filePath("pipe.rotaxis");
        // mkfifo fails on a path that exists, so a pipe already there is used again. If it cannot
        // be made, QVERIFY leaves the function before a row is added.
        QVERIFY(QFileInfo::exists(pipe) || mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
        QTest::newRow("a pipe") << pipe << "it is a pipe, not a regular file";
        // Reading /dev/zero never comes to an end, so a reader that waited for the end of the file
        // would hang here or run out of memory.
        QTest::newRow("a device") << "/dev/zero" << "it is a device, not a regular file";
        QTest::newRow("a folder") << folder_.path() << "it is a folder, not a regular file";
    }

    void onlyARegularFileIsALesson() {
        QFETCH(QString, path);
        QFETCH(QString, problem);
        PanelUnderTest panel;
        const QStringList before = TextsOf(*panel);
        panel.Program().Documents().OpenLessonFile(path);
        // The whole message is compared here, so its wording and the path in it are fixed by this
        // test. The command line below quotes the path differently but gives the same reason.
        QCOMPARE(panel.errors, QStringList{QString("Cannot open the lesson %1: %2.").arg(path, problem)});
        QCOMPARE(TextsOf(*panel), before);

        QString errorOutput;
        QCOMPARE(RunProgram({"--render", folder_.filePath("never.png"), "--lesson", path}, &errorOutput), 64);
        QCOMPARE(errorOutput, QString("rotaxis: lesson '%1': %2 (rotaxis --help)\n").arg(path, problem));
        // The lesson is refused before anything is drawn, so no picture may be left behind.
        QVERIFY(!QFileInfo::exists(folder_.filePath("never.png")));
    }

    // A text that begins with U+FEFF is no byte order mark: the field keeps
    // it through Save and Open.
    void aLeadingZeroWidthNoBreakSpaceIsKept() {
        PanelUnderTest typed;
        // In UTF-8 this character has the same three bytes as the byte order mark. Here they stand
        // inside a quoted text and not at the start of the file, so a reader that removed them
        // wherever they occur would return "5".
        const QString text = QString(QChar(0xFEFF)) + "5";
        typed->Edit(Field::A1)->setText(text);
        const QString path = folder_.filePath("feff.rotaxis");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                file.write(LessonJson(typed.Session().CurrentLesson()).c_str()) > 0);
        file.close();
        PanelUnderTest opened;
        opened.Program().Documents().OpenLessonFile(path);
        QCOMPARE(opened.errors, QStringList());
        QCOMPARE(opened->Edit(Field::A1)->text(), text);
    }

    // The lesson first, wherever it stands; then the --sets in their order.
    void aLessonRendersAsTheSameSets() {
        const QString lesson = folder_.filePath("sets.rotaxis");
        QFile file(lesson);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{\"format\": 1, \"fields\": {\"EditAlfa\": \"60\", \"EditX1\": \"0\", \"EditQ1\": \"12\"}, \"speed\": 4}");
        file.close();
        const QString byLesson = folder_.filePath("by-lesson.png");
        const QString bySets = folder_.filePath("by-sets.png");
        // --set stands before --lesson on purpose. The lesson sets EditQ1 to 12 and the --set then
        // makes it 14; were the arguments applied as they stand, 12 would win and the pictures
        // would differ.
        QCOMPARE(RunProgram({"--render", byLesson, "--set", "EditQ1=14", "--lesson", lesson}), 0);
        // The lesson's speed of 4 has no counterpart here, so the equality also asks that the
        // speed leaves the rendered picture alone.
        QCOMPARE(RunProgram({"--render", bySets, "--set", "EditAlfa=60", "--set", "EditX1=0", "--set", "EditQ1=14"}), 0);
        // Contents gives an empty array for a missing file, so without this check two pictures
        // that were never written would count as equal.
        QVERIFY(!Contents(byLesson).isEmpty());
        QCOMPARE(Contents(byLesson), Contents(bySets));
    }

    void everyExampleRenders_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        for (const QFileInfo& file : QDir(":/examples").entryInfoList({"*.rotaxis"}, QDir::Files, QDir::Name)) {
            // The file's name decides the status expected: 2 for an axis the classic method cannot
            // turn, 0 for the others. A new example that should end with 2 needs one of these two
            // words in its name.
            const bool failsClassically = file.fileName().contains("parallel-to-z") || file.fileName().contains("horizontal");
            QTest::newRow(qPrintable(file.fileName())) << file.filePath() << (failsClassically ? 2 : 0);
        }
    }

    void everyExampleRenders() {
        QFETCH(QString, path);
        QFETCH(int, status);
        const LessonReading reading = LoadExample(path);
        QCOMPARE(QString::fromStdString(reading.problem), QString());
        QVERIFY(!reading.lesson.description.empty());
        const QString copy = folder_.filePath("example.rotaxis");
        // QFile::copy does not overwrite, so the copy from the row before has to go first.
        QFile::remove(copy);
        // The examples are resources inside this test program, and a path that begins with ":/"
        // means nothing to another process. The copy gives the program a real file to open.
        QVERIFY(QFile::copy(path, copy));
        QCOMPARE(RunProgram({"--render", folder_.filePath("example.png"), "--lesson", copy}), status);
    }

    // `rotaxis LESSON.rotaxis` opens the windows on the lesson.
    void aLessonAsTheOneArgumentOpensTheWindowsOnIt() {
        const QString path = folder_.filePath("argument.rotaxis");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{\"format\": 1, \"fields\": {\"EditP1\": \"2\"}, \"speed\": 3}");
        file.close();
        // ParseCommandLine sorts the arguments, the first of them being the program's own name,
        // and OpenFilesOf then reads the lesson that was named. Only after both steps does
        // line.lesson hold what the file says.
        const CommandLine line = OpenFilesOf(ParseCommandLine({"rotaxis", path.toStdString()}));
        QCOMPARE(line.action, CommandLine::Action::OpenWindows);
        QVERIFY(line.lessonGiven);
        PanelUnderTest panel;
        panel.Model().OpenLesson(line.lesson);
        QCOMPARE(panel->Edit(Field::P1)->text(), QString("2"));
        QCOMPARE(panel.TrackBar()->value(), 3);
    }

    // How phi and theta are found travels with the lesson; the Matrices
    // window's check box shows it and sets it.
    void theAxisMethodTravelsWithTheLesson() {
        PanelUnderTest panel;
        Lesson robust;
        robust.axisMethod = rotaxis::AxisMethod::Atan2;
        // The lesson is opened while the Matrices window does not exist yet, so the method has to
        // be kept in the session. The window built below must take its check box from there.
        panel.Model().OpenLesson(robust);
        QCOMPARE(panel.Session().Scene().Method, rotaxis::AxisMethod::Atan2);
        QCOMPARE(panel.Session().CurrentLesson().axisMethod, rotaxis::AxisMethod::Atan2);
        panel.Program().ShowMatrices();
        auto* atan2 = panel.Program().Matrices()->findChild<QCheckBox*>("UseAtan2");
        QVERIFY(atan2->isChecked());
        // Checked again after the window is shown: setting up the check box must not write another
        // method back to the session.
        QCOMPARE(panel.Session().Scene().Method, rotaxis::AxisMethod::Atan2);
        // A default lesson carries the classic method, so the window that is already open has to
        // clear its box. The click after it goes the other way, from the box to the session.
        panel.Model().OpenLesson(Lesson{});
        QVERIFY(!atan2->isChecked());
        QCOMPARE(panel.Session().Scene().Method, rotaxis::AxisMethod::Classic);
        atan2->click();
        QCOMPARE(panel.Session().CurrentLesson().axisMethod, rotaxis::AxisMethod::Atan2);
        QVERIFY(panel.errors.isEmpty());
    }

    // The check angle and the Presentation's look travel with the lesson,
    // whether their windows are open yet or not.
    void theCheckAngleAndTheLookTravelWithTheLesson_data() {
        // Windows opened later have to read the values from the session, while open ones have to
        // be told of the change. Both ways must end in the same state.
        QTest::addColumn<bool>("windowsFirst");
        QTest::newRow("windows opened later") << false;
        QTest::newRow("windows open") << true;
    }

    void theCheckAngleAndTheLookTravelWithTheLesson() {
        QFETCH(bool, windowsFirst);
        PanelUnderTest panel;
        if (windowsFirst) {
            panel.Program().ShowMatrices();
            panel.Program().ShowPresentation();
        }
        Lesson lesson;
        // These values all differ from the initial ones, so a value that was dropped on the way
        // cannot pass for one that was kept.
        lesson.checkAngle = 90;
        lesson.presentation.lineWidth = 6;
        lesson.presentation.palette = PresentationLook::Palette::ColourBlind;
        lesson.presentation.labels = false;
        lesson.presentation.trace = false;
        panel.Model().OpenLesson(lesson);
        // In the second row the windows are shown for the second time here, and that must not
        // bring their initial values back.
        panel.Program().ShowMatrices();
        panel.Program().ShowPresentation();
        QCOMPARE(panel.Program().Matrices()->findChild<QLineEdit*>("HandAngle")->text(), QString("90"));
        QVERIFY(panel.Program().Matrices()->Text().contains("\nA turn by 90 degrees"));
        const PresentationLook look = panel.Program().Presentation()->Look();
        QCOMPARE(look.lineWidth, 6);
        QVERIFY(look.palette == PresentationLook::Palette::ColourBlind);
        QVERIFY(!look.labels);
        QVERIFY(!look.trace);
        QVERIFY(panel.Program().Presentation()->findChild<QAction*>("LineWidth6Action")->isChecked());
        QVERIFY(!panel.Program().Presentation()->findChild<QAction*>("TraceAction")->isChecked());
        // Read after the windows are up, so that a window writing its own initial values into the
        // session would be noticed.
        const Lesson kept = panel.Session().CurrentLesson();
        QCOMPARE(kept.checkAngle, 90.0);
        QCOMPARE(kept.presentation.lineWidth, 6);
        QVERIFY(kept.presentation.palette == PresentationLook::Palette::ColourBlind);
        QVERIFY(!kept.presentation.labels);
        QVERIFY(!kept.presentation.trace);
        // A default lesson must undo the look and the angle as well: trace on, line width 3 and a
        // check angle of 3.6 degrees.
        panel.Model().OpenLesson(Lesson{});
        QVERIFY(panel.Program().Presentation()->Look().trace);
        QCOMPARE(panel.Session().CurrentLesson().checkAngle, 3.6);
        QCOMPARE(panel.Program().Presentation()->Look().lineWidth, 3);
        QVERIFY(panel.errors.isEmpty());
    }

    // A lesson opened and saved again keeps its description and its keys in
    // their order; "About this lesson…" shows the description.
    void anOpenedLessonKeepsItsDescriptionAndItsKeys() {
        const QString path = folder_.filePath("ordered.rotaxis");
        // "format" stands third here, not first, and its value is 1. A lesson written anew in a
        // fixed order, or with the old number, would fail the comparison below.
        const QByteArray bytes =
            "{\n    \"speed\": 2,\n    \"description\": \"Two axes, one turn\",\n"
            "    \"format\": 1,\n    \"fields\": {\"EditQ1\": \"7\"}\n}\n";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();
        PanelUnderTest panel;
        panel.Program().Documents().OpenLessonFile(path);
        const std::string saved = LessonJson(panel.Session().CurrentLesson());
        // Only the beginning is compared, since "fields" is written with more than the one field
        // given. The format becomes 2 but keeps its place after the description.
        QVERIFY2(saved.starts_with("{\n    \"speed\": 2,\n    \"description\": \"Two axes, one turn\",\n"
                                   "    \"format\": 2,\n    \"fields\": {"),
                 saved.c_str());
        panel.Window()->findChild<QAction*>("AboutLessonAction")->trigger();
        auto* box = panel.Window()->findChild<AboutLessonDialog*>("AboutLessonBox");
        QVERIFY(box && box->isVisible());
        QCOMPARE(box->Description()->toPlainText(), QString("Two axes, one turn"));
        box->accept();
        panel.Window()->findChild<QAction*>("ResetAction")->trigger();
        // Reset forgets the order of the opened file too: "format" is first again, and no
        // description stands between it and "fields".
        QVERIFY(LessonJson(panel.Session().CurrentLesson()).starts_with("{\n    \"format\": 2,\n    \"fields\""));
    }

    // The lesson's description heads the Presentation's legend, and its
    // look labels the corners and shows the turned box, checked in the menu;
    // Reset takes them all away.
    void thePresentationShowsTheLessonsDescriptionAndLook() {
        PanelUnderTest panel;
        panel.Program().ShowPresentation();
        PresentationWindow* window = panel.Program().Presentation();
        // A window that is not exposed yet need not paint, and the description read below is
        // checked after a repaint.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        Lesson lesson;
        lesson.description = "Corners of the box\nand their turn";
        lesson.presentation.cornerLabels = true;
        lesson.presentation.turnedBox = true;
        panel.Model().OpenLesson(lesson);
        panel.StartAndPlay();
        QVERIFY(window->findChild<QAction*>("LabelCornersAction")->isChecked());
        QVERIFY(window->findChild<QAction*>("ShowTurnedBoxAction")->isChecked());
        window->repaint();
        // Only the first line of the description heads the legend; "and their turn" is left out.
        // The play ends at step 100, and 100 steps of 3.6 degrees make 360.0.
        QCOMPARE(window->accessibleDescription(),
                 QString::fromUtf8("Corners of the box\nstep 100 of 100 \u00b7 360.0\u00b0\nturned by 3.6\u00b0"));
        const QString path = folder_.filePath("lesson-corners.svg");
        QCOMPARE(window->SaveTo(path, {}), QString());
        const QByteArray svg = Contents(path);
        QCOMPARE(svg.count(">A</text>"), 2);  // the starting and the turned box
        QVERIFY(svg.contains(">Corners of the box</text>"));

        panel.Window()->findChild<QAction*>("ResetAction")->trigger();
        QVERIFY(!window->findChild<QAction*>("LabelCornersAction")->isChecked());
        QVERIFY(!window->findChild<QAction*>("ShowTurnedBoxAction")->isChecked());
        QVERIFY(panel.errors.isEmpty());
    }

    // "About this lesson…" edits the description as plain text: OK keeps the
    // text, which then heads the legend, Cancel keeps the old one; without a
    // description the box says there is none.
    void aboutThisLessonEditsTheDescription() {
        PanelUnderTest panel;
        QAction* about = panel.Window()->findChild<QAction*>("AboutLessonAction");
        // The dialog that is shown: one answered goes once events are handled.
        const auto shownBox = [&panel]() -> AboutLessonDialog* {
            for (auto* box : panel.Window()->findChildren<AboutLessonDialog*>("AboutLessonBox"))
                if (box->isVisible()) return box;
            return nullptr;
        };
        about->trigger();
        AboutLessonDialog* box = shownBox();
        QVERIFY(box);
        QCOMPARE(box->Description()->toPlainText(), QString());
        QCOMPARE(box->Description()->placeholderText(), QString("This lesson has no description."));
        // The tags are there to be taken as plain text: they must come back unchanged from the
        // session, in the legend, in the dialog and in the saved file.
        box->Description()->setPlainText("<b>Two</b> axes\none turn");
        box->accept();
        QCOMPARE(QString::fromStdString(panel.Session().Description()), QString("<b>Two</b> axes\none turn"));
        panel.Program().ShowPresentation();
        PresentationWindow* window = panel.Program().Presentation();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->repaint();
        QVERIFY2(window->accessibleDescription().startsWith("<b>Two</b> axes\n"),
                 qPrintable(window->accessibleDescription()));

        about->trigger();
        box = shownBox();
        QVERIFY(box);
        QCOMPARE(box->Description()->toPlainText(), QString("<b>Two</b> axes\none turn"));
        box->Description()->setPlainText("Something else");
        // The edit is already in the dialog when it is cancelled, so the session must take the
        // text on accept and not while it is typed.
        box->reject();
        QCOMPARE(QString::fromStdString(panel.Session().Description()), QString("<b>Two</b> axes\none turn"));
        // In the file the line break is written as the two characters \n, while the angle brackets
        // stay as they are.
        QVERIFY(LessonJson(panel.Session().CurrentLesson()).find("\"description\": \"<b>Two</b> axes\\none turn\"") !=
                std::string::npos);
    }

    // --write-lesson writes the lesson the options make (0); a bad argument
    // writes nothing (64); a failed write keeps the old file (1).
    void writeLessonWritesTheLessonTheOptionsMake() {
        const QString path = folder_.filePath("written.rotaxis");
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("the old lesson") > 0);
        old.close();
        // The two runs that must fail come first, while the file still holds the old lesson. The
        // one that succeeds comes last and replaces it.
        QCOMPARE(RunProgram({"--write-lesson", path, "--speed", "0"}), 64);
        QProcess limited;
        // bash counts the limit in units of 1024 bytes, so the lesson does not fit. Going past it
        // would normally kill the process with SIGXFSZ; the ignored signal is inherited through
        // exec, so the write fails with an error the program can report. The arguments after the
        // script become $0, the program, and $1, the path.
        limited.start("bash",
                      {"-c", "trap '' XFSZ; ulimit -f 1; exec \"$0\" --write-lesson \"$1\"", ROTAXIS_BINARY, path});
        QVERIFY(limited.waitForFinished(30000));
        QCOMPARE(limited.exitCode(), 1);
        QVERIFY(QString::fromUtf8(limited.readAllStandardError()).contains("File too large"));
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("the old lesson"));
        old.close();
        QCOMPARE(RunProgram({"--write-lesson", path, "--set", "EditQ1=3", "--angle", "90", "--robust-axis"}), 0);
        const LessonReading reading = LoadLesson(path);
        QCOMPARE(QString::fromStdString(reading.problem), QString());
        QCOMPARE(QString::fromStdString(reading.lesson.texts[static_cast<size_t>(Field::Q1)]), QString("3"));
        QCOMPARE(reading.lesson.checkAngle, 90.0);
        QVERIFY(reading.lesson.axisMethod == rotaxis::AxisMethod::Atan2);
    }

    // A picture already drawn follows a lesson, an example and Reset: it
    // shows what a Start of the new fields leaves. Before any Start it
    // stays white.
    void aPictureDrawnFollowsTheLessonOpened() {
        PanelUnderTest before;
        // The actions count from 0, so this is the second example. No Start has been made in this
        // window, so every byte of its picture has to stay 255.
        before.Window()->findChild<QMenu*>("ExamplesMenu")->actions().at(1)->trigger();
        QVERIFY(std::ranges::all_of(Snapshot(before.View().Image), [](uint8_t byte) { return byte == 255; }));

        PanelUnderTest panel;
        panel.StartAndPlay();
        panel.Window()->findChild<QMenu*>("ExamplesMenu")->actions().at(1)->trigger();  // the axis parallel to z
        // The other order, the example first and then Start, gives the picture to compare with. A
        // separate window is needed so that nothing drawn earlier can show in it.
        PanelUnderTest started;
        started.Window()->findChild<QMenu*>("ExamplesMenu")->actions().at(1)->trigger();
        started.StartAndPlay();
        QCOMPARE(started.errors.size(), 1);  // the classic method cannot turn it
        QVERIFY(Snapshot(panel.View().Image) == Snapshot(started.View().Image));
        QVERIFY(panel.errors.isEmpty());  // no box: the next Start shows it

        // The same comparison for Reset: the picture must equal that of a window just opened and
        // started.
        panel.Window()->findChild<QAction*>("ResetAction")->trigger();
        PanelUnderTest fresh;
        fresh.StartAndPlay();
        QVERIFY(Snapshot(panel.View().Image) == Snapshot(fresh.View().Image));
    }

    // --matrices turns by the lesson's check angle; --render's presentation
    // takes the lesson's line width, palette and labels.
    void theCommandLineTakesTheLessonsChoices() {
        const QString path = folder_.filePath("choices.rotaxis");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(
            "{\"format\": 2, \"checkAngle\": 90, \"lineWidth\": 6, \"palette\": \"colourblind\", "
            "\"labels\": false}");
        file.close();
        QProcess matrices;
        matrices.start(ROTAXIS_BINARY, {"--matrices", "--lesson", path});
        QVERIFY(matrices.waitForFinished(30000));
        QCOMPARE(matrices.exitCode(), 0);
        // The angle has to come from the lesson, as the command line names none.
        QVERIFY(matrices.readAllStandardOutput().contains("\nA turn by 90 degrees, to check a hand calculation\n"));

        const QString svg = folder_.filePath("choices.svg");
        QCOMPARE(RunProgram({"--render", svg, "--style", "presentation", "--lesson", path}), 0);
        const QByteArray drawing = Contents(svg);
        QVERIFY(!drawing.contains(">P</text>") && !drawing.contains(">x</text>"));  // no labels
        // PQ: 1.2 times 6 at a 540-pixel side, twice that at 1920 x 1080.
        QVERIFY(drawing.contains("stroke-width=\"14.4\""));
        QVERIFY(drawing.contains("#d55e00") && !drawing.contains("#ff0000"));       // the colour-blind axes
        const QString labelled = folder_.filePath("labelled.svg");
        // The same drawing without the lesson. It has the label and the plain red, so their
        // absence above is owed to the lesson and not to a drawing that lacks them anyway.
        QCOMPARE(RunProgram({"--render", labelled, "--style", "presentation"}), 0);
        QVERIFY(Contents(labelled).contains(">P</text>") && Contents(labelled).contains("#ff0000"));
    }

    void theExamplesMenuOffersSix() {
        PanelUnderTest panel;
        auto* examples = panel.Window()->findChild<QMenu*>("ExamplesMenu");
        QVERIFY(examples);
        QVERIFY(examples->actions().size() >= 6);
        examples->actions().at(1)->trigger();  // the axis parallel to z
        // Q2 starts as "20", so the "1" below can only come from the example.
        QCOMPARE(panel->Edit(Field::Q1)->text(), QString("1"));
        QCOMPARE(panel->Edit(Field::Q2)->text(), QString("1"));
    }

    // Reset and the example of the initial values bring back the texts the
    // program starts with, the computed top included.
    void theInitialValuesComeBackExactly_data() {
        // Both rows name an action of the main window by its object name, which lets one test
        // trigger either of them.
        QTest::addColumn<QString>("action");
        QTest::newRow("reset") << "ResetAction";
        QTest::newRow("example") << "1-initial-values";
    }

    void theInitialValuesComeBackExactly() {
        QFETCH(QString, action);
        PanelUnderTest panel;
        // The window is first moved away from the initial values in several ways: an example, a
        // typed field and the speed. Otherwise an action that does nothing would pass.
        panel.Window()->findChild<QMenu*>("ExamplesMenu")->actions().at(1)->trigger();
        panel->Edit(Field::X1)->setText("-12");
        // setText alone does not stand for leaving the field. This call does, and the check of Y2
        // below makes sure that the computed top has really moved.
        panel.Session().LeaveScaleField();
        panel.TrackBar()->setValue(5);
        QVERIFY(panel->Edit(Field::Y2)->text() != "15");
        panel.Window()->findChild<QAction*>(action)->trigger();
        PanelUnderTest fresh;
        QCOMPARE(TextsOf(*panel), TextsOf(*fresh));
        // The text is "15", not "15.00" as a computed value with two decimals would read. The
        // initial text itself has to come back, not only its value.
        QCOMPARE(panel->Edit(Field::Y2)->text(), QString("15"));
        QCOMPARE(panel.TrackBar()->value(), 1);
        QVERIFY(panel.errors.isEmpty());
    }

private:
    // QTemporaryDir removes the folder with its files when the test object goes. The slots share
    // it, so a test that uses a name again must empty or remove the old file first.
    QTemporaryDir folder_;
};

// Makes the main function with a QApplication, which widgets need. The class is declared in a
// source file and uses Q_OBJECT, so the output of moc has to be included after it.
QTEST_MAIN(LessonTest)
#include "lesson_test.moc"
