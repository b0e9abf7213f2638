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

std::unique_ptr<TDraw3D> InitialView() {
    auto view = std::make_unique<TDraw3D>();
    initial_scene::PrepareView(*view);
    view->Image.Canvas.Pen.Mode = PenMode::NotXor;
    return view;
}

// A whole Start without waiting, as a headless render runs it: the static
// scene and the 100 frames of the turn on the 500 x 500 picture. A paced
// frame waits 20 ms at top speed.
void BM_WholeStart(benchmark::State& state) {
    auto view = std::make_unique<TDraw3D>();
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
