// The presentation of the scene: the window that follows the turn, and the
// drawings that --render and the window write as PNG, SVG and PDF.
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QXmlStreamReader>
#include <QtTest>

#include "desktop_test_support.h"
#include "initial_scene.h"
#include "matrices_window.h"
#include "presentation_export.h"
#include "presentation_painter.h"
#include "presentation_window.h"
#include "program_run.h"
#include "rotaxis/core.h"
#include "rotaxis/engine/presentation_scene.h"

using namespace rotaxis;

namespace {

// A PDF's page size in points, as its MediaBox gives it.
QSizeF PageOf(const QByteArray& pdf) {
    static const QRegularExpression box(R"(/MediaBox \[0 0 ([0-9.]+) ([0-9.]+)\])");
    const QRegularExpressionMatch match = box.match(QString::fromLatin1(pdf));
    return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()) : QSizeF();
}

QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What a window last put on the (offscreen) screen.
QImage ShownOnScreen(QWidget* window) {
    return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// The scene painted as the window paints it, at that size.
QImage Painted(QSize size, const SceneView& view, const std::optional<TurnShown>& turn, const PresentationLook& look,
               const StageCaption* caption = nullptr, const CheckShown* check = nullptr) {
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    PaintScene(painter, QRectF(QPointF(0, 0), QSizeF(size)), view, turn, look, caption, check);
    return image;
}

// The Presentation of a panel, active, its decomposition ticked by hand.
PresentationWindow* ActivePresentation(PanelUnderTest& panel) {
    panel.Program().ShowPresentation();
    PresentationWindow* window = panel.Program().Presentation();
    window->DriveDecompositionByHand();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window) ? window : nullptr;
}

// The legend the window shows now.
QString LegendShown(PresentationWindow* window) {
    window->repaint();
    return window->accessibleDescription();
}

// Ticks the decomposition until it stands still.
void PlayDecompositionToEnd(PresentationWindow* window) {
    for (int tick = 0; tick < 5000; ++tick) window->TickDecomposition();
}

bool HasColour(const QImage& image, QRgb colour) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) return true;
    return false;
}

using Segment = std::pair<QPointF, QPointF>;

// The segments a plain 500 x 500 drawing of the initial values must hold,
// found from the core's projection and pixel mapping without its outline:
// the three axes, PQ and the twelve edges of each of the 13 boxes that the
// trace keeps, at pixel centres.
QList<Segment> ExpectedPlainSegments() {
    auto view = std::make_unique<SceneView>();
    StartScene scene;
    initial_scene::Start().Run(*view, scene);
    const auto device = [&](const TPoint3D& p) {
        const PlanePoint q = view->Camera.Project(p);
        const PixelMapping& map = view->Mapping;
        return QPointF(map.ScaleX * q.u + map.OffsetX + 0.5, map.OffsetY - map.ScaleY * q.v + 0.5);
    };
    QList<Segment> segments;
    for (const TPoint3D& end : {TPoint3D{initial_scene::kX2, 0, 0, 0}, TPoint3D{0, initial_scene::kY2, 0, 0},
                                TPoint3D{0, 0, initial_scene::kX2, 0}})
        segments << Segment{device({}), device(end)};
    segments << Segment{device(initial_scene::kP), device(initial_scene::kQ)};
    const TMatrix4 M = AxisRotation(initial_scene::kP, initial_scene::kQ, kRotationStep);
    TBox box = initial_scene::kBox;
    const QList<int> kept{0, 7, 15, 23, 31, 39, 47, 55, 63, 71, 79, 87, 95};
    for (int step = 0; step <= 95; ++step) {
        if (step > 0) box = TransformBox(box, M);
        if (!kept.contains(step)) continue;
        for (const auto& edge : kBoxEdges) segments << Segment{device(box[edge[0]]), device(box[edge[1]])};
    }
    return segments;
}

// A finished Start of the initial values with the Presentation window open.
struct PresentedTurn {
    PresentedTurn() {
        panel.StartAndPlay();
        panel.Program().ShowPresentation();
        window = panel.Program().Presentation();
    }
    QImage Expected(QSize size) { return Painted(size, panel.View(), panel.Session().Scene().Shown, window->Look()); }

    PanelUnderTest panel;
    PresentationWindow* window = nullptr;
};

// The Presentation's picture of the fields as they read, before a Start:
// a Start of them, held while its first frame waits, in a view of its own,
// with the legend that asks for a Start.
QImage FieldsPainted(QSize size, PanelUnderTest& panel, const PresentationLook& look) {
    auto view = std::make_unique<SceneView>();
    view->SetPictureSize(kPictureSize, kPictureSize);
    StartScene scene;
    scene.Method = panel.Session().Scene().Method;
    PlayFieldsWithoutWaiting(panel.Session().Texts(), *view, scene, 1);
    const StageCaption caption{QString::fromStdString(FieldsSceneLegend()), {}, {}};
    return Painted(size, *view, scene.Shown, look, &caption);
}

// Types `text` into a field of the panel in place of its own, and leaves it.
void TypeInto(PanelUnderTest& panel, Field field, const QString& text) {
    panel->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(panel.Panel()));
    QLineEdit* edit = panel->Edit(field);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);
}

// The stroke widths of the scene's lines in an SVG drawing (the letters'
// pens aside), in order, and the sizes of its letters.
QList<double> StrokeWidths(const QByteArray& svg) {
    QList<double> widths;
    const QRegularExpression line("<g [^>]*stroke-width=\"([0-9.]+)\"[^>]*stroke-linejoin=\"miter\"");
    for (const QRegularExpressionMatch& match : line.globalMatch(QString::fromUtf8(svg)))
        widths << match.captured(1).toDouble();
    return widths;
}

QList<int> LetterSizes(const QByteArray& svg) {
    QList<int> sizes;
    const QRegularExpression text("<text [^>]*font-size=\"([0-9]+)\"");
    for (const QRegularExpressionMatch& match : text.globalMatch(QString::fromUtf8(svg)))
        sizes << match.captured(1).toInt();
    return sizes;
}

bool Near(const QPointF& a, const QPointF& b) {
    return std::fabs(a.x() - b.x()) < 0.01 && std::fabs(a.y() - b.y()) < 0.01;
}

}  // namespace

class PresentationTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        UseApplicationName();
        QVERIFY(folder_.isValid());
    }

    // Every segment of the pixel picture stands in the plain SVG with the
    // core's own end points, and nothing else does.
    void thePlainSvgHoldsTheCoresEndPoints() {
        const QString path = folder_.filePath("plain.svg");
        QCOMPARE(RunProgram({"--render", path}).status, 0);
        const QString svg = QString::fromUtf8(Contents(path));
        QList<Segment> drawn;
        const QRegularExpression polyline("<polyline[^>]*points=\"([^\"]*)\"");
        for (const QRegularExpressionMatch& match : polyline.globalMatch(svg)) {
            const QStringList points = match.captured(1).split(' ', Qt::SkipEmptyParts);
            QCOMPARE(points.size(), 2);
            const auto point = [](const QString& text) {
                return QPointF(text.section(',', 0, 0).toDouble(), text.section(',', 1, 1).toDouble());
            };
            drawn << Segment{point(points[0]), point(points[1])};
        }
        const QList<Segment> expected = ExpectedPlainSegments();
        QCOMPARE(drawn.size(), expected.size());
        for (const Segment& segment : expected) {
            const bool found = std::any_of(drawn.begin(), drawn.end(), [&](const Segment& d) {
                return (Near(d.first, segment.first) && Near(d.second, segment.second)) ||
                       (Near(d.first, segment.second) && Near(d.second, segment.first));
            });
            QVERIFY2(found, qPrintable(QString("(%1, %2) to (%3, %4)")
                                           .arg(segment.first.x())
                                           .arg(segment.first.y())
                                           .arg(segment.second.x())
                                           .arg(segment.second.y())));
        }
    }

    // Rasterised at the picture's size, the plain SVG covers every pixel that
    // the picture sets, within a pixel, in every projection kind.
    void thePlainSvgCoversThePicture_data() {
        QTest::addColumn<QString>("projection");
        QTest::newRow("parallel") << "parallel";
        QTest::newRow("central") << "central";
        QTest::newRow("spherical") << "spherical";
    }

    void thePlainSvgCoversThePicture() {
        QFETCH(QString, projection);
        const QString svgPath = folder_.filePath(projection + ".svg"), pngPath = folder_.filePath(projection + ".png");
        QCOMPARE(RunProgram({"--render", svgPath, "--projection", projection}).status, 0);
        QCOMPARE(RunProgram({"--render", pngPath, "--projection", projection}).status, 0);
        QSvgRenderer renderer(svgPath);
        QVERIFY(renderer.isValid());
        QImage drawn(500, 500, QImage::Format_RGB32);
        drawn.fill(Qt::white);
        QPainter painter(&drawn);
        renderer.render(&painter);
        painter.end();
        const QImage picture = QImage(pngPath).convertToFormat(QImage::Format_RGB32);
        const auto inked = [](const QImage& image, int x, int y) {
            return x >= 0 && y >= 0 && x < image.width() && y < image.height() &&
                   image.pixel(x, y) != qRgb(255, 255, 255);
        };
        int set = 0, uncovered = 0;
        for (int y = 0; y < 500; ++y) {
            for (int x = 0; x < 500; ++x) {
                if (!inked(picture, x, y)) continue;
                ++set;
                bool covered = false;
                for (int dy = -1; dy <= 1 && !covered; ++dy)
                    for (int dx = -1; dx <= 1 && !covered; ++dx) covered = inked(drawn, x + dx, y + dy);
                uncovered += covered ? 0 : 1;
            }
        }
        QVERIFY(set > 1000);
        QCOMPARE(uncovered, 0);
    }

    // Each export is a whole file of its kind at its size.
    void theExportsAreFilesOfTheirKindAndSize_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::newRow("presentation PNG") << QStringList{"--style", "presentation"} << "talk.png" << QSize(1920, 1080);
        QTest::newRow("plain PNG, larger") << QStringList{"--size", "1000x800"} << "large.png" << QSize(1000, 800);
        QTest::newRow("presentation SVG")
            << QStringList{"--style", "presentation", "--palette", "colourblind"} << "talk.svg" << QSize(1920, 1080);
        QTest::newRow("SVG named by --format") << QStringList{"--format", "svg"} << "drawing.dat" << QSize(500, 500);
        QTest::newRow("presentation PDF")
            << QStringList{"--style", "presentation", "--line-width", "6"} << "talk.pdf" << QSize(1920, 1080);
        QTest::newRow("plain PDF") << QStringList{} << "plain.PDF" << QSize(500, 500);
    }

    void theExportsAreFilesOfTheirKindAndSize() {
        QFETCH(QStringList, options);
        QFETCH(QString, name);
        QFETCH(QSize, size);
        const QString path = folder_.filePath(name);
        const ProgramOutcome outcome = RunProgram(QStringList{"--render", path} + options);
        QCOMPARE(outcome.status, 0);
        QCOMPARE(outcome.errorOutput, QString());
        const QByteArray bytes = Contents(path);
        if (bytes.startsWith("\x89PNG")) {
            QCOMPARE(QImage::fromData(bytes).size(), size);
        } else if (bytes.startsWith("<?xml")) {
            QSvgRenderer renderer(bytes);
            QVERIFY(renderer.isValid());
            QCOMPARE(renderer.viewBox().size(), size);
        } else {
            QVERIFY(bytes.startsWith("%PDF-"));
            QVERIFY(bytes.trimmed().endsWith("%%EOF"));
            QCOMPARE(bytes.count("/Type /Page\n"), 1);  // one page, besides the page tree
            // 96 pixels to the inch, 72 points.
            const QRegularExpression mediaBox(QString("/MediaBox \\[0 0 %1(\\.0+)? %2(\\.0+)?\\]")
                                                  .arg(size.width() * 72 / 96)
                                                  .arg(size.height() * 72 / 96));
            QVERIFY(mediaBox.match(QString::fromLatin1(bytes)).hasMatch());
        }
    }

    // A plain drawing of another shape keeps the picture's proportions: the
    // square picture stands in the middle, white on either side.
    void aPlainDrawingOfAnotherShapeIsNotStretched() {
        const QString wide = folder_.filePath("wide.png"), square = folder_.filePath("square.png");
        QCOMPARE(RunProgram({"--render", wide, "--size", "1000x400"}).status, 0);
        QCOMPARE(RunProgram({"--render", square, "--size", "400x400"}).status, 0);
        const QImage drawn = QImage(wide).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(drawn.size(), QSize(1000, 400));
        QCOMPARE(drawn.copy(300, 0, 400, 400), QImage(square).convertToFormat(QImage::Format_RGB32));
        for (const QRect side : {QRect(0, 0, 300, 400), QRect(700, 0, 300, 400)}) {
            const QImage margin = drawn.copy(side);
            QVERIFY(!HasColour(margin, qRgb(0, 0, 200)) && !HasColour(margin, qRgb(255, 0, 0)));
        }
    }

    // A drawing that cannot be made is a failed write: the old file stays.
    void aDrawingThatCannotBeMadeLeavesTheOldFile() {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("AddressSanitizer reserves more address space than the limit allows");
#endif
        const QString path = folder_.filePath("kept.png");
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("the old picture") > 0);
        old.close();
        QProcess shell;
        shell.start("bash",
                    {"-c", "ulimit -v 200000; exec \"$0\" --render \"$1\" --style presentation --size 8192x8192",
                     ROTAXIS_BINARY, path});
        const ProgramOutcome outcome = Finish(shell);
        QCOMPARE(outcome.status, 1);
        QVERIFY2(outcome.errorOutput.contains("not enough memory"), qPrintable(outcome.errorOutput));
        QCOMPARE(Contents(path), QByteArray("the old picture"));
    }

    // A point beyond the pixel range faults the picture, but the
    // presentation cuts PQ in the plane: Q at 1e300 draws the very line that
    // Q at 1e12, in the same direction from P, draws, up to the rounding of
    // the antialiased edges (the two directions differ by 1e-11).
    void aFarPointDrawsPQTowardIt() {
        QStringList images;
        for (const char* far : {"1e12", "1e300"}) {
            const QString path = folder_.filePath(QString("far-%1.png").arg(far));
            QStringList arguments{"--render", path, "--style", "presentation", "--size", "640x360"};
            for (const char* field : {"EditQ1", "EditQ2", "EditQ3"})
                arguments << "--set" << QString("%1=%2").arg(field, far);
            QCOMPARE(RunProgram(arguments).status, 2);
            images << path;
        }
        const QImage near = QImage(images[0]).convertToFormat(QImage::Format_RGB32);
        const QImage far = QImage(images[1]).convertToFormat(QImage::Format_RGB32);
        QVERIFY(!near.isNull());
        QCOMPARE(far.size(), near.size());
        int largest = 0;
        for (int y = 0; y < near.height(); ++y) {
            for (int x = 0; x < near.width(); ++x) {
                const QRgb a = near.pixel(x, y), b = far.pixel(x, y);
                largest = std::max({largest, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                    std::abs(qBlue(a) - qBlue(b))});
            }
        }
        QVERIFY2(largest <= 4, qPrintable(QString::number(largest)));
    }

    // P of the initial scene lies a few pixels above the bottom of the
    // visible window: its dot, like Q's, stays whole at every size and width.
    void theDotsOfTheInitialSceneAreWhole_data() {
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("width");
        for (const char* size : {"960x540", "1920x1080", "640x360", "500x500"})
            for (const char* width : {"3", "6"}) QTest::addRow("%s, width %s", size, width) << size << width;
    }

    void theDotsOfTheInitialSceneAreWhole() {
        QFETCH(QString, size);
        QFETCH(QString, width);
        const QString path = folder_.filePath("dots.svg");
        QCOMPARE(
            RunProgram({"--render", path, "--style", "presentation", "--size", size, "--line-width", width}).status, 0);
        const QString svg = QString::fromUtf8(Contents(path));
        const QStringList sides = size.split('x');
        const double W = sides[0].toDouble(), H = sides[1].toDouble();
        const QRegularExpression circle(R"re(<circle cx="([-0-9.e]+)" cy="([-0-9.e]+)" r="([-0-9.e]+)")re");
        int dots = 0;
        for (const QRegularExpressionMatch& dot : circle.globalMatch(svg)) {
            const double x = dot.captured(1).toDouble(), y = dot.captured(2).toDouble(), r = dot.captured(3).toDouble();
            QVERIFY2(x - r >= 0 && x + r <= W && y - r >= 0 && y + r <= H,
                     qPrintable(QString("a dot of radius %1 at (%2, %3)").arg(r).arg(x).arg(y)));
            ++dots;
        }
        QCOMPARE(dots, 2);
    }

    // The legend covers nothing of the scene, the label of P least of all:
    // every label stands above the legend's first line. Seen where P lies
    // just above the legend and the classic method cannot turn the axis.
    void theLegendCoversNoLabel() {
        PanelUnderTest panel;
        panel->Edit(Field::Q1)->setText("1");
        panel->Edit(Field::Q2)->setText("1");
        panel.StartAndPlay();
        QCOMPARE(LegendOf(panel.Session().Scene().Shown), QString("No turn: M cannot be composed for this axis"));
        PresentationLook look;
        for (const QSize size : {QSize(960, 540), QSize(1920, 1080), QSize(640, 360)}) {
            const QImage labelled = Painted(size, panel.View(), panel.Session().Scene().Shown, look);
            look.labels = false;
            const QImage bare = Painted(size, panel.View(), panel.Session().Scene().Shown, look);
            look.labels = true;
            // Without labels the only black is the legend's text.
            int legendTop = size.height(), lowestLabel = -1;
            for (int y = 0; y < size.height(); ++y) {
                for (int x = 0; x < size.width(); ++x) {
                    const QRgb pixel = bare.pixel(x, y);
                    const int darkest = std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)});
                    const int lightest = std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)});
                    if (lightest < 80 && lightest - darkest < 20) legendTop = std::min(legendTop, y);
                    if (labelled.pixel(x, y) != pixel) lowestLabel = std::max(lowestLabel, y);
                }
            }
            QVERIFY(legendTop > size.height() * 9 / 10);
            // P's label is the lowest; x's stands at two thirds of the height.
            QVERIFY2(lowestLabel > size.height() * 3 / 4 && lowestLabel < legendTop,
                     qPrintable(QString("%1 x %2: the lowest label reaches row %3, the legend begins at row %4")
                                    .arg(size.width())
                                    .arg(size.height())
                                    .arg(lowestLabel)
                                    .arg(legendTop)));
        }
    }

    // The legend names the fault that ended the Start: drawing a point
    // beyond the pixel range, although M composes.
    void theLegendNamesTheFaultThatHappened() {
        PanelUnderTest panel;
        for (const Field field : {Field::Q1, Field::Q2, Field::Q3}) panel->Edit(field)->setText("1e10");
        panel.Start();
        QCOMPARE(panel.errors, QStringList{"Invalid floating point operation."});
        QCOMPARE(LegendOf(panel.Session().Scene().Shown),
                 QString("No turn: Invalid floating point operation while drawing the axes, the box and PQ"));
    }

    // The window first stands whole on its screen, in the middle.
    void theWindowFirstStandsOnTheScreen() {
        PanelUnderTest panel;
        panel.Program().ShowPresentation();
        PresentationWindow* window = panel.Program().Presentation();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QRect screen = window->screen()->availableGeometry();
        QVERIFY(screen.contains(window->frameGeometry()));
        QCOMPARE(window->geometry().center(), screen.center());
    }

        // A handout is the drawing on a real sheet: A4 is 842 x 595 points
    // landscape, Letter 612 x 792 portrait.
    void aHandoutIsASheetOfPaper_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QSizeF>("page");
        QTest::newRow("A4") << QStringList{"--page", "a4"} << QSizeF(842, 595);
        QTest::newRow("Letter, portrait") << QStringList{"--page", "letter", "--orientation", "portrait"}
                                          << QSizeF(612, 792);
    }

    void aHandoutIsASheetOfPaper() {
        QFETCH(QStringList, options);
        QFETCH(QSizeF, page);
        const QString path = folder_.filePath("handout.pdf");
        QCOMPARE(RunProgram(QStringList{"--render", path, "--style", "presentation"} + options).status, 0);
        QCOMPARE(PageOf(Contents(path)), page);
    }

    // The window saves a handout as its dialog's "PDF handouts, A4" does.
    void theWindowSavesAHandout() {
        PanelUnderTest panel;
        panel.Program().ShowPresentation();
        const QString path = folder_.filePath("window-handout.pdf");
        QCOMPARE(panel.Program().Presentation()->SaveTo(path, {}, DrawingFormat::Pdf, HandoutPage{Paper::A4}),
                 QString());
        QCOMPARE(PageOf(Contents(path)), QSizeF(842, 595));
        QCOMPARE(panel.Program().Presentation()->SaveTo(path, {}, DrawingFormat::Pdf), QString());
        QCOMPARE(PageOf(Contents(path)), QSizeF(1440, 810));  // 1920 x 1080 pixels at 96 to the inch
    }

    // On paper the fields' scene is said in words for paper, not as the
    // window's prompt, and the caption, not the legend, gives the lesson's
    // description.
    void aHandoutsCaptionSaysWhatThePaperShows() {
        PanelUnderTest panel;
        Lesson lesson;
        lesson.description = "A lesson";
        panel.Model().OpenLesson(lesson);
        panel.Program().ShowPresentation();
        PresentationWindow* window = panel.Program().Presentation();
        QStringList shown;
        window->SetHandoutCaptionSource([&](const QString& legend) {
            shown << legend;
            return QStringList{legend};
        });
        QCOMPARE(window->SaveTo(folder_.filePath("fields.pdf"), {}, DrawingFormat::Pdf, HandoutPage{}), QString());
        panel.StartAndPlay();
        QCOMPARE(window->SaveTo(folder_.filePath("turn.pdf"), {}, DrawingFormat::Pdf, HandoutPage{}), QString());
        QCOMPARE(shown, (QStringList{QString::fromStdString(FieldsSceneOnPaper()),
                                     QString::fromUtf8("step 100 of 100 \u00b7 360.0\u00b0")}));
    }

    // A bad choice writes nothing and says what is wrong.
    void badDrawingOptions_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("named");
        QTest::newRow("an extension it does not write") << QStringList{"--render", "OUT.svgz"} << "--format";
        QTest::newRow("a format it does not write") << QStringList{"--render", "OUT", "--format", "bmp"} << "bmp";
        QTest::newRow("a drawing format with --animate")
            << QStringList{"--animate", "OUT.gif", "--format", "svg"} << "--format";
        QTest::newRow("a style") << QStringList{"--render", "OUT.png", "--style", "fancy"} << "fancy";
        QTest::newRow("a style with --matrices") << QStringList{"--matrices", "--style", "plain"} << "--animate";
        QTest::newRow("a line width with --animate")
            << QStringList{"--animate", "OUT.gif", "--line-width", "2"} << "--style presentation";
        QTest::newRow("no width") << QStringList{"--render", "OUT.png", "--size", "0x100"} << "0x100";
        QTest::newRow("a size like a placeholder")
            << QStringList{"--render", "OUT.png", "--size", "%1"} << "'%1' is not WIDTHxHEIGHT, each from 1 to 8192";
        QTest::newRow("too large") << QStringList{"--render", "OUT.png", "--size", "100000x100"} << "8192";
        QTest::newRow("not a size") << QStringList{"--render", "OUT.png", "--size", "big"} << "big";
        QTest::newRow("too thick") << QStringList{"--render", "OUT.png", "--style", "presentation", "--line-width", "7"}
                                   << "7";
        QTest::newRow("a line width for the plain style")
            << QStringList{"--render", "OUT.png", "--line-width", "2"} << "--style presentation";
        QTest::newRow("a palette") << QStringList{"--render", "OUT.png", "--style", "presentation", "--palette", "grey"}
                                   << "grey";
    }

    void badDrawingOptions() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, named);
        QTemporaryDir empty;
        for (QString& argument : arguments) argument.replace("OUT", empty.filePath("out"));
        const ProgramOutcome outcome = RunProgram(arguments);
        QCOMPARE(outcome.status, 64);
        QVERIFY2(outcome.errorOutput.contains(named), qPrintable(outcome.errorOutput));
        QCOMPARE(QDir(empty.path()).entryList(QDir::Files), QStringList());
    }

    void theWindowOpensWithF5InEitherWindow_data() {
        QTest::addColumn<bool>("fromThePanel");
        QTest::newRow("the control panel") << true;
        QTest::newRow("the view window") << false;
    }

    void theWindowOpensWithF5InEitherWindow() {
        QFETCH(bool, fromThePanel);
        PanelUnderTest panel;
        QVERIFY(!panel.Program().Presentation());
        QWidget* window = fromThePanel ? static_cast<QWidget*>(panel.Panel()) : panel.Window();
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_F5);
        QVERIFY(panel.Program().Presentation() && panel.Program().Presentation()->isVisible());
        QCOMPARE(panel.Program().Presentation()->windowTitle(), QString("Presentation"));
        // The turn's keys work in it: Space is among its actions.
        QVERIFY(panel.Program().Presentation()->actions().contains(panel.Window()->findChild<QAction*>("PauseAction")));
    }

    // F11 toggles full screen and Esc leaves it.
    void theWindowGoesFullScreenAndBack() {
        PanelUnderTest panel;
        panel.Program().ShowPresentation();
        PresentationWindow* window = panel.Program().Presentation();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_F11);
        QTRY_VERIFY(window->isFullScreen());
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!window->isFullScreen());
        QTest::keyClick(window, Qt::Key_F11);
        QTRY_VERIFY(window->isFullScreen());
        QTest::keyClick(window, Qt::Key_F11);
        QTRY_VERIFY(!window->isFullScreen());
    }

    // While frame k waits the window shows step k - 1 of the turn, as the
    // picture does, in its legend and in every pixel: the box as read turned
    // 37 times by the turn's M.
    void theWindowFollowsARun() {
        PanelUnderTest panel;
        panel.Program().ShowPresentation();
        PresentationWindow* window = panel.Program().Presentation();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QImage shownAt38, expectedAt38;
        QString legendAt38;
        connect(&panel.Model(), &SessionModel::frameWaiting, this, [&](int frame) {
            if (frame != 38) return;
            QCoreApplication::processEvents();
            legendAt38 = window->accessibleDescription();
            shownAt38 = ShownOnScreen(window);
            const TurnShown step37{initial_scene::kBox,
                                   initial_scene::kP,
                                   initial_scene::kQ,
                                   AxisRotation(initial_scene::kP, initial_scene::kQ, kRotationStep),
                                   37,
                                   false,
                                   {}};
            expectedAt38 = Painted(window->size(), panel.View(), step37, window->Look());
        });
        panel.StartAndPlay();
        QCOMPARE(legendAt38, QString::fromUtf8("step 37 of 100 \u00b7 133.2\u00b0"));
        QCOMPARE(shownAt38, expectedAt38);
        QCoreApplication::processEvents();
        QCOMPARE(window->accessibleDescription(), QString::fromUtf8("step 100 of 100 \u00b7 360.0\u00b0"));
    }

    // Resizing redraws at the new size; labels and colours follow the menu.
    void theWindowRedrawsOnResizeAndFollowsItsChoices() {
        PresentedTurn turn;
        PresentationWindow* window = turn.window;
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->resize(700, 400);
        QTRY_COMPARE(ShownOnScreen(window).size(), QSize(700, 400));
        QTRY_COMPARE(ShownOnScreen(window), turn.Expected({700, 400}));
        const QImage labelled = ShownOnScreen(window);
        QVERIFY(HasColour(labelled, qRgb(0, 110, 0)));  // the program's PQ, darkened

        window->findChild<QAction*>("LabelsAction")->trigger();
        QTRY_VERIFY(ShownOnScreen(window) != labelled);
        QVERIFY(!window->Look().labels);

        window->findChild<QAction*>("ColourBlindPaletteAction")->trigger();
        QTRY_VERIFY(HasColour(ShownOnScreen(window), qRgb(0, 158, 115)));  // Okabe-Ito bluish green
        QVERIFY(!HasColour(ShownOnScreen(window), qRgb(0, 110, 0)));
        window->findChild<QAction*>("LineWidth6Action")->trigger();
        QCOMPARE(window->Look().lineWidth, 6);
        QTRY_COMPARE(ShownOnScreen(window), turn.Expected({700, 400}));
    }

    // Leaving a scale field changes the fields, not the picture: the
    // presentation, drawn again, still frames what the picture shows.
    void aNewVisibleWindowInTheFieldsWaitsForTheNextDrawing() {
        PresentedTurn turn;
        PanelUnderTest& panel = turn.panel;
        const QImage before = turn.Expected(turn.window->size());
        panel->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(panel.Panel()));
        panel->Edit(Field::X1)->setFocus();
        panel->Edit(Field::X1)->setText("5");
        QTest::keyClick(panel->Edit(Field::X1), Qt::Key_Tab);
        QCOMPARE(panel.View().Window.X1, 5.0);
        QCOMPARE(turn.Expected(turn.window->size()), before);
    }

    // The presentation draws beside the picture and never on it.
    void thePictureStaysUntouched() {
        PanelUnderTest plain;
        plain.StartAndPlay();

        PanelUnderTest presented;
        presented.Program().ShowPresentation();
        presented.Program().Presentation()->findChild<QAction*>("LineWidth6Action")->trigger();
        presented.StartAndPlay();
        QCOMPARE(presented.Program().Presentation()->SaveTo(folder_.filePath("saved.svg"), {}), QString());
        QVERIFY(Snapshot(presented.View().Image) == Snapshot(plain.View().Image));
        // The screen shows the view window, no longer under the presentation.
        presented.Program().Presentation()->hide();
        QCoreApplication::processEvents();
        QCOMPARE(PixelsShownWrongly(presented.Window(), plain.View().Image), QStringList());
    }

    void theWindowSavesEachFormat_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("start");
        QTest::newRow("PNG") << "talk.png" << QByteArray("\x89PNG");
        QTest::newRow("SVG") << "talk.svg" << QByteArray("<?xml");
        QTest::newRow("PDF") << "talk.pdf" << QByteArray("%PDF-");
    }

    void theWindowSavesEachFormat() {
        QFETCH(QString, name);
        QFETCH(QByteArray, start);
        PresentedTurn turn;
        const QString path = folder_.filePath(name);
        QCOMPARE(turn.window->SaveTo(path, QSize(1280, 720)), QString());
        QVERIFY(Contents(path).startsWith(start));
        if (start == "\x89PNG") QCOMPARE(QImage(path).size(), QSize(1280, 720));
        QVERIFY(!turn.window->SaveTo(folder_.filePath("missing/talk.png"), QSize(10, 10)).isEmpty());
        QVERIFY(!QFileInfo::exists(folder_.filePath("missing")));
    }

    // D plays the factors on the scene: each stage holds, then the next
    // factor moves, drawn from the core's stages, the legend saying what it
    // achieves; the arrows step, Space pauses, Esc leaves.
    void theDecompositionPlaysFactorByFactor() {
        PanelUnderTest panel;
        panel.StartAndPlay();
        PresentationWindow* window = ActivePresentation(panel);
        QVERIFY(window);
        QAction* mode = window->findChild<QAction*>("ShowDecompositionAction");
        QVERIFY(mode && window->actions().contains(mode));
        QCOMPARE(mode->text(), QString("Show the decomposition"));
        QTest::keyClick(window, Qt::Key_D);
        QVERIFY(window->ShowingDecomposition() && mode->isChecked());
        QVERIFY(LegendShown(window).startsWith(QString::fromUtf8("M = T(\u2212P) \u00b7 Rz(\u03c6)")));

        for (int tick = 0; tick < DecompositionPlay::kHoldTicks + DecompositionPlay::kMotionTicks / 3; ++tick)
            window->TickDecomposition();
        QCOMPARE(window->Moment().whole, 0);
        QCOMPARE(window->Moment().fraction,
                 (DecompositionPlay::kMotionTicks / 3) / double(DecompositionPlay::kMotionTicks));
        QCOMPARE(LegendShown(window), QString::fromUtf8("T(\u2212P): P is now at the origin"));
        // What the window shows is the engine's stage at that moment.
        const DecompositionShow show = MakeDecompositionShow(panel.Session().Texts(), 3.6, AxisMethod::Classic);
        const StageDrawing stage = DrawStage(show, window->Moment());
        const StageCaption caption{QString::fromStdString(stage.legend), QString::fromStdString(stage.matrix),
                                   stage.framed};
        QTRY_COMPARE(ShownOnScreen(window),
                     Painted(window->size(), panel.View(), stage.scene, window->Look(), &caption));

        QTest::keyClick(window, Qt::Key_Right);  // the moving factor ends
        QTest::keyClick(window, Qt::Key_Right);  // the next one moves
        QTest::keyClick(window, Qt::Key_Right);  // and ends
        QCOMPARE(window->Moment().whole, 2);
        QCOMPARE(window->Moment().fraction, 0.0);
        QVERIFY(LegendShown(window).endsWith(QString::fromUtf8(": the axis now lies in the x\u2013z plane")));
        QTest::keyClick(window, Qt::Key_Left);
        QCOMPARE(window->Moment().whole, 1);
        QTest::keyClick(window, Qt::Key_Space);
        QVERIFY(window->DecompositionPaused());
        for (int tick = 0; tick < 1000; ++tick) window->TickDecomposition();
        QCOMPARE(window->Moment().whole, 1);
        QTest::keyClick(window, Qt::Key_Space);
        PlayDecompositionToEnd(window);
        QCOMPARE(window->Moment().whole, 7);
        QCOMPARE(LegendShown(window),
                 QString::fromUtf8("T(P): the axis is back where it was, the box turned by 3.6\u00b0"));

        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(!window->ShowingDecomposition() && !mode->isChecked());
        QCOMPARE(LegendShown(window), QString::fromUtf8("step 100 of 100 \u00b7 360.0\u00b0"));
    }

    // An axis the classic method cannot handle stops at the factor that
    // fails and says why; with atan2 ticked it goes through. Factor 4 turns
    // by the Matrices window's hand-check angle.
    void theDecompositionStopsWhereTheClassicMethodFails() {
        PanelUnderTest panel;
        panel->Edit(Field::Q1)->setText("1");
        panel->Edit(Field::Q2)->setText("1");
        panel.Start();  // sets up the view, then faults at phi
        QCOMPARE(panel.errors, QStringList{"Invalid floating point operation."});
        PresentationWindow* window = ActivePresentation(panel);
        QVERIFY(window);
        window->findChild<QAction*>("ShowDecompositionAction")->trigger();
        PlayDecompositionToEnd(window);
        QCOMPARE(window->Moment().whole, 1);
        QCOMPARE(LegendShown(window), QString::fromUtf8("Rz(\u03c6): dx = 0, so arctan(dy/dx) cannot be formed"));
        window->findChild<QAction*>("ShowDecompositionAction")->trigger();

        panel.Program().ShowMatrices();
        panel.Program().Matrices()->findChild<QCheckBox*>("UseAtan2")->setChecked(true);
        panel.Program().Matrices()->findChild<QLineEdit*>("HandAngle")->setText("90");
        window->findChild<QAction*>("ShowDecompositionAction")->trigger();
        PlayDecompositionToEnd(window);
        QCOMPARE(window->Moment().whole, 7);
        for (int step = 0; step < 3; ++step) QTest::keyClick(window, Qt::Key_Left);
        QCOMPARE(LegendShown(window),
                 QString::fromUtf8("Rz(angle), angle = 90\u00b0: the box has turned about z, the axis stays"));
    }

    // --stage K draws the scene after K factors with its legend; past the
    // factor that fails, the stage before it.
    void aStageIsRenderedFromTheCommandLine() {
        QStringList images;
        for (const char* stage : {"0", "3", "7"}) {
            const QString path = folder_.filePath(QString("stage-%1.png").arg(stage));
            QCOMPARE(RunProgram({"--render", path, "--style", "presentation", "--size", "640x360", "--stage", stage,
                                 "--angle", "90"})
                         .status,
                     0);
            images << path;
        }
        QVERIFY(QImage(images[0]) != QImage(images[1]) && QImage(images[1]) != QImage(images[2]));
        const QString svg = folder_.filePath("stage-3.svg");
        QCOMPARE(RunProgram({"--render", svg, "--style", "presentation", "--stage", "3"}).status, 0);
        QVERIFY(QString::fromUtf8(Contents(svg)).contains(QString::fromUtf8("the axis now lies on z")));
        const QString vertical = folder_.filePath("vertical.svg");
        QCOMPARE(RunProgram({"--render", vertical, "--style", "presentation", "--stage", "5", "--set", "EditQ1=1",
                             "--set", "EditQ2=1"})
                     .status,
                 2);
        QVERIFY(QString::fromUtf8(Contents(vertical)).contains("dx = 0, so arctan(dy/dx) cannot be formed"));
    }

    // Before any Start the window shows the fields, and the picture stays
    // white; after a turn, typing in a field and leaving it, or Reset, shows
    // the fields again; fields that cannot be read show no scene.
    // The first line of the lesson's description heads the legend, opened
    // before or after the window; a lesson without one leaves the legend as
    // it is.
    void theLessonsDescriptionHeadsTheLegend_data() {
        QTest::addColumn<bool>("windowFirst");
        QTest::newRow("window, then lesson") << true;
        QTest::newRow("lesson, then window") << false;
    }

    void theLessonsDescriptionHeadsTheLegend() {
        QFETCH(bool, windowFirst);
        PanelUnderTest panel;
        PresentationWindow* window = windowFirst ? ActivePresentation(panel) : nullptr;
        Lesson lesson;
        lesson.description = "An axis through the box\nwith a second line";
        panel.Model().OpenLesson(lesson);
        if (!windowFirst) window = ActivePresentation(panel);
        QVERIFY(window);
        const QString asking = QString::fromStdString(FieldsSceneLegend());
        QCOMPARE(LegendShown(window), "An axis through the box\n" + asking);
        panel.StartAndPlay();
        QCOMPARE(LegendShown(window), QString::fromUtf8("An axis through the box\nstep 100 of 100 \u00b7 360.0\u00b0"));
        panel.Model().OpenLesson(Lesson{});
        QCOMPARE(LegendShown(window), asking);
    }

    void theFieldsShowBeforeAnyStartAndAfterTheyChange() {
        PanelUnderTest panel;
        const std::vector<uint8_t> white = Snapshot(panel.View().Image);
        PresentationWindow* window = ActivePresentation(panel);
        QVERIFY(window);
        const QString asking = QString::fromStdString(FieldsSceneLegend());
        QCOMPARE(LegendShown(window), asking);
        QTRY_COMPARE(ShownOnScreen(window), FieldsPainted(window->size(), panel, window->Look()));
        QVERIFY(Snapshot(panel.View().Image) == white);
        QVERIFY(std::all_of(white.begin(), white.end(), [](uint8_t byte) { return byte == 255; }));

        panel.StartAndPlay();
        QCOMPARE(LegendShown(window), QString::fromUtf8("step 100 of 100 \u00b7 360.0\u00b0"));
        TypeInto(panel, Field::P1, "5");
        QCOMPARE(LegendShown(window), asking);
        QTRY_COMPARE(ShownOnScreen(window), FieldsPainted(window->size(), panel, window->Look()));

        panel.StartAndPlay();
        panel.Window()->findChild<QAction*>("ResetAction")->trigger();
        QCOMPARE(panel->Edit(Field::P1)->text(), QString("1"));
        QCOMPARE(LegendShown(window), asking);

        TypeInto(panel, Field::B2, "1e999");
        QCOMPARE(LegendShown(window), QString("No turn to show"));
        QVERIFY(panel.errors.isEmpty());
    }

    // Space starts a turn when none runs, in the view window and in the
    // Presentation, and pauses one that runs; "Start" heads the
    // Presentation's menu and starts as the button does.
    void spaceStartsATurnWhenNoneRuns_data() {
        QTest::addColumn<bool>("inThePresentation");
        QTest::newRow("the view window") << false;
        QTest::newRow("the Presentation") << true;
    }

    void spaceStartsATurnWhenNoneRuns() {
        QFETCH(bool, inThePresentation);
        PanelUnderTest panel;
        PresentationWindow* presentation = ActivePresentation(panel);
        QVERIFY(presentation);
        QWidget* window = inThePresentation ? static_cast<QWidget*>(presentation) : panel.Window();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_Space);
        QVERIFY(panel.Session().Running());
        QCOMPARE(panel.Session().StepShown(), 0);
        QTest::keyClick(window, Qt::Key_Space);
        QVERIFY(panel.Window()->windowTitle().endsWith("paused"));
        QTest::keyClick(window, Qt::Key_Space);
        panel.PlayToEnd();
        QCOMPARE(panel.Session().Depth(), 0);

        QAction* start = presentation->actions().first();
        QCOMPARE(start->text(), QString("Start"));
        start->trigger();
        QVERIFY(panel.Session().Running());
        QCOMPARE(panel.Session().Depth(), 1);
        QVERIFY(panel.errors.isEmpty());
    }

    // The mouse explores the view from the Presentation as from the view
    // window: half a degree a pixel dragged, none for a slip shorter than
    // the platform's drag distance, a zoom a notch.
    void theMouseExploresFromThePresentation_data() {
        QTest::addColumn<QPoint>("drag");
        QTest::addColumn<int>("notches");
        QTest::addColumn<QString>("alfa");
        QTest::addColumn<QString>("beta");
        QTest::addColumn<QString>("x1");
        QTest::newRow("a drag") << QPoint(20, 10) << 0 << "20"
                                << "25"
                                << "-10";
        QTest::newRow("a slip") << QPoint(QApplication::startDragDistance() - 1, 0) << 0 << "30"
                                << "20"
                                << "-10";
        QTest::newRow("a notch of the wheel") << QPoint() << 1 << "30"
                                              << "20"
                                              << "-7";
    }

    void theMouseExploresFromThePresentation() {
        QFETCH(QPoint, drag);
        QFETCH(int, notches);
        QFETCH(QString, alfa);
        QFETCH(QString, beta);
        QFETCH(QString, x1);
        PanelUnderTest panel;
        PresentationWindow* window = ActivePresentation(panel);
        QVERIFY(window);
        const QPoint from(300, 300);
        if (!drag.isNull()) {
            QTest::mousePress(window, Qt::LeftButton, {}, from);
            QTest::mouseMove(window, from + drag / 2);
            QTest::mouseMove(window, from + drag);
            QTest::mouseRelease(window, Qt::LeftButton, {}, from + drag);
        }
        if (notches != 0) {
            QWheelEvent wheel(QPointF(from), window->mapToGlobal(QPointF(from)), {}, QPoint(0, 120 * notches),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(window, &wheel);
        }
        QCOMPARE(panel->Edit(Field::Alfa)->text(), alfa);
        QCOMPARE(panel->Edit(Field::Beta)->text(), beta);
        QCOMPARE(panel->Edit(Field::X1)->text(), x1);
        QVERIFY(panel.errors.isEmpty());
    }

    // T takes the trace away and brings it back.
    void theTraceGoesOffAndOn() {
        PresentedTurn turn;
        PresentationWindow* window = turn.window;
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTRY_COMPARE(ShownOnScreen(window), turn.Expected(window->size()));
        QVERIFY(HasColour(ShownOnScreen(window), qRgb(0, 0, 200)));  // the trace's blue
        QTest::keyClick(window, Qt::Key_T);
        QVERIFY(!window->Look().trace);
        QTRY_COMPARE(ShownOnScreen(window), turn.Expected(window->size()));
        QVERIFY(!HasColour(ShownOnScreen(window), qRgb(0, 0, 200)));
        QTest::keyClick(window, Qt::Key_T);
        QVERIFY(window->Look().trace);
    }

    // Lines and letters grow with the smaller side: at 3840 x 2160 four
    // times what they are at 960 x 540, where the look is as it was: the
    // trace two pixels wide, the letters 18 pixels high.
    void sizesGrowWithTheSmallerSide() {
        PresentedTurn turn;
        const auto svg = [&](QSize size) {
            const Drawing drawing = PaintDrawing(DrawingFormat::Svg, size, turn.panel.View(),
                                                 turn.panel.Session().Scene().Shown, turn.window->Look());
            return drawing.bytes;
        };
        const QByteArray small = svg({960, 540}), large = svg({3840, 2160}), tall = svg({2160, 3840});
        const QList<double> widths = StrokeWidths(small);
        // The first width, 3, times the share of each kind: dashes 1/2,
        // trace 2/3, axes and arrows 0.8, PQ 1.2, the starting box 1.4.
        QList<double> kinds = widths;
        std::sort(kinds.begin(), kinds.end());
        kinds.erase(std::unique(kinds.begin(), kinds.end()), kinds.end());
        QCOMPARE(kinds, (QList<double>{1.5, 2, 2.4, 3.6, 4.2}));
        QList<double> fourTimes;
        for (const double width : widths) fourTimes << 4 * width;
        QCOMPARE(StrokeWidths(large), fourTimes);
        QCOMPARE(StrokeWidths(tall), fourTimes);
        for (const int size : LetterSizes(small)) QCOMPARE(size, 18);
        for (const int size : LetterSizes(large)) QCOMPARE(size, 72);
    }

    // A shows the box turned by the Matrices window's angle, with a line of
    // the legend; another angle shows it of itself; the corners take their
    // labels on both boxes.
    void theTurnByTheCheckAngle() {
        PresentedTurn turn;
        PresentationWindow* window = turn.window;
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QAction* shown = window->findChild<QAction*>("ShowTurnedBoxAction");
        QVERIFY(shown && window->actions().contains(shown));
        QCOMPARE(shown->text(), QString("Show the turn by the check angle"));
        QTest::keyClick(window, Qt::Key_A);
        QVERIFY(window->Look().turnedBox && shown->isChecked());
        const QString finished = QString::fromUtf8("step 100 of 100 \u00b7 360.0\u00b0");
        QCOMPARE(LegendShown(window), finished + QString::fromUtf8("\nturned by 3.6\u00b0"));
        const CheckShown oneStep{3.6, AxisMethod::Classic};
        QTRY_COMPARE(ShownOnScreen(window),
                     Painted(window->size(), turn.panel.View(), turn.panel.Session().Scene().Shown, window->Look(),
                             nullptr, &oneStep));
        QTest::keyClick(window, Qt::Key_A);
        QCOMPARE(LegendShown(window), finished);

        turn.panel.Program().ShowMatrices();
        auto* angle = turn.panel.Program().Matrices()->findChild<QLineEdit*>("HandAngle");
        angle->setText("90");
        emit angle->editingFinished();
        QVERIFY(window->Look().turnedBox);
        QCOMPARE(LegendShown(window), finished + QString::fromUtf8("\nturned by 90\u00b0"));

        QAction* corners = window->findChild<QAction*>("LabelCornersAction");
        QVERIFY(corners && window->actions().contains(corners));
        QCOMPARE(corners->text(), QString("Label the corners"));
        corners->trigger();
        const QString path = folder_.filePath("corners.svg");
        QCOMPARE(window->SaveTo(path, {}), QString());
        const QString svg = QString::fromUtf8(Contents(path));
        for (const char* name : kCornerNames)
            QCOMPARE(svg.count(QString(">%1</text>").arg(QString::fromUtf8(name))), 2);
    }

    // --angle draws the turned box with its legend line, --labels corners
    // names the corners, of the turned box too when it is drawn.
    void theTurnedBoxAndTheCornersFromTheCommandLine_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("labelsEach");
        QTest::addColumn<QString>("legendLine");
        QTest::newRow("the corners") << QStringList{"--labels", "corners"} << 1 << QString();
        QTest::newRow("the turn") << QStringList{"--angle", "90"} << 0 << QString::fromUtf8("turned by 90\u00b0");
        QTest::newRow("both") << QStringList{"--angle", "-30", "--labels", "corners"} << 2
                              << QString::fromUtf8("turned by -30\u00b0");
    }

    void theTurnedBoxAndTheCornersFromTheCommandLine() {
        QFETCH(QStringList, options);
        QFETCH(int, labelsEach);
        QFETCH(QString, legendLine);
        const QString path = folder_.filePath("check.svg");
        QCOMPARE(RunProgram(QStringList{"--render", path, "--style", "presentation"} + options).status, 0);
        const QString svg = QString::fromUtf8(Contents(path));
        for (const char* name : kCornerNames)
            QCOMPARE(svg.count(QString(">%1</text>").arg(QString::fromUtf8(name))), labelsEach);
        QCOMPARE(svg.contains("turned by"), !legendLine.isEmpty());
        if (!legendLine.isEmpty()) QVERIFY(svg.contains(">" + legendLine + "</text>"));
    }

    // The lesson's description heads the legend of an exported drawing as
    // it heads the window's, a stage's too.
    void theDescriptionHeadsTheExportedLegend_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("headings");
        QTest::newRow("the turn as SVG") << QStringList{"--render", "drawing.svg"} << 1;
        QTest::newRow("a stage as SVG") << QStringList{"--render", "drawing.svg", "--stage", "3"} << 1;
    }

    void theDescriptionHeadsTheExportedLegend() {
        QFETCH(QStringList, options);
        QFETCH(int, headings);
        const QString lesson = folder_.filePath("described.rotaxis");
        QCOMPARE(RunProgram({"--write-lesson", lesson, "--description", "  The turn about PQ\nin detail"}).status, 0);
        const QString path = folder_.filePath("drawing.svg");
        QFile::remove(path);
        QStringList arguments = options;
        arguments[1] = path;
        QCOMPARE(RunProgram(arguments + QStringList{"--style", "presentation", "--lesson", lesson}).status, 0);
        QCOMPARE(QString::fromUtf8(Contents(path)).count(">The turn about PQ</text>"), headings);
        // The PNG differs from the one of the same scene without a description.
        const QString described = folder_.filePath("described.png"), plain = folder_.filePath("plain.png");
        QCOMPARE(RunProgram({"--render", described, "--style", "presentation", "--lesson", lesson}).status, 0);
        QCOMPARE(RunProgram({"--render", plain, "--style", "presentation"}).status, 0);
        QVERIFY(QImage(described) != QImage(plain));
    }

    // No label covers another, where the corners of two boxes crowd, so that
    // A′ and B′ keep their primes: measured with the letters' own metrics.
    void theLabelsCoverNoOtherLabel() {
        const QString path = folder_.filePath("crowded.svg");
        QCOMPARE(RunProgram({"--render", path, "--style", "presentation", "--size", "960x540", "--angle", "90",
                             "--labels", "corners"})
                     .status,
                 0);
        const QString svg = QString::fromUtf8(Contents(path));
        const qsizetype from = svg.indexOf("id=\"labels\""), to = svg.indexOf("id=\"legend\"");
        QVERIFY(from > 0 && to > from);
        static const QRegularExpression text(
            "<text[^>]*x=\"([-0-9.]+)\" y=\"([-0-9.]+)\" font-family=\"([^\"]+)\" font-size=\"([0-9.]+)\"[^>]*>"
            "([^<]+)</text>");
        std::vector<std::pair<QString, QRectF>> boxes;
        for (const QRegularExpressionMatch& match : text.globalMatch(svg.mid(from, to - from))) {
            QFont font(match.captured(3));
            font.setPixelSize(qRound(match.captured(4).toDouble()));
            const QRectF box = QFontMetricsF(font).tightBoundingRect(match.captured(5));
            boxes.emplace_back(match.captured(5),
                               box.translated(match.captured(1).toDouble(), match.captured(2).toDouble()));
        }
        QCOMPARE(boxes.size(), size_t(5 + 16));  // x, y, z, P, Q and two boxes' corners
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j)
                QVERIFY2(!boxes[i].second.intersects(boxes[j].second),
                         qPrintable(boxes[i].first + " covers " + boxes[j].first));
    }

    // The SVG keeps each kind of stroke in a group with an id: what each
    // group strokes is in that kind's colour alone, and the letters are the
    // labels' and the legend's.
    void theSvgGroupsEachKindUnderAnId() {
        const QString path = folder_.filePath("groups.svg");
        QCOMPARE(
            RunProgram({"--render", path, "--style", "presentation", "--angle", "90", "--labels", "corners"}).status,
            0);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader svg(&file);
        QMap<QString, QSet<QString>> strokes;
        QMap<QString, int> texts;
        QStringList ids;
        QString group;
        int depth = 0, groupDepth = -1;
        while (!svg.atEnd()) {
            svg.readNext();
            if (svg.isStartElement()) {
                ++depth;
                const QXmlStreamAttributes attributes = svg.attributes();
                if (svg.name() == u"g" && attributes.hasAttribute("id")) {
                    group = attributes.value("id").toString();
                    groupDepth = depth;
                    ids << group;
                } else if (!group.isEmpty() && svg.name() == u"g" && attributes.value("stroke") != u"none" &&
                           attributes.value("stroke-linejoin") == u"miter") {
                    strokes[group] << attributes.value("stroke").toString();
                } else if (!group.isEmpty() && svg.name() == u"text") {
                    ++texts[group];
                }
            } else if (svg.isEndElement()) {
                if (depth == groupDepth) group.clear(), groupDepth = -1;
                --depth;
            }
        }
        QVERIFY2(!svg.hasError(), qPrintable(svg.errorString()));
        for (const char* id : {"axes", "axis-pq", "start-box", "trace", "turned-box", "labels"})
            QVERIFY2(ids.contains(id), id);
        QCOMPARE(strokes["axes"], QSet<QString>{"#ff0000"});
        QCOMPARE(strokes["trace"], QSet<QString>{"#0000c8"});
        QCOMPARE(strokes["start-box"], QSet<QString>{"#00008c"});
        QCOMPARE(strokes["turned-box"], QSet<QString>{"#9600aa"});
        QCOMPARE(strokes["axis-pq"], QSet<QString>{"#006e00"});
        QVERIFY(strokes["labels"].isEmpty());
        QCOMPARE(texts["labels"], 3 + 2 + 16);  // x, y, z, P, Q and the corners of two boxes
        QCOMPARE(texts.keys(), (QStringList{"labels", "legend"}));
    }

private:
    QTemporaryDir folder_;
};

QTEST_MAIN(PresentationTest)
#include "presentation_test.moc"
