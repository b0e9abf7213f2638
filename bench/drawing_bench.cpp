// The work of one animation frame and of the picture's other operations on
// the program's 500 x 500 picture.
#include <benchmark/benchmark.h>

#include <cstdint>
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

// TransformBox and the two DrawBox calls that erase the old position and draw
// the new one. The time between frames is 20 ms at top speed.
void BM_AnimationFrame(benchmark::State& state) {
    auto view = InitialView();
    const TMatrix4 M = AxisRotation(initial_scene::kP, initial_scene::kQ, kRotationStep);
    TBox Box = initial_scene::kBox;
    for (auto _ : state) {
        const TBox NewBox = TransformBox(Box, M);
        view->DrawBox(Box, 0, 0, 200);
        view->DrawBox(NewBox, 0, 0, 200);
        Box = NewBox;
    }
}
BENCHMARK(BM_AnimationFrame);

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
