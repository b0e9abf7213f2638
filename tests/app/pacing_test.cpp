// The turn paced by the real timer: the first tick a second after start-up,
// then one frame for each interval that the track bar sets. Every other test
// ticks by hand.
#include <QElapsedTimer>
#include <QtTest>

#include "app_test_support.h"
#include "rotaxis/animation.h"

using namespace rotaxis;

class PacingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { UseApplicationName(); }

    void theFirstTickComesAfterASecondThenTheTrackBarSetsTheInterval() {
        QElapsedTimer sinceStartUp;
        sinceStartUp.start();
        PanelUnderTest panel(PanelUnderTest::Clock::Real);
        QCOMPARE(panel.Timer()->timerType(), Qt::PreciseTimer);
        panel.TrackBar()->setValue(3);
        QSignalSpy ticks(panel.Timer(), &QTimer::timeout);
        QCOMPARE(panel.Timer()->interval(), 1000);
        QVERIFY(ticks.wait(3000));
        QVERIFY(sinceStartUp.elapsed() >= 990);
        QCOMPARE(panel.Timer()->interval(), 60);
    }

    // A Start within the first second waits for the first tick; then the
    // frames come one interval apart: a whole turn at the fastest speed
    // takes at least 100 intervals of 20 ms after it.
    void aTurnTakesAHundredIntervals() {
        PanelUnderTest panel(PanelUnderTest::Clock::Real);
        FrameLog log(panel);
        QElapsedTimer sinceStart;
        sinceStart.start();
        panel.Start();
        QCOMPARE(log.frames, QList<int>{1});
        QTRY_VERIFY_WITH_TIMEOUT(log.frames.size() == 2, 3000);
        QVERIFY(sinceStart.elapsed() >= 900);
        QElapsedTimer sinceFrameTwo;
        sinceFrameTwo.start();
        QTRY_VERIFY_WITH_TIMEOUT(!panel.Runs().Running(), 20000);
        QCOMPARE(log.frames.size(), kFrameCount);
        // Frame 2 to 100 waited 98 ticks, and the end one more.
        QVERIFY2(sinceFrameTwo.elapsed() >= 99 * 20 - 10, qPrintable(QString::number(sinceFrameTwo.elapsed())));
    }

    // At the slowest speed a frame waits 200 ms.
    void theSlowestSpeedWaitsTwoHundredMilliseconds() {
        PanelUnderTest panel(PanelUnderTest::Clock::Real);
        panel.TrackBar()->setValue(10);
        FrameLog log(panel);
        panel.Start();
        QTRY_VERIFY_WITH_TIMEOUT(log.frames.size() == 2, 3000);
        QElapsedTimer sinceFrameTwo;
        sinceFrameTwo.start();
        QTRY_VERIFY_WITH_TIMEOUT(log.frames.size() == 5, 5000);
        QCOMPARE(panel.Timer()->interval(), 200);
        QVERIFY2(sinceFrameTwo.elapsed() >= 3 * 200 - 10, qPrintable(QString::number(sinceFrameTwo.elapsed())));
    }
};

QTEST_MAIN(PacingTest)
#include "pacing_test.moc"
