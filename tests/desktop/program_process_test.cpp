// The real program as a child process on its own Xvfb display: closing its
// windows, Exit, and what the screen shows, seen from outside as a user and a
// window manager would.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "x_session.h"

namespace {

const QString kPanelTitle = "Control panel";
const QString kViewTitle = "Rotation arround General Axis";
// A turn at the slowest speed: 100 frames of 200 ms, time enough for a busy
// machine to act on the windows during it. The first frame comes at the
// clock's next tick, within an interval of the Start.
constexpr int kSlowestTurnMilliseconds = 99 * 200;

}  // namespace

class ProgramProcessTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        const QString problem = session_.Start();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    void cleanup() {
        if (program_.state() != QProcess::NotRunning) {
            program_.kill();
            program_.waitForFinished(5000);
        }
    }

    void closingTheControlPanelKeepsTheProgramRunning() {
        StartProgram();
        QVERIFY(Drive({"close", kPanelTitle, "30000"}));  // hidden
        QVERIFY(!program_.waitForFinished(500));
        QVERIFY(Drive({"wait", kViewTitle, "100"}));
        QVERIFY(Drive({"close", kViewTitle}));
        ExpectCleanEnd(program_, 60000);
    }

    void closingTheViewWindowEndsTheProgram() {
        StartProgram();
        QVERIFY(Drive({"close", kViewTitle}));
        ExpectCleanEnd(program_, 60000);
    }

    // An error box holds back the control panel it speaks for, not the view
    // window: closing the view still ends the program.
    void closingTheViewWhileAnErrorBoxIsOpenEndsTheProgram() {
        // An axis through one point: Start says what went wrong in a box.
        StartProgram({}, {}, 1, {"--set", "EditQ1=1", "--set", "EditQ2=1", "--set", "EditQ3=-15"});
        ClickPanel(293 + 19, 156 + 10);  // Start
        QVERIFY(Drive({"wait", "rotaxis", "30000"}));
        QVERIFY(Drive({"close", kViewTitle}));
        ExpectCleanEnd(program_, 60000);
    }

    // A turn of 4 s shows it on an idle machine; where the machine was too
    // busy to close the view well within it, the slowest turn shows it.
    void closingTheViewDuringARunEndsItWhenTheFramesAreDone() {
        for (const int speed : {2, 10}) {
            StartProgram({}, {}, speed);
            // The first frame comes at the clock's next tick, within an
            // interval of the Start, the other 99 an interval apart.
            const int turnMilliseconds = 99 * 20 * speed;
            QElapsedTimer sinceStart;
            sinceStart.start();
            StartARun();
            QVERIFY(Drive({"close", kViewTitle, "30000"}));
            // The look that follows needs the run to go on a while yet.
            if (sinceStart.elapsed() + 1000 >= turnMilliseconds && speed != 10) {
                cleanup();
                continue;
            }
            QVERIFY2(!program_.waitForFinished(300), "the run goes on to its last frame");
            ExpectCleanEnd(program_, 60000);
            // No sooner than the frames can be done after the Start.
            QVERIFY2(sinceStart.elapsed() >= turnMilliseconds,
                     qPrintable(QString("ended %1 ms after Start").arg(sinceStart.elapsed())));
            return;
        }
    }

    // Qt's windows break on a scale factor that is not a positive number:
    // the program leaves it out and shows its windows as without it.
    void aScaleFactorThatIsNotPositiveIsIgnored() {
        StartProgram({}, {{"QT_SCALE_FACTOR", "-1"}});
        QTemporaryDir folder;
        QVERIFY(Drive({"grab", kViewTitle, folder.filePath("view.ppm")}));
        QCOMPARE(QImage(folder.filePath("view.ppm")).size(), QSize(500, 500));
        QVERIFY(Drive({"close", kViewTitle}));
        ExpectCleanEnd(program_, 60000);
    }

    // Exit ends the program at once with status 0, whatever state its turns
    // and windows are in: sooner than the frames of a turn could be done.
    void exitEndsTheProgramAtOnce_data() {
        QTest::addColumn<QString>("state");
        QTest::newRow("during a run") << "running";
        QTest::newRow("during nested runs") << "nested";
        QTest::newRow("paused") << "paused";
    }

    void exitEndsTheProgramAtOnce() {
        QFETCH(QString, state);
        StartProgram({}, {}, 10);  // the slowest turn
        QElapsedTimer sinceStart;
        sinceStart.start();
        StartARun();
        QCOMPARE(program_.state(), QProcess::Running);
        // The program reads the clicks and keys in the order they were made,
        // so each state is reached before Exit arrives.
        if (state == "nested") {
            ClickPanel(293 + 19, 156 + 10);  // Start again
        } else if (state == "paused") {
            QVERIFY(Drive({"click", "650", "370"}));  // the view window takes the keys
            // The key reaches the view window once the click has focused it.
            QVERIFY(Drive({"focused", kViewTitle, "30000"}));
            QVERIFY(Drive({"key", "space"}));
        }
        ClickPanel(293 + 19, 182 + 10);  // Exit
        ExpectCleanEnd(program_, 60000);
        QVERIFY2(sinceStart.elapsed() < kSlowestTurnMilliseconds,
                 qPrintable(QString("ended %1 ms after Start, the frames' time").arg(sinceStart.elapsed())));
    }

    // What the screen shows is the picture that Save writes, after a Start
    // and after a second one with other values.
    void theScreenShowsThePictureThatSaveWrites() {
        // A home of its own, whose Pictures folder the save dialog offers with
        // rotaxis.png: nothing needs typing into the dialog.
        QTemporaryDir folder;
        QVERIFY(folder.isValid() && QDir(folder.path()).mkpath("Pictures"));
        StartProgram(folder.path());
        ClickPanel(293 + 19, 156 + 10);  // Start
        const QImage first = ViewAfterTheRun(folder.filePath("first.ppm"));

        TypeIntoField(106 + 19, 156 + 10, "50");  // horizontal angle
        TypeIntoField(202 + 19, 156 + 10, "-5");  // X1
        QVERIFY(Drive({"key", "Tab"}));           // leaving X1 recomputes Y2
        ClickPanel(293 + 19, 156 + 10);           // Start
        const QImage second = ViewAfterTheRun(folder.filePath("second.ppm"));
        QVERIFY(second != first);

        const QString saved = folder.filePath("Pictures/rotaxis.png");
        QString viewPlace;
        QVERIFY(Drive({"wait", kViewTitle, "1000"}, &viewPlace));
        const QStringList numbers = viewPlace.split(' ');
        QVERIFY(Drive({"click", QString::number(numbers.value(0).toInt() + 250),
                       QString::number(numbers.value(1).toInt() + 250)}));
        // The view window's shortcut reaches it once the click has focused it.
        QVERIFY(Drive({"focused", kViewTitle, "30000"}));
        QVERIFY(Drive({"key", "Control_L+s"}));
        QVERIFY(Drive({"focused", "Save picture as", "30000"}));
        QVERIFY(Drive({"key", "Return"}));
        QTRY_VERIFY_WITH_TIMEOUT(QImage(saved).size() == QSize(500, 500), 30000);
        const QImage picture = QImage(saved).convertToFormat(QImage::Format_RGB32);
        int different = 0;
        for (int y = 0; y < 499; ++y)
            for (int x = 0; x < 499; ++x) different += second.pixel(1 + x, 1 + y) != picture.pixel(x, y);
        QCOMPARE(different, 0);
    }

