// The real program as a child process on its own Xvfb display: closing its
// windows and Exit, seen from outside as a user and a window manager would.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

namespace {

// The driver compares whole window titles, so both strings must equal the program's titles
// character for character.
const QString kPanelTitle = "Control panel";
const QString kViewTitle = "Rotation arround General Axis";

}  // namespace

class ProgramProcessTest : public QObject {
    Q_OBJECT

private slots:
    // Looks for a display number from 71 to 99. A lock file marks a number as taken; if Xvfb exits
    // anyway, display_ stays empty and the loop tries the next number.
    void initTestCase() {
        for (int number = 71; number < 100 && display_.isEmpty(); ++number) {
            if (QFile::exists(QString("/tmp/.X%1-lock").arg(number))) continue;
            xvfb_.start("Xvfb", {QString(":%1").arg(number), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
            QVERIFY2(xvfb_.waitForStarted(5000), "Xvfb is missing: bash scripts/setup installs it");
            const QString socket = QString("/tmp/.X11-unix/X%1").arg(number);
            // Ends on either outcome: the socket appears once the server accepts clients, or the
            // process has already quit. The state check after it tells the two apart.
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(socket) || xvfb_.state() != QProcess::Running, 10000);
            if (xvfb_.state() == QProcess::Running) display_ = QString(":%1").arg(number);
        }
        QVERIFY2(!display_.isEmpty(), "no free X display number");
    }

    void cleanupTestCase() {
        xvfb_.terminate();
        xvfb_.waitForFinished(5000);
    }

    // Qt Test calls this after each test function, so a program left over from a failed test is
    // gone before program_ is started again.
    void cleanup() {
        if (program_.state() != QProcess::NotRunning) {
            program_.kill();
            program_.waitForFinished(5000);
        }
    }

    void closingTheControlPanelKeepsTheProgramRunning() {
        StartProgram();
        QVERIFY(Drive({"close", kPanelTitle}));
        // The driver counts only viewable windows, so this call has to fail after its 500 ms for
        // the panel to be hidden.
        QVERIFY(!Drive({"wait", kPanelTitle, "500"}));  // hidden
        // A false result means that the time ran out with the program still alive.
        QVERIFY(!program_.waitForFinished(500));
        QVERIFY(Drive({"wait", kViewTitle, "100"}));
        QVERIFY(Drive({"close", kViewTitle}));
        ExpectCleanEnd(5000);
    }

    void closingTheViewWindowEndsTheProgram() {
        StartProgram();
        QVERIFY(Drive({"close", kViewTitle}));
        ExpectCleanEnd(5000);
    }

    void closingTheViewDuringARunEndsItWhenTheFramesAreDone() {
        StartProgram();
        // Offsets count from the panel's corner: with the panel at (39, 121) this clicks the
        // screen point (351, 287).
        ClickPanel(293 + 19, 156 + 10);  // Start
        // The first tick comes a second after start-up, so by now the run is past its first frame.
        QTest::qWait(1300);
        QVERIFY(Drive({"close", kViewTitle}));
        QVERIFY2(!program_.waitForFinished(300), "the run goes on to its last frame");
        ExpectCleanEnd(10000);
    }

    void exitEndsTheProgramAtOnceInTheMiddleOfARun() {
        StartProgram();
        // The slowest speed: a turn then takes 20 seconds.
        ClickPanel(137 + 60, 233 + 16);
        // The click comes first so that the track bar has the keyboard focus when End arrives.
        QVERIFY(Drive({"key", "End"}));
        ClickPanel(293 + 19, 156 + 10);  // Start
        QTest::qWait(1500);
        QCOMPARE(program_.state(), QProcess::Running);
        // The run has begun: the origin of the red axes stands on the picture.
        QString colour;
        // The 1 is the bevel around the picture, so picture point (167, 250) is read at screen
        // point (568, 371).
        QVERIFY(Drive({"color", QString::number(400 + 1 + 167), QString::number(120 + 1 + 250)}, &colour));
        QCOMPARE(colour, QString("ff0000"));
        ClickPanel(293 + 19, 182 + 10);  // Exit
        // Three seconds is far less than the rest of the 20-second turn, so passing shows that
        // Exit does not wait for the last frame.
        ExpectCleanEnd(3000);
    }

private:
    // Runs the driver once on the private display and blocks until it ends, at most 20 seconds.
    // The output is filled even when the driver reports failure.
    bool Drive(const QStringList& arguments, QString* output = nullptr) {
        QProcess driver;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", display_);
        driver.setProcessEnvironment(environment);
        driver.start(X11_DRIVER, arguments);
        if (!driver.waitForFinished(20000)) return false;
        if (output) *output = QString::fromUtf8(driver.readAllStandardOutput()).trimmed();
        // The exit code means something only after a normal exit, so a crashed driver counts as
        // failure too.
        return driver.exitStatus() == QProcess::NormalExit && driver.exitCode() == 0;
    }

    void StartProgram() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", display_);
        // Overrides any platform set in the surrounding environment, since the driver can only
        // find real X windows.
        environment.insert("QT_QPA_PLATFORM", "xcb");
        program_.setProcessEnvironment(environment);
        program_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program_.start(ROTAXIS_BINARY, {});
        QVERIFY(program_.waitForStarted(5000));
        QString panelPlace;
        QVERIFY(Drive({"wait", kPanelTitle, "15000"}, &panelPlace));
        QVERIFY(Drive({"wait", kViewTitle, "15000"}));
        // The driver prints "x y width height". value() turns a missing number into 0, so short
        // output fails the comparison below instead of reading past the list.
        const QStringList numbers = panelPlace.split(' ');
        panel_ = QPoint(numbers.value(0).toInt(), numbers.value(1).toInt());
        QCOMPARE(panel_, QPoint(39, 121));  // no window manager, no frame
    }

    void ClickPanel(int x, int y) {
        QVERIFY(Drive({"click", QString::number(panel_.x() + x), QString::number(panel_.y() + y)}));
    }

    void ExpectCleanEnd(int milliseconds) {
        QVERIFY2(program_.waitForFinished(milliseconds), "the program is still running");
        QCOMPARE(program_.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program_.exitCode(), 0);
    }

    QProcess xvfb_;
    QProcess program_;
    // Empty until an Xvfb is running, which is also what keeps the search in initTestCase going.
    QString display_;
    QPoint panel_;
};

// This process opens no window itself, so it needs no display of its own.
QTEST_GUILESS_MAIN(ProgramProcessTest)
#include "program_process_test.moc"
