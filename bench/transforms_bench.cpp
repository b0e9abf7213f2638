// The matrix of a run and the work of one frame's move.
#include <benchmark/benchmark.h>

#include "rotaxis/core.h"

using namespace rotaxis;

namespace {

const TPoint3D kP{1, 1, -15, 0};
const TPoint3D kQ{10, 20, 20, 0};
const TBox kInitialBox{{{0, 0, 3, 1}, {1, 0, 3, 1}, {1, 5, 3, 1}, {0, 5, 3, 1},
                        {0, 0, 8, 1}, {1, 0, 8, 1}, {1, 5, 8, 1}, {0, 5, 8, 1}}};

void BM_AxisRotation(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(AxisRotation(kP, kQ, kRotationStep));
}
BENCHMARK(BM_AxisRotation);

void BM_TransformBox(benchmark::State& state) {
    const TMatrix4 M = AxisRotation(kP, kQ, kRotationStep);
    TBox box = kInitialBox;
    for (auto _ : state) {
        box = TransformBox(box, M);
        benchmark::DoNotOptimize(box);
    }
}
BENCHMARK(BM_TransformBox);

}  // namespace