private:
    // Waits until the view window's content has stood still for a quarter of
    // a second, after the run's first second and most of its 100 frames of
    // 20 ms, and returns it. Mid-run no two grabs are the same.
    QImage ViewAfterTheRun(const QString& file) {
        QTest::qWait(2500);
        QImage previous;
        for (int attempt = 0; attempt < 80; ++attempt) {
            if (!Drive({"grab", kViewTitle, file})) return {};
            const QImage shown = QImage(file).convertToFormat(QImage::Format_RGB32);
            if (!previous.isNull() && shown == previous) return shown;
            previous = shown;
            QTest::qWait(250);
        }
        return {};
    }

    // Clicks Start and waits until the run has begun: the origin of the red
    // axes stands on the picture.
    void StartARun() {
        ClickPanel(293 + 19, 156 + 10);
        QString colour;
        QTRY_VERIFY_WITH_TIMEOUT(
            Drive({"color", QString::number(400 + 1 + 167), QString::number(120 + 1 + 250)}, &colour) &&
                colour == "ff0000",
            30000);
    }

    void TypeIntoField(int x, int y, const QString& text) {
        ClickPanel(x, y);
        QVERIFY(Drive({"key", "Control_L+a"}));
        QVERIFY(Drive({"type", text}));
    }

    bool Drive(const QStringList& arguments, QString* output = nullptr) { return session_.Drive(arguments, output); }

    // The program with its windows; a speed other than the first is set by
    // a lesson that holds it, as a teacher would hand it out.
    void StartProgram(const QString& home = {}, const QList<QPair<QString, QString>>& variables = {},
                      int speed = 1, const QStringList& lessonOptions = {}) {
        QStringList arguments;
        if (speed != 1 || !lessonOptions.isEmpty()) {
            const QString lesson = lessons_.filePath(QString("lesson-%1.rotaxis").arg(++lessons_written_));
            QCOMPARE(QProcess::execute(ROTAXIS_BINARY, QStringList{"--write-lesson", lesson, "--speed",
                                                                   QString::number(speed)} + lessonOptions),
                     0);
            arguments = {"--lesson", lesson};
        }
        QProcessEnvironment environment = session_.Environment();
        for (const auto& [name, value] : variables) environment.insert(name, value);
        if (!home.isEmpty()) {
            environment.insert("HOME", home);
            environment.insert("XDG_CONFIG_HOME", home + "/.config");
        }
        environment.insert("QT_QPA_PLATFORM", "xcb");
        program_.setProcessEnvironment(environment);
        program_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program_.start(ROTAXIS_BINARY, arguments);
        QVERIFY(program_.waitForStarted(5000));
        QString panelPlace;
        // However long a busy machine takes to show them.
        QVERIFY(Drive({"wait", kPanelTitle, "150000"}, &panelPlace));
        QVERIFY(Drive({"wait", kViewTitle, "150000"}));
        const QStringList numbers = panelPlace.split(' ');
        panel_ = QPoint(numbers.value(0).toInt(), numbers.value(1).toInt());
        QCOMPARE(panel_, QPoint(39, 121));  // no window manager, no frame
    }

    void ClickPanel(int x, int y) {
        QVERIFY(Drive({"click", QString::number(panel_.x() + x), QString::number(panel_.y() + y)}));
    }

    XSession session_;
    QTemporaryDir lessons_;
    int lessons_written_ = 0;
    QProcess program_;
    QPoint panel_;
};

QTEST_GUILESS_MAIN(ProgramProcessTest)
#include "program_process_test.moc"
