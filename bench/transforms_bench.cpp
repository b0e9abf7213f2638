// The matrix of a run and the work of one frame's move.
#include <benchmark/benchmark.h>

#include "initial_scene.h"
#include "rotaxis/core.h"

using namespace rotaxis;

namespace {

void BM_AxisRotation(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(AxisRotation(initial_scene::kP, initial_scene::kQ, kRotationStep));
}
BENCHMARK(BM_AxisRotation);

void BM_TransformBox(benchmark::State& state) {
    const TMatrix4 M = AxisRotation(initial_scene::kP, initial_scene::kQ, kRotationStep);
    TBox box = initial_scene::kBox;
    for (auto _ : state) {
        box = TransformBox(box, M);
        benchmark::DoNotOptimize(box);
    }
}
BENCHMARK(BM_TransformBox);

}  // namespace
