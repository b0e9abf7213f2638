// The program's command line: a headless render of one Start to a PNG file,
// its faults and its bad options; and saving the view's picture.
#include <sys/stat.h>

#include <QAction>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

#include "desktop_test_support.h"
#include "program_run.h"
#include "rotaxis/engine/number_format.h"

using namespace rotaxis;

namespace {

// The PNG's pixels in the picture's own order: blue, green, red by row.
std::vector<uint8_t> PixelsOf(const QString& path) {
    // A path that cannot be read gives a null image of height 0, so the result is an empty vector
    // and nothing is dereferenced.
    const QImage image = QImage(path).convertToFormat(QImage::Format_BGR888);
    std::vector<uint8_t> bytes;
    // Rows are copied one by one because QImage pads each scan line to a multiple of 4 bytes: a
    // width of 499 takes 1497 bytes of pixels in a line of 1500. Only the pixels may enter the
    // comparison.
    for (int y = 0; y < image.height(); ++y)
        bytes.insert(bytes.end(), image.constScanLine(y), image.constScanLine(y) + 3 * image.width());
    return bytes;
}

}  // namespace

// The command line is tested through a child process, the window through a panel inside this
// process. Both write into one temporary folder that lasts for the whole run, so a file left by
// one test is still there for the next.
class RenderTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        UseApplicationName();
        // When this fails, Qt Test runs none of the test functions, so none of them works with
        // paths in a folder that was never made.
        QVERIFY(folder_.isValid());
    }

    // The render does not wait for the timer, but its picture is the one a
    // paced Start leaves in the window with the same texts, at any speed.
    void aRenderIsTheWindowsPicture_data() {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<int>("speed");
        QTest::addColumn<QString>("projection");
        QTest::addColumn<double>("eyeDistance");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("y2");
        // The last two columns are the expected exit status and the text expected in Y2. Rows that
        // leave the scale fields alone keep the initial "15"; a recomputed Y2 has two decimals, as
        // in "5.00".
        QTest::newRow("initial values") << QStringList{} << 1 << "parallel" << 40.0 << 0 << "15";
        QTest::newRow("narrower window, other view, Q.x in exponent form")
            << QStringList{"EditX1=0", "EditAlfa=60", "EditQ1=1e1"} << 2 << "parallel" << 40.0 << 0 << "5.00";
        QTest::newRow("diagonal axis through the box, slowest speed")
            << QStringList{"EditP1=-3", "EditP2=-4", "EditP3=-2", "EditQ1=4", "EditQ2=9", "EditQ3=12"} << 10
            << "parallel" << 40.0 << 0 << "15";
        QTest::newRow("mirrored window seen from below")
            << QStringList{"EditX1=25", "EditX2=-15", "EditBeta=-35", "EditAlfa=200"} << 1 << "parallel" << 40.0 << 0
            << "-55.00";
        QTest::newRow("an axis the turn cannot use") << QStringList{"EditQ1=1"} << 1 << "parallel" << 40.0 << 2
                                                     << "15";
        QTest::newRow("central projection, eye at 30") << QStringList{} << 1 << "central" << 30.0 << 0 << "15";
        QTest::newRow("spherical projection") << QStringList{} << 1 << "spherical" << 40.0 << 0 << "15";
    }

    void aRenderIsTheWindowsPicture() {
        QFETCH(QStringList, fields);
        QFETCH(int, speed);
        QFETCH(QString, projection);
        QFETCH(double, eyeDistance);
        QFETCH(int, status);
        QFETCH(QString, y2);
        // QString::number keeps six significant digits, so an eye distance in the rows must fit in
        // them for the program and the panel to get the same value.
        QStringList arguments{"--render",     folder_.filePath("render.png"), "--speed", QString::number(speed),
                              "--projection", projection, "--eye-distance", QString::number(eyeDistance)};
        for (const QString& field : fields) arguments << "--set" << field;
        QCOMPARE(RunProgram(arguments).status, status);

        PanelUnderTest panel;
        // "central" becomes "Central" and so finds CentralProjectionAction. A projection without
        // an action of that name would make findChild return null.
        const QString kind = projection.left(1).toUpper() + projection.mid(1);
        panel.Window()->findChild<QAction*>(kind + "ProjectionAction")->trigger();
        panel.Session().SetEyeDistance(ShortestNumberText(eyeDistance));
        bool scaleFieldSet = false;
        for (const QString& field : fields) {
            // "EditQ1=1e1" splits into "EditQ1" and "1e1". The text is everything after the first
            // equals sign, so it may hold another one.
            const QString name = field.section('=', 0, 0);
            panel.EditNamed(name)->setText(field.section('=', 1));
            scaleFieldSet |= name == "EditX1" || name == "EditX2" || name == "EditY1";
        }
        // Setting a text from code moves no focus, so leaving the field is done by hand. It comes
        // once, after all the texts, so that Y2 follows from the final values of X1 and X2
        // together.
        if (scaleFieldSet) panel.Session().LeaveScaleField();
        panel.TrackBar()->setValue(speed);
        panel.StartAndPlay();
        QCOMPARE(panel.errors.size(), status == 0 ? 0 : 1);
        QCOMPARE(panel->Edit(Field::Y2)->text(), y2);
        // The size is checked before the pixels so that a missing or cut-off file shows up as
        // such, not as a mere difference.
        QCOMPARE(QImage(folder_.filePath("render.png")).size(), QSize(500, 500));
        QVERIFY(PixelsOf(folder_.filePath("render.png")) == Snapshot(panel.View().Image));
    }

    void aFaultIsReportedAndThePictureStillWritten() {
        const QString path = folder_.filePath("degenerate.png");
        const ProgramOutcome outcome = RunProgram({"--render", path, "--set", "EditQ1=1"});
        QCOMPARE(outcome.status, 2);
        // The first line of the error output is the message itself, the second its explanation.
        QCOMPARE(outcome.errorOutput.section('\n', 0, 0), QString("Floating point division by zero."));
        QVERIFY2(outcome.errorOutput.section('\n', 1, 1).contains("needs dx != 0"), qPrintable(outcome.errorOutput));
        QCOMPARE(QImage(path).size(), QSize(500, 500));
    }

    void badOptions_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("named");
        // A relative name: the test makes the temporary folder current, and the child process
        // inherits it.
        const QString ok = "ok.png";
        QTest::newRow("unknown field") << QStringList{"--render", ok, "--set", "EditY2=4"} << "EditY2";
        QTest::newRow("not NAME=TEXT") << QStringList{"--render", ok, "--set", "EditA1"} << "EditA1";
        QTest::newRow("missing value") << QStringList{"--render", ok, "--set"} << "--set";
        QTest::newRow("missing file") << QStringList{"--render"} << "--render";
        // 0 and 11 lie just outside the accepted speeds 1 to 10. The quoted value in the expected
        // text shows that the message repeats what was given.
        QTest::newRow("speed 0") << QStringList{"--render", ok, "--speed", "0"} << "--speed '0'";
        QTest::newRow("speed 11") << QStringList{"--render", ok, "--speed", "11"} << "--speed '11'";
        QTest::newRow("speed not a number") << QStringList{"--render", ok, "--speed", "fast"} << "--speed 'fast'";
        QTest::newRow("unknown option") << QStringList{"--frobnicate"} << "--frobnicate";
        QTest::newRow("set without render") << QStringList{"--set", "EditA1=2"} << "--render";
        QTest::newRow("two outputs") << QStringList{"--render", ok, "--animate", "ok.gif"} << "--animate";
        QTest::newRow("unknown projection") << QStringList{"--render", ok, "--projection", "oblique"} << "oblique";
        QTest::newRow("eye distance 1") << QStringList{"--render", ok, "--eye-distance", "1"} << "above 1";
        // "nan" can parse as a number, and each ordered comparison with it is false, so a plain
        // check for values of 1 or less would let it through.
        QTest::newRow("eye distance not a number") << QStringList{"--render", ok, "--eye-distance", "nan"}
                                                   << "above 1";
    }

    void badOptions() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, named);
        QDir::setCurrent(folder_.path());
        const ProgramOutcome outcome = RunProgram(arguments);
        // Status 64 marks a bad command line, apart from the 2 of a fault in the computation.
        QCOMPARE(outcome.status, 64);
        QVERIFY2(outcome.errorOutput.contains(named), qPrintable(outcome.errorOutput));
        QCOMPARE(outcome.errorOutput.count('\n'), 1);
        // This holds only as long as no other test writes ok.png into the shared folder.
        QVERIFY(!QFile::exists(folder_.filePath("ok.png")));
    }

    void helpDocumentsTheOptions() {
        QProcess program;
        program.start(ROTAXIS_BINARY, {"--help"});
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitCode(), 0);
        const QString help = QString::fromUtf8(program.readAllStandardOutput());
        for (const char* word : {"--render", "--set", "--speed", "EditAlfa", "64"}) QVERIFY2(help.contains(word), word);
    }

    void savingThePictureWritesItAsItStands() {
        PanelUnderTest panel;
        panel.StartAndPlay();
        const QString path = folder_.filePath("saved.png");
        // SavePicture returns an empty string on success and the reason otherwise.
        QCOMPARE(panel.Window()->SavePicture(path), QString());
        QVERIFY(PixelsOf(path) == Snapshot(panel.View().Image));

        // Saving during a run takes the picture of that moment.
        const QString during = folder_.filePath("during.png");
        std::vector<uint8_t> atFrameTen;
        // Connected after the first run, so only the second one reaches the lambda.
        connect(&panel.Model(), &SessionModel::frameWaiting, this, [&](int frame) {
            if (frame != 10) return;
            // A copy is kept because the run goes on drawing later frames into the same image.
            atFrameTen = Snapshot(panel.View().Image);
            // A failed comparison leaves only the lambda; the run continues and the test still
            // counts as failed.
            QCOMPARE(panel.Window()->SavePicture(during), QString());
        });
        panel.StartAndPlay();
        QVERIFY(PixelsOf(during) == atFrameTen);
    }

    void aFailedSaveGivesTheReasonAndChangesNothing_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no such folder") << "/nonexistent-folder/x.png" << "No such file or directory";
        // This device opens normally and refuses the write, so the row covers a failure that comes
        // after a successful open.
        QTest::newRow("a full device") << "/dev/full" << "No space left on device";
        // The window never waits for a reader that may never come.
        const QString pipe = folder_.filePath("unread-pipe");
        // mkfifo fails on a name that exists, hence the check first. Opening a pipe for writing
        // normally blocks until a reader comes.
        QVERIFY(QFileInfo::exists(pipe) || mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
        QTest::newRow("a pipe that nobody reads") << pipe << "no program reads from the pipe";
    }

    void aFailedSaveGivesTheReasonAndChangesNothing() {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        PanelUnderTest panel;
        const auto before = Snapshot(panel.View().Image);
        QCOMPARE(panel.Window()->SavePicture(path), reason);
        QVERIFY(Snapshot(panel.View().Image) == before);
    }

    void saveIsOnCtrlSAndTheContextMenu() {
        PanelUnderTest panel;
        auto* save = panel.Window()->findChild<QAction*>("SavePictureAction");
        QVERIFY(save);
        // The text ends in the single ellipsis character, not three dots.
        QCOMPARE(save->text(), QString::fromUtf8("Save picture as\u2026"));
        QCOMPARE(save->shortcut(), QKeySequence(QKeySequence::Save));
        // Both checks are needed: under ActionsContextMenu Qt builds the menu from the window's
        // own action list, and the shortcut too works only for an action added to a widget.
        QVERIFY(panel.Window()->actions().contains(save));
        QCOMPARE(panel.Window()->contextMenuPolicy(), Qt::ActionsContextMenu);
    }

private:
    QTemporaryDir folder_;
};

// The panel's widgets need a QApplication, which this macro creates and the guiless one does not.
QTEST_MAIN(RenderTest)
#include "render_test.moc"
