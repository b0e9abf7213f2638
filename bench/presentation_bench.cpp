// Redrawing the presentation for one frame of the turn: the whole scene
// painted with QPainter into a 1920 x 1080 image, antialiased, as the
// Presentation window repaints while a frame waits. At the fastest speed a
// frame waits 20 ms; the redraw must keep within 5 ms, and so must a frame of
// the decomposition.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <memory>

#include "initial_scene.h"
#include "presentation_painter.h"
#include "rotaxis/core.h"
#include "rotaxis/engine/decomposition_show.h"
#include "rotaxis/engine/presentation_scene.h"

using namespace rotaxis;

namespace {

void BM_PresentationFrame(benchmark::State& state) {
    auto view = std::make_unique<SceneView>();
    StartScene scene;
    initial_scene::Start().Run(*view, scene);
    TurnShown turn = *scene.Shown;
    // Step 99 carries the most: the start, twelve kept positions and the current box.
    turn.step = static_cast<int>(state.range(0));
    turn.finished = false;
    PresentationLook look;
    look.lineWidth = static_cast<int>(state.range(1));
    QImage image(1920, 1080, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        PaintScene(painter, QRectF(0, 0, 1920, 1080), *view, turn, look);
    }
}
BENCHMARK(BM_PresentationFrame)
    ->ArgsProduct({{1, 99}, {3, 6}})
    ->ArgNames({"step", "width"})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(false);

// One frame of the decomposition, as the Presentation repaints it for a tick
// of the play: the stage computed from the factors, then painted with its
// legend and matrix. Half of Rz(angle) moves the box and holds a matrix.
void BM_DecompositionFrame(benchmark::State& state) {
    auto view = std::make_unique<SceneView>();
    StartScene scene;
    initial_scene::Start().Run(*view, scene);
    const DecompositionShow show = MakeDecompositionShow(InitialFieldTexts(), 90, AxisMethod::Classic);
    const DecompositionMoment moment{static_cast<int>(state.range(0)), 0.5};
    const PresentationLook look;
    QImage image(1920, 1080, QImage::Format_RGB32);
    for (auto _ : state) {
        const StageDrawing stage = DrawStage(show, moment);
        const StageCaption caption{QString::fromStdString(stage.legend), QString::fromStdString(stage.matrix),
                                   stage.framed};
        QPainter painter(&image);
        PaintScene(painter, QRectF(0, 0, 1920, 1080), *view, stage.scene, look, &caption);
    }
}
BENCHMARK(BM_DecompositionFrame)
    ->Arg(3)
    ->Arg(6)
    ->ArgName("factor")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(false);

// A frame of the scene of the fields, as the Presentation repaints it before
// a Start, at every move of a drag: the static scene drawn anew in a view of
// its own, then painted with the box turned by 90 degrees and the corners'
// labels.
void BM_FieldsSceneFrame(benchmark::State& state) {
    auto view = std::make_unique<SceneView>();
    view->SetPictureSize(kPictureSize, kPictureSize);
    const StartScene settings;
    PresentationLook look;
    look.turnedBox = look.cornerLabels = true;
    const CheckShown check{90, AxisMethod::Classic};
    const StageCaption caption{QString::fromStdString(FieldsSceneLegend()), {}, {}};
    QImage image(1920, 1080, QImage::Format_RGB32);
    for (auto _ : state) {
        const std::optional<TurnShown> scene = FieldsScene(InitialFieldTexts(), settings, *view);
        QPainter painter(&image);
        PaintScene(painter, QRectF(0, 0, 1920, 1080), *view, scene, look, &caption, &check);
    }
}
BENCHMARK(BM_FieldsSceneFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(false);

}  // namespace

int main(int argc, char** argv) {
    // Fonts for the labels need a GUI application; the offscreen platform needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
