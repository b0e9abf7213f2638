// The turn paced by the real timer: the first tick a second after start-up,
// then one frame for each interval that the track bar sets. Every other test
// ticks by hand.
#include <QElapsedTimer>
#include <QtTest>

#include "desktop_test_support.h"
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
        // Waits as long as a busy machine may delay the tick; only its
        // earliest time is the timer's.
        QVERIFY(ticks.wait(60000));
        QVERIFY(sinceStartUp.elapsed() >= 990);
        QCOMPARE(panel.Timer()->interval(), 60);
    }

    // A Start within the first second waits for the first tick; then the
    // frames come one interval apart: a whole turn at the fastest speed
    // takes at least 100 intervals of 20 ms after it.
    void aTurnTakesAHundredIntervals() {
        // From before the timer starts, so that its first tick comes at
        // least a second later whatever the start-up takes.
        QElapsedTimer sinceStart;
        sinceStart.start();
        PanelUnderTest panel(PanelUnderTest::Clock::Real);
        QList<qint64> waitsBegan;  // milliseconds after the clock started
        connect(&panel.Model(), &SessionModel::frameWaiting, this, [&] { waitsBegan << sinceStart.elapsed(); });
        panel.Start();
        QCOMPARE(waitsBegan.size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!panel.Session().Running(), 120000);
        const qint64 ended = sinceStart.elapsed();
        QCOMPARE(waitsBegan.size(), kFrameCount);
        QVERIFY2(waitsBegan[1] >= 990, qPrintable(QString::number(waitsBegan[1])));
        // Frames 2 to 100 waited 98 ticks, and the end one more.
        QVERIFY2(ended - waitsBegan[1] >= 99 * 20 - 10, qPrintable(QString::number(ended - waitsBegan[1])));
    }

    // At the slowest speed a frame waits 200 ms.
    void theSlowestSpeedWaitsTwoHundredMilliseconds() {
        PanelUnderTest panel(PanelUnderTest::Clock::Real);
        panel.TrackBar()->setValue(10);
        QElapsedTimer clock;
        clock.start();
        QList<qint64> waitsBegan;
        connect(&panel.Model(), &SessionModel::frameWaiting, this, [&] { waitsBegan << clock.elapsed(); });
        panel.Start();
        QTRY_VERIFY_WITH_TIMEOUT(waitsBegan.size() >= 5, 60000);
        QCOMPARE(panel.Timer()->interval(), 200);
        QVERIFY2(waitsBegan[4] - waitsBegan[1] >= 3 * 200 - 10, qPrintable(QString::number(waitsBegan[4] - waitsBegan[1])));
    }
};

QTEST_MAIN(PacingTest)
#include "pacing_test.moc"
