// The work of one animation frame and of the picture's other operations on
// the program's 500 x 500 picture.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "rotaxis/core.h"

using namespace rotaxis;

namespace {

const TPoint3D kP{1, 1, -15, 0};
const TPoint3D kQ{10, 20, 20, 0};
const TBox kInitialBox{{{0, 0, 3, 1}, {1, 0, 3, 1}, {1, 5, 3, 1}, {0, 5, 3, 1},
                        {0, 0, 8, 1}, {1, 0, 8, 1}, {1, 5, 8, 1}, {0, 5, 8, 1}}};

std::unique_ptr<TDraw3D> InitialView() {
    auto view = std::make_unique<TDraw3D>();
    view->SetPictureSize(500, 500);
    view->SetWindow(-10, 20, -15, 15);
    view->SetView(30, 20);
    view->Image.Canvas.Pen.Mode = PenMode::NotXor;
    return view;
}

// TransformBox and the two DrawBox calls that erase the old position and draw
// the new one. The time between frames is 20 ms at top speed.
void BM_AnimationFrame(benchmark::State& state) {
    auto view = InitialView();
    const TMatrix4 M = AxisRotation(kP, kQ, kRotationStep);
    TBox Box = kInitialBox;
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
