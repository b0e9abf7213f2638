// A practice's work as a student meets it: making the tasks of a lesson
// (for a student's key, which searches for an axis that stays in view), and
// checking one set of answers.
#include <benchmark/benchmark.h>

#include "rotaxis/engine/practice.h"

using namespace rotaxis;

namespace {

void BM_MakeTasks(benchmark::State& state) {
    const Lesson lesson;
    for (auto _ : state) benchmark::DoNotOptimize(MakePracticeSheet(lesson));
}
BENCHMARK(BM_MakeTasks)->Unit(benchmark::kMicrosecond);

void BM_MakeTasksForAKey(benchmark::State& state) {
    const Lesson lesson;
    const uint32_t variant = VariantOfKey("Anna");
    for (auto _ : state) benchmark::DoNotOptimize(MakePracticeSheet(lesson, variant));
}
BENCHMARK(BM_MakeTasksForAKey)->Unit(benchmark::kMicrosecond);

// Every answer wrong by a little, so that every named mistake is tried.
void BM_CheckAnswers(benchmark::State& state) {
    const PracticeSheet sheet = *MakePracticeSheet(Lesson{}, VariantOfKey("Anna")).sheet;
    PracticeAnswers answers;
    for (const PracticeTask& task : sheet.tasks) {
        std::vector<double> off = task.answer;
        off[0] += 0.5;
        answers[task.id] = off;
    }
    for (auto _ : state) benchmark::DoNotOptimize(CheckAnswers(sheet, answers));
}
BENCHMARK(BM_CheckAnswers)->Unit(benchmark::kMicrosecond);

}  // namespace
