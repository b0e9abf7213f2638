// The real program under a real window manager (openbox on a display of its
// own), as every user runs it: the windows' outer places and sizes with the
// frame, the characters at their height, a click that slips, the caption,
// and closing the view window during a run.
#include <QElapsedTimer>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "x_session.h"

namespace {

const QString kPanelTitle = "Control panel";
const QString kViewTitle = "Rotation arround General Axis";
// "x y width height" as a rectangle.
QRect RectOf(const QString& numbers) {
    const QStringList parts = numbers.split(' ');
    if (parts.size() != 4) return {};
    return {parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt()};
}

// The rows of `area` that hold a pixel darker than mid-grey: the height of
// the black text drawn there.
int InkHeight(const QImage& picture, const QRect& area) {
    int top = -1, bottom = -1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(picture.pixel(x, y)) < 128) {
                if (top < 0) top = y;
                bottom = y;
            }
    return top < 0 ? 0 : bottom - top + 1;
}

}  // namespace

class WindowManagerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        const QString problem = session_.Start("openbox");
        if (problem.isEmpty()) return;
        // CI's set-up installs Xvfb and openbox: there, one missing is a failure.
        if (qEnvironmentVariable("CI") == "true") QFAIL(qPrintable(problem + "; in CI no test may be skipped"));
        QSKIP(qPrintable(problem));
    }

    void cleanup() {
        if (program_.state() != QProcess::NotRunning) {
            program_.kill();
            program_.waitForFinished(5000);
        }
    }

    // The designed places are outer ones, the frame included, and so is the
    // control panel's size; the view window's client area is 500 x 500.
    void theWindowsStandWithTheirFrames() {
        StartProgram();
        QTRY_COMPARE_WITH_TIMEOUT(Outer(kPanelTitle), QRect(39, 121, 360, 355), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(Outer(kViewTitle).topLeft(), QPoint(400, 120), 30000);
        QString client;
        QVERIFY(session_.Drive({"wait", kViewTitle, "100"}, &client));
        QCOMPARE(RectOf(client).size(), QSize(500, 500));
        // A real frame: the client area lies inside the outer edge.
        QVERIFY(RectOf(client).topLeft() != QPoint(400, 120));
    }

    // The character height is the font's pixel size: the text's ink is as
    // high as the face draws the text at that size.
    void theCharactersStandAtTheirHeight_data() {
        QTest::addColumn<QRect>("label");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pixels");
        QTest::newRow("Viewing Angles") << QRect(33, 137, 96, 20) << "Viewing Angles" << 15;
        QTest::newRow("Speed") << QRect(168, 216, 45, 20) << "Speed" << 13;
    }

    void theCharactersStandAtTheirHeight() {
        QFETCH(QRect, label);
        QFETCH(QString, text);
        QFETCH(int, pixels);
        StartProgram();
        QFont face;
        face.setFamilies({"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans", "Arial", "DejaVu Sans"});
        face.setPixelSize(pixels);
        const int expected = QFontMetrics(face).tightBoundingRect(text).height();
        const QString file = folder_.filePath("panel.ppm");
        // Once the panel has painted itself.
        int ink = 0;
        QDeadlineTimer deadline(30000);
        do {
            QTest::qWait(100);
            QVERIFY(session_.Drive({"grab", kPanelTitle, file}));
            ink = InkHeight(QImage(file), label);
        } while (qAbs(ink - expected) > 1 && !deadline.hasExpired());
        QVERIFY2(qAbs(ink - expected) <= 1, qPrintable(QString("%1 rows of ink, %2 expected").arg(ink).arg(expected)));
    }

    // A click whose pointer slips a pixel turns nothing: the picture stays.
    void aClickThatSlipsAPixelTurnsNothing() {
        StartProgram();
        QTest::qWait(500);
        QString view;
        QVERIFY(session_.Drive({"wait", kViewTitle, "100"}, &view));
        const QPoint at = RectOf(view).topLeft() + QPoint(300, 280);
        const QString before = folder_.filePath("before.ppm"), after = folder_.filePath("after.ppm");
        QVERIFY(session_.Drive({"grab", kViewTitle, before}));
        QVERIFY(session_.Drive({"drag", QString::number(at.x()), QString::number(at.y()), QString::number(at.x() + 1),
                                QString::number(at.y())}));
        QTest::qWait(500);
        QVERIFY(session_.Drive({"grab", kViewTitle, after}));
        QCOMPARE(QImage(after), QImage(before));
    }

    // After stepping through a finished turn, a Start shows the plain caption
    // at once.
    void aStartAfterSteppingShowsThePlainCaption() {
        StartProgram();
        ClickPanel(293 + 19, 156 + 10);                    // Start: a turn of a second's wait and 2 s
        QVERIFY(session_.Drive({"click", "650", "370"}));  // the view window takes the keys
        const QString stepped = kViewTitle + QString::fromUtf8(" \u2014 step 99 of 100");
        // Left steps only once the turn is done, which is no sooner than its
        // first second and 100 frames of 20 ms. After each press the caption
        // has time to change before the next, however busy the machine: a
        // second press that overtook it would step on past step 99.
        QTest::qWait(4000);
        QDeadlineTimer deadline(120000);
        while (!deadline.hasExpired()) {
            QVERIFY(session_.Drive({"key", "Left"}));
            if (session_.Mapped(stepped, 10000)) break;
        }
        QVERIFY(session_.Mapped(stepped, 0));
        ClickPanel(293 + 19, 156 + 10);  // Start
        QVERIFY(session_.Mapped(kViewTitle, 30000));
        QVERIFY(!session_.Mapped(stepped, 0));
    }

    // Closing the view window during a run hides the view; the control panel
    // stays until the frames are done, then the program ends with status 0.
    // Exit still ends it at once, sooner than the frames could be done.
    void closingTheViewDuringARun_data() {
        QTest::addColumn<bool>("exit");
        QTest::newRow("the frames end") << false;
        QTest::newRow("Exit") << true;
    }

    void closingTheViewDuringARun() {
        QFETCH(bool, exit);
        // A turn of 4 s shows the frames' end on an idle machine; where the
        // machine was too busy to close the view well within it, the slowest
        // turn shows it. Exit is shown within the slowest turn.
        for (const int speed : exit ? QList<int>{10} : QList<int>{2, 10}) {
            // The first frame comes at the clock's next tick, within an
            // interval of the Start, the other 99 an interval apart.
            const int turnMilliseconds = 99 * 20 * speed;
            StartProgram(speed);
            const QPoint exitButton = PanelPoint(293 + 19, 182 + 10);
            FocusTheView();
            // Start by the view window's key, which the program has before
            // the close that follows, then a look for the panel once the view
            // is gone: one driver for the three keeps them close on a busy
            // machine. No frame can come before the key.
            QElapsedTimer sinceStart;
            sinceStart.start();
            QVERIFY2(
                session_.Drive({"key", "space", "then", "close", kViewTitle, "30000", "then", "wait", kPanelTitle, "0"}),
                qPrintable(DuringTheTurn(sinceStart, turnMilliseconds)));
            QCOMPARE(program_.state(), QProcess::Running);
            if (exit) {
                QVERIFY(Click(exitButton));
                ExpectCleanEnd(program_, 60000);
                QVERIFY2(sinceStart.elapsed() < turnMilliseconds,
                         qPrintable(DuringTheTurn(sinceStart, turnMilliseconds)));
                return;
            }
            if (speed != 10 && sinceStart.elapsed() + 2000 >= turnMilliseconds) {
                cleanup();
                continue;
            }
            // The panel stays while the frames play, and the program ends no
            // sooner than they can be done.
            QTest::qWait(1000);
            QCOMPARE(program_.state(), QProcess::Running);
            QVERIFY2(session_.Mapped(kPanelTitle, 0), qPrintable(DuringTheTurn(sinceStart, turnMilliseconds)));
            ExpectCleanEnd(program_, 60000);
            QVERIFY2(sinceStart.elapsed() >= turnMilliseconds, qPrintable(DuringTheTurn(sinceStart, turnMilliseconds)));
            return;
        }
    }

private:
    QRect Outer(const QString& title) {
        QString outer;
        return session_.Drive({"outer", title}, &outer) ? RectOf(outer) : QRect();
    }

    // The window manager holds a click until it has focused the window, while
    // a key goes at once to the window that has the focus: a key meant for
    // the window clicked waits until the focus shows that the click has
    // arrived.
    void FocusTheView() {
        QString view;
        QVERIFY(session_.Drive({"wait", kViewTitle, "1000"}, &view));
        QVERIFY(Click(RectOf(view).center()));
        QVERIFY(session_.Drive({"focused", kViewTitle, "30000"}));
    }

    // Where a check stood in the turn, to tell a machine too busy for it
    // from a fault.
    static QString DuringTheTurn(const QElapsedTimer& sinceStart, int turnMilliseconds) {
        return QString("%1 ms after Start, of the turn's %2").arg(sinceStart.elapsed()).arg(turnMilliseconds);
    }

    // The program with its windows; a speed other than the first is set by
    // a lesson that holds it, as a teacher would hand it out.
    void StartProgram(int speed = 1) {
        QStringList arguments;
        if (speed != 1) {
            const QString lesson = folder_.filePath(QString("speed-%1.rotaxis").arg(speed));
            QCOMPARE(QProcess::execute(ROTAXIS_BINARY, {"--write-lesson", lesson, "--speed", QString::number(speed)}), 0);
            arguments = {"--lesson", lesson};
        }
        QProcessEnvironment environment = session_.Environment();
        environment.insert("HOME", folder_.path());
        environment.insert("XDG_CONFIG_HOME", folder_.filePath(".config"));
        environment.insert("QT_QPA_PLATFORM", "xcb");
        program_.setProcessEnvironment(environment);
        program_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program_.start(ROTAXIS_BINARY, arguments);
        QVERIFY(program_.waitForStarted(5000));
        // However long a busy machine takes to show them.
        QVERIFY(session_.Mapped(kPanelTitle, 150000));
        QVERIFY(session_.Mapped(kViewTitle, 150000));
    }

    // A point of the control panel's client area on the screen, wherever the
    // frame has put it.
    QPoint PanelPoint(int x, int y) {
        QString panel;
        if (!session_.Drive({"wait", kPanelTitle, "1000"}, &panel)) return {};
        return RectOf(panel).topLeft() + QPoint(x, y);
    }

    bool Click(const QPoint& at) {
        return !at.isNull() && session_.Drive({"click", QString::number(at.x()), QString::number(at.y())});
    }

    void ClickPanel(int x, int y) { QVERIFY(Click(PanelPoint(x, y))); }

    XSession session_;
    QTemporaryDir folder_;
    QProcess program_;
};

QTEST_MAIN(WindowManagerTest)
#include "window_manager_test.moc"
