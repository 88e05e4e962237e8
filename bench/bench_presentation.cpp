#include <benchmark/benchmark.h>

#include "core/presentation.h"
#include "core/series.h"

namespace tivorel {
namespace {

// Everything a click or a tick computes before the screen is touched.
void BM_prepare_presentation(benchmark::State& state) {
    ClockedRandomSource random;
    const CalibrationTexts texts{"300", "61", "61"};
    Orientation zenkai = kUp;
    Level level = 1;
    for (auto _ : state) {
        const auto presentation = prepare_presentation(level, texts, zenkai, random);
        zenkai = presentation->orientation;
        level = static_cast<Level>(level % kLastLevel + 1);
        benchmark::DoNotOptimize(presentation);
    }
}
BENCHMARK(BM_prepare_presentation);

// The conversion that runs at every keystroke in the series fields.
void BM_round_to_int16(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(round_to_int16("３２．５", "."));
    }
}
BENCHMARK(BM_round_to_int16);

}  // namespace
}  // namespace tivorel
