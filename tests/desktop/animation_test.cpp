// The turn as an animated GIF: decoded with giflib, every frame composed and
// compared with the picture the window shows while that frame waits.
#include <QCheckBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "desktop_test_support.h"
#include "gif_frames.h"
#include "gif_writer.h"
#include "matrices_window.h"
#include "presentation_export.h"
#include "rotaxis/engine/turn_recording.h"
#include "initial_scene.h"
#include "rotaxis/core.h"

using namespace rotaxis;

namespace {

// GIF files are written in three ways, by the writer functions, by the window's document actions
// and by the program run as a process of its own, then decoded and checked for frames, size and
// delays. In the picture style the frames must equal the core's pictures byte for byte. In the
// presentation style ShowsTheDrawing compares them with a fresh painting and allows near colours,
// since a GIF palette holds at most 256. Frames are numbered from 1 but stored from 0, so frame n
// is at index n - 1.
DecodedGif Decode(const QString& path) {
    QFile file(path);
    // A file that cannot be opened gives an empty result, so the callers' checks of size or frame
    // count fail before any frame is indexed.
    return file.open(QIODevice::ReadOnly) ? DecodeGif(file.readAll().toStdString()) : DecodedGif{};
}

// The core's pictures of the initial Start: while each frame waits, then finished.
std::vector<std::vector<uint8_t>> CorePictures() {
    std::vector<std::vector<uint8_t>> pictures;
    auto view = std::make_unique<SceneView>();
    StartScene scene;
    // The callback copies the picture at each wait, because the view goes on drawing into the same
    // Image. The copy after Run adds the finished picture, one more than there are waits.
    initial_scene::Start([&](int) { pictures.push_back(Snapshot(view->Image)); }).Run(*view, scene);
    pictures.push_back(Snapshot(view->Image));
    return pictures;
}

// The presentation's drawing of the initial Start while the given frames
// wait (kFrameCount + 1: finished), as PNG files of that size decode.
std::map<int, QImage> PresentationPictures(QSize size, const PresentationLook& look, const std::set<int>& frames) {
    std::map<int, QImage> pictures;
    RecordTurn(InitialFieldTexts(), Projection::Parallel, kDefaultEyeDistance, AxisMethod::Classic,
               [&](const RecordedFrame& recorded) {
                   // The whole turn is replayed, but only the frames asked for are painted and
                   // encoded.
                   if (!frames.count(recorded.frame)) return;
                   const Drawing png = PaintDrawing(DrawingFormat::Png, size, recorded.view, recorded.shown, look);
                   // RGB32 has no transparency, so equal colours have equal QRgb values when
                   // ShowsTheDrawing counts them and looks them up.
                   pictures[recorded.frame] = QImage::fromData(png.bytes).convertToFormat(QImage::Format_RGB32);
               });
    return pictures;
}

// Whether a composed GIF frame shows the drawing: the colours that cover a
// three-hundredth of it or more (the background, the lines) exactly, the
// shades along the edges and of the text by a near colour.
bool ShowsTheDrawing(const std::vector<uint8_t>& frame, const QImage& drawing, QString& why) {
    std::map<QRgb, int> counts;
    for (int y = 0; y < drawing.height(); ++y)
        for (int x = 0; x < drawing.width(); ++x) ++counts[drawing.pixel(x, y)];
    // Multiplying the count by 300 avoids a rounded division. At 480 x 270 there are 129600
    // pixels, so a colour has to match exactly from 432 pixels on; at 320 x 180 from 192.
    std::set<QRgb> exact;
    for (const auto& [colour, count] : counts)
        if (count * 300 >= drawing.width() * drawing.height()) exact.insert(colour);
    for (int y = 0; y < drawing.height(); ++y) {
        for (int x = 0; x < drawing.width(); ++x) {
            // A composed frame has three bytes to a pixel, blue first, in rows without padding;
            // hence shown[2] is compared with red. In a frame 480 wide, pixel (10, 2) begins at
            // byte 3 * (2 * 480 + 10) = 2910.
            const uint8_t* shown = &frame[3 * (static_cast<size_t>(y) * drawing.width() + x)];
            const QRgb wanted = drawing.pixel(x, y);
            const int differences[] = {std::abs(shown[2] - qRed(wanted)), std::abs(shown[1] - qGreen(wanted)),
                                       std::abs(shown[0] - qBlue(wanted))};
            const int largest = *std::max_element(std::begin(differences), std::end(differences));
            // The limit holds for each channel by itself, not for their sum: a shade that is off
            // by 20 in all three channels passes, one that is off by 25 in a single channel does
            // not.
            if (largest > (exact.count(wanted) ? 0 : 24)) {
                // The first pixel that differs ends the comparison and is described in `why`; the
                // mask removes the alpha byte, so the wanted colour prints as six hexadecimal
                // digits.
                why = QString("(%1, %2) shows %3 %4 %5 for #%6").arg(x).arg(y).arg(shown[2]).arg(shown[1])
                          .arg(shown[0]).arg(wanted & 0xFFFFFF, 6, 16, QChar('0'));
                return false;
            }
        }
    }
    return true;
}

}  // namespace

class AnimationTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        UseApplicationName();
        // When initTestCase fails, Qt Test runs none of the test functions, so no test has to
        // check the folder again.
        QVERIFY(folder_.isValid());
    }

    void everyFrameIsThePictureOfItsWait_data() {
        QTest::addColumn<int>("speed");
        QTest::newRow("fastest") << 1;
        QTest::newRow("slowest") << 10;
    }

    void everyFrameIsThePictureOfItsWait() {
        QFETCH(int, speed);
        const QString path = folder_.filePath(QString("speed%1.gif").arg(speed));
        const AnimationOutcome outcome =
            WriteTurnGif(path, InitialFieldTexts(), Projection::Parallel, kDefaultEyeDistance, speed);
        QCOMPARE(outcome.writeProblem, QString());
        QVERIFY(!outcome.fault.failed);
        const DecodedGif decoded = Decode(path);
        const std::vector<std::vector<uint8_t>> expected = CorePictures();
        // This comes before the loop, which indexes the decoded frames by the length of the
        // expected list.
        QCOMPARE(decoded.frames.size(), size_t(kFrameCount + 1));
        for (size_t i = 0; i < expected.size(); ++i) QVERIFY2(decoded.frames[i] == expected[i], qPrintable(QString::number(i + 1)));
        // GIF delays are in hundredths of a second. Speed 1 gives 2 for each waiting frame and
        // speed 10 gives 20; the finished picture stays for 200, two seconds, at either speed.
        std::vector<int> delays(kFrameCount, speed * 2);
        delays.push_back(200);
        QCOMPARE(decoded.delays, delays);
        QVERIFY(decoded.loopsForever);
        // One picture of 500 x 500 already has 250000 pixels, so the bound holds for a whole turn
        // only while the frames are stored very compactly.
        QVERIFY(QFileInfo(path).size() <= 80 * 1024);
    }

    // In the presentation style each frame is the presentation's drawing of
    // its step, in one palette for the whole animation.
    void thePresentationStyleDrawsEveryStep() {
        const QString path = folder_.filePath("presentation.gif");
        const QSize size(480, 270);
        const PresentationLook look;
        const AnimationOutcome outcome = WriteTurnGif(path, InitialFieldTexts(), Projection::Parallel,
                                                      kDefaultEyeDistance, 4, AxisMethod::Classic, look, size);
        QCOMPARE(outcome.writeProblem, QString());
        const DecodedGif decoded = Decode(path);
        QCOMPARE(QSize(decoded.width, decoded.height), size);
        QCOMPARE(decoded.frames.size(), size_t(kFrameCount + 1));
        // Speed 4 gives 4 * 2 = 8 hundredths, the same rule as in the picture style.
        QCOMPARE(decoded.delays.front(), 8);
        QCOMPARE(decoded.delays.back(), 200);
        // Frame 2 is the first that can be composed over an earlier one; 51 and the finished
        // picture show whether errors build up along the way.
        const std::set<int> checked{1, 2, 51, kFrameCount + 1};
        const std::map<int, QImage> drawings = PresentationPictures(size, look, checked);
        for (const int frame : checked) {
            QString why;
            QVERIFY2(ShowsTheDrawing(decoded.frames[static_cast<size_t>(frame - 1)], drawings.at(frame), why),
                     qPrintable(QString("frame %1: %2").arg(frame).arg(why)));
        }
    }

    // The decomposition, factor by factor, as the film of the play says: each
    // moment for its time, in the presentation's drawing of its stage.
    void theDecompositionPlaysAsTheFilmSays() {
        const QString path = folder_.filePath("decomposition.gif");
        const QSize size(320, 180);
        const PresentationLook look;
        auto view = std::make_unique<SceneView>();
        view->SetPictureSize(kPictureSize, kPictureSize);
        StartScene scene;
        // The GIF writer gets this view but no field texts, so the view has to be played from the
        // same fields as the show made below.
        PlayFieldsWithoutWaiting(InitialFieldTexts(), *view, scene);
        const DecompositionShow show = MakeDecompositionShow(InitialFieldTexts(), 90, AxisMethod::Classic);
        QCOMPARE(WriteDecompositionGif(path, *view, show, look, size), QString());

        const DecodedGif decoded = Decode(path);
        const std::vector<TimedMoment> film = DecompositionFilm(kFactorCount);
        QCOMPARE(decoded.frames.size(), film.size());
        std::vector<int> delays;
        // Each moment of the film has a duration of its own, already in the unit of GIF delays, so
        // the whole list is compared.
        for (const TimedMoment& shown : film) delays.push_back(shown.hundredths);
        QCOMPARE(decoded.delays, delays);
        // The first, middle and last frames stand for the rest. These are indexes from 0, which is
        // why the failure message adds 1.
        for (const size_t frame : {size_t(0), film.size() / 2, film.size() - 1}) {
            const StageDrawing stage = DrawStage(show, film[frame].moment);
            // The caption takes the stage's legend and matrix into the reference painting, so the
            // text in the frame is compared as well as the lines.
            const StageCaption caption{QString::fromStdString(stage.legend), QString::fromStdString(stage.matrix),
                                       stage.framed};
            const Drawing png = PaintDrawing(DrawingFormat::Png, size, *view, stage.scene, look, &caption);
            QString why;
            QVERIFY2(ShowsTheDrawing(decoded.frames[frame],
                                     QImage::fromData(png.bytes).convertToFormat(QImage::Format_RGB32), why),
                     qPrintable(QString("frame %1: %2").arg(frame + 1).arg(why)));
        }
    }

    // An axis parallel to z: the classic method forms T(−P), then cannot form
    // Rz(φ); the animation stops there, as the play does.
    void theCommandLineAnimatesTheDecompositionUpToTheFactorThatFails() {
        const QString path = folder_.filePath("vertical.gif");
        QProcess program;
        // P keeps its initial values, and 1 for both Q1 and Q2 makes Q agree with P in x and y,
        // which leaves the axis only a z component.
        program.start(ROTAXIS_BINARY, {"--animate", path, "--style", "presentation", "--decomposition", "--size",
                                       "320x180", "--set", "EditQ1=1", "--set", "EditQ2=1"});
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitCode(), 2);  // the Start faults, as --render's does
        const DecodedGif decoded = Decode(path);
        QCOMPARE(QSize(decoded.width, decoded.height), QSize(320, 180));
        std::vector<int> delays;
        // Only one factor could be formed, so the film for 1 factor, not for kFactorCount, gives
        // the expected delays. The file is complete although the exit status is not 0.
        for (const TimedMoment& shown : DecompositionFilm(1)) delays.push_back(shown.hundredths);
        QCOMPARE(decoded.delays, delays);
    }

    // The frames up to the fault: at least the picture as the fault leaves it.
    void aFaultingStartGivesItsFramesAndTheFault_data() {
        // The field travels as an int, which Qt's test data can hold without registering the
        // enumeration, and is cast back where it is used.
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("fault");
        // Q1 = 1 equals P.x, which the classic method cannot turn;
        // theAxisMethodReachesTheAnimation turns the same axis with atan2.
        QTest::newRow("the axis") << int(Field::Q1) << "1" << "Floating point division by zero";
        // The largest double is about 1.8e308, so 1e999 cannot be held.
        QTest::newRow("an angle beyond the doubles") << int(Field::Alfa) << "1e999" << "Floating point overflow";
        QTest::newRow("the view set-up") << int(Field::Beta) << "0" << "Floating point division by zero";
    }

    void aFaultingStartGivesItsFramesAndTheFault() {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QString, fault);
        const QString path = folder_.filePath("fault.gif");
        FieldTexts texts = InitialFieldTexts();
        texts[static_cast<size_t>(field)] = text.toStdString();
        const AnimationOutcome outcome = WriteTurnGif(path, texts, Projection::Parallel, kDefaultEyeDistance, 1);
        // A fault in the Start and a failure to write are reported apart: here the fault has a
        // message while the file is still written without a problem.
        QCOMPARE(QString::fromStdString(outcome.fault.message), fault);
        QCOMPARE(outcome.writeProblem, QString());
        // Each of these faults comes before the first wait, so the only frame is the picture as
        // the fault leaves it.
        QCOMPARE(Decode(path).frames.size(), size_t(1));
    }

    // Delays, transparency and the loop block need GIF89a.
    void theFileIsGif89a() {
        const QString path = folder_.filePath("version.gif");
        QCOMPARE(WriteTurnGif(path, InitialFieldTexts(), Projection::Parallel, kDefaultEyeDistance, 1).writeProblem,
                 QString());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(6), QByteArray("GIF89a"));
    }

    void anUnwritablePathLeavesNothing() {
        const QString path = folder_.filePath("missing-folder/turn.gif");
        const AnimationOutcome outcome =
            WriteTurnGif(path, InitialFieldTexts(), Projection::Parallel, kDefaultEyeDistance, 1);
        QVERIFY(!outcome.writeProblem.isEmpty());
        // The folder is checked, not just the file: the writer has to report the problem rather
        // than create what is missing from the path.
        QVERIFY(!QFileInfo::exists(folder_.filePath("missing-folder")));
    }

    // The panel's choice of atan2 reaches the animation: an axis with
    // Q.x = P.x turns as a Start turns it.
    void theAxisMethodReachesTheAnimation() {
        PanelUnderTest panel;
        panel->Edit(Field::Q1)->setText("1");
        panel.Program().ShowMatrices();
        // The box belongs to the matrices window, so that window is shown before it is searched.
        panel.Program().Matrices()->findChild<QCheckBox*>("UseAtan2")->setChecked(true);
        const QString path = folder_.filePath("atan2.gif");
        // No Start has run yet: the animation is made from the fields and the chosen method, not
        // from a turn already played.
        QCOMPARE(panel.Program().Documents().SaveAnimation(path), QString());
        const DecodedGif decoded = Decode(path);
        QCOMPARE(decoded.frames.size(), size_t(kFrameCount + 1));
        panel.StartAndPlay();
        // With the classic method this axis would fault, so an empty error list shows that the
        // Start used atan2 too, and the last frame can be compared with the window's picture.
        QVERIFY(panel.errors.isEmpty());
        QVERIFY(decoded.frames.back() == Snapshot(panel.View().Image));
    }

    // "Save animation as…" offers the presentation style: the presentation's
    // drawing of each frame, at 960 x 540.
    void theWindowSavesThePresentationStyle() {
        PanelUnderTest panel;
        const QString path = folder_.filePath("window-presentation.gif");
        QCOMPARE(panel.Program().Documents().SaveAnimation(path, DocumentActions::AnimationStyle::Presentation),
                 QString());
        const DecodedGif decoded = Decode(path);
        QCOMPARE(QSize(decoded.width, decoded.height), QSize(960, 540));
        QCOMPARE(decoded.frames.size(), size_t(kFrameCount + 1));
    }

    // Saving during a run replays on a picture of its own.
    void savingDuringARunLeavesTheRunAlone() {
        PanelUnderTest panel;
        bool same = false;
        connect(&panel.Model(), &SessionModel::frameWaiting, this, [&](int frame) {
            if (frame != 20) return;
            const std::vector<uint8_t> before = Snapshot(panel.View().Image);
            QCOMPARE(panel.Program().Documents().SaveAnimation(folder_.filePath("during.gif")), QString());
            // Both snapshots are taken within one wait, so only the saving could change the
            // picture. `same` begins as false, so the test also fails if frame 20 never comes or
            // if the save fails and leaves the lambda early.
            same = Snapshot(panel.View().Image) == before;
        });
        panel.StartAndPlay();
        QVERIFY(same);
        QCOMPARE(Decode(folder_.filePath("during.gif")).frames.size(), size_t(kFrameCount + 1));
        // The run has to end in the usual finished picture too, which shows that the save
        // disturbed nothing in the steps after frame 20.
        QVERIFY(Snapshot(panel.View().Image) == CorePictures().back());
    }

    void theCommandLineAnimates_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QSize>("size");
        QTest::newRow("the picture") << QStringList{} << QSize(500, 500);
        QTest::newRow("presentation") << QStringList{"--style", "presentation", "--size", "320x180", "--line-width", "2"}
                                      << QSize(320, 180);
    }

    void theCommandLineAnimates() {
        QFETCH(QStringList, options);
        QFETCH(QSize, size);
        const QString path = folder_.filePath("headless.gif");
        QProcess program;
        program.start(ROTAXIS_BINARY, QStringList{"--animate", path, "--speed", "3"} + options);
        // This is false when the program does not start or takes longer than 30 seconds; the exit
        // code means something only after it has finished.
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitCode(), 0);
        const DecodedGif decoded = Decode(path);
        QCOMPARE(QSize(decoded.width, decoded.height), size);
        QCOMPARE(decoded.frames.size(), size_t(kFrameCount + 1));
        // Speed 3 gives 3 * 2 = 6 hundredths, so the option has reached the writer in both styles.
        QCOMPARE(decoded.delays.front(), 6);
    }

private:
    // The folder lasts as long as the test object and is removed with all its files. Rows of one
    // test may share a file name, such as fault.gif, so a later write has to replace the earlier
    // file.
    QTemporaryDir folder_;
};

// QTEST_MAIN rather than the variant without a GUI, because several tests build the real panel and
// its windows.
QTEST_MAIN(AnimationTest)
#include "animation_test.moc"
