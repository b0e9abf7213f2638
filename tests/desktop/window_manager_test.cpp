// The real program under a real window manager (openbox on a display of its
// own), as every user runs it: the windows' outer places and sizes with the
// frame, the characters at their height, a click that slips, the caption,
// and closing the view window during a run.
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
        if (!problem.isEmpty()) QSKIP(qPrintable(problem));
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
        QTRY_COMPARE_WITH_TIMEOUT(Outer(kPanelTitle), QRect(39, 121, 360, 355), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(Outer(kViewTitle).topLeft(), QPoint(400, 120), 5000);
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
        QDeadlineTimer deadline(5000);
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
        // Left steps only once the turn is done. After each press the caption
        // has time to change before the next: a second press that overtook it
        // would step on past step 99.
        QDeadlineTimer deadline(15000);
        while (!deadline.hasExpired()) {
            QVERIFY(session_.Drive({"key", "Left"}));
            if (session_.Mapped(stepped, 2000)) break;
        }
        QVERIFY(session_.Mapped(stepped, 0));
        ClickPanel(293 + 19, 156 + 10);  // Start
        QVERIFY(session_.Mapped(kViewTitle, 300));
        QVERIFY(!session_.Mapped(stepped, 0));
    }

    // Closing the view window during a run hides the view; the control panel
    // stays until the frames are done, then the program ends with status 0.
    // Exit still ends it at once.
    void closingTheViewDuringARun_data() {
        QTest::addColumn<bool>("exit");
        QTest::newRow("the frames end") << false;
        QTest::newRow("Exit") << true;
    }

    void closingTheViewDuringARun() {
        QFETCH(bool, exit);
        StartProgram();
        // Speed 2: a turn then takes 100 frames of 40 ms, after a second's wait.
        ClickPanel(137 + 60, 233 + 16);
        QVERIFY(session_.Drive({"key", "End"}));
        for (int position = 10; position > 2; --position) QVERIFY(session_.Drive({"key", "Left"}));
        ClickPanel(293 + 19, 156 + 10);  // Start
        QTest::qWait(1500);
        QVERIFY(session_.Drive({"close", kViewTitle}));
        QTRY_VERIFY_WITH_TIMEOUT(!session_.Mapped(kViewTitle, 0), 2000);
        QVERIFY(session_.Mapped(kPanelTitle, 0));
        QCOMPARE(program_.state(), QProcess::Running);
        if (exit) {
            ClickPanel(293 + 19, 182 + 10);
            ExpectCleanEnd(program_, 2000);
            return;
        }
        // The panel stays while the frames play.
        QTest::qWait(1000);
        QCOMPARE(program_.state(), QProcess::Running);
        QVERIFY(session_.Mapped(kPanelTitle, 0));
        ExpectCleanEnd(program_, 15000);
    }

private:
    QRect Outer(const QString& title) {
        QString outer;
        return session_.Drive({"outer", title}, &outer) ? RectOf(outer) : QRect();
    }

    void StartProgram() {
        QProcessEnvironment environment = session_.Environment();
        environment.insert("HOME", folder_.path());
        environment.insert("XDG_CONFIG_HOME", folder_.filePath(".config"));
        environment.insert("QT_QPA_PLATFORM", "xcb");
        program_.setProcessEnvironment(environment);
        program_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program_.start(ROTAXIS_BINARY, {});
        QVERIFY(program_.waitForStarted(5000));
        QVERIFY(session_.Mapped(kPanelTitle, 15000));
        QVERIFY(session_.Mapped(kViewTitle, 15000));
    }

    // A click at a point of the control panel's client area, wherever the
    // frame has put it.
    void ClickPanel(int x, int y) {
        QString panel;
        QVERIFY(session_.Drive({"wait", kPanelTitle, "1000"}, &panel));
        const QPoint client = RectOf(panel).topLeft();
        QVERIFY(session_.Drive({"click", QString::number(client.x() + x), QString::number(client.y() + y)}));
    }

    XSession session_;
    QTemporaryDir folder_;
    QProcess program_;
};

QTEST_MAIN(WindowManagerTest)
#include "window_manager_test.moc"
