// The drawing of a whole Start and of the picture's other operations on the
// program's 500 x 500 picture.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>
#include <memory>

#include "initial_scene.h"
#include "rotaxis/core.h"

using namespace rotaxis;

namespace {

std::unique_ptr<SceneView> InitialView() {
    auto view = std::make_unique<SceneView>();
    initial_scene::PrepareView(*view);
    view->Image.Canvas.Pen.Mode = PenMode::NotXor;
    return view;
}

// A whole Start without waiting, as a headless render runs it: the static
// scene and the 100 frames of the turn on the 500 x 500 picture. A paced
// frame waits 20 ms at top speed.
void BM_WholeStart(benchmark::State& state) {
    auto view = std::make_unique<SceneView>();
    StartScene scene;
    initial_scene::Start start;
    for (auto _ : state) {
        start.Run(*view, scene);
        benchmark::ClobberMemory();
    }
    state.counters["per frame"] = benchmark::Counter(kFrameCount, benchmark::Counter::kIsIterationInvariantRate |
                                                                       benchmark::Counter::kInvert);
}
// On a shared machine the fastest of several repetitions is the steadiest figure.
BENCHMARK(BM_WholeStart)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ComputeStatistics("min", [](const std::vector<double>& times) {
        return *std::min_element(times.begin(), times.end());
    });

// One frame that waits for nothing: the next position by M, the previous
// one erased and the next drawn in not-xor mode, on the 500 x 500 picture
// with the initial scene, going round and round the turn.
void BM_Frame(benchmark::State& state) {
    auto view = InitialView();
    const TMatrix4 M = AxisRotation(initial_scene::kP, initial_scene::kQ, kRotationStep);
    TBox box = initial_scene::kBox;
    view->DrawBox(box, kBoxColour.red, kBoxColour.green, kBoxColour.blue);
    for (auto _ : state) {
        const TBox next = TransformBox(box, M);
        view->DrawBox(box, kBoxColour.red, kBoxColour.green, kBoxColour.blue);
        view->DrawBox(next, kBoxColour.red, kBoxColour.green, kBoxColour.blue);
        box = next;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Frame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ComputeStatistics("min", [](const std::vector<double>& times) {
        return *std::min_element(times.begin(), times.end());
    });

void BM_FillPicture(benchmark::State& state) {
    auto view = InitialView();
    for (auto _ : state) {
        view->FillPicture(255, 255, 255);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FillPicture);

// A segment from one end of the 32-bit range to the other across the picture.
void BM_FarOffSegment(benchmark::State& state) {
    auto view = InitialView();
    for (auto _ : state) {
        view->Image.Canvas.MoveTo(INT32_MIN, 3);
        view->Image.Canvas.LineTo(INT32_MAX, 497);
    }
}
BENCHMARK(BM_FarOffSegment);

}  // namespace
