// The exact par sheet of each machine (every window scored, chains solved), on one thread and on all.
#include <benchmark/benchmark.h>

#include "sim/exact_par.h"
#include "slots/rules/default_weight_tables.h"

namespace {

void BM_ExactParSheet(benchmark::State& state) {
    const int machine = static_cast<int>(state.range(0));
    const zel::WeightTable table = *zel::parse_weight_table(machine, zel::default_weight_table(machine));
    zel::sim::ExactOptions options;
    options.threads = static_cast<int>(state.range(1));
    for (auto _ : state)
        benchmark::DoNotOptimize(zel::sim::exact_par(machine, table, 25, options).figures.rtp.value);
}
BENCHMARK(BM_ExactParSheet)
    ->ArgNames({"machine", "threads"})
    ->ArgsProduct({{1, 2, 3, 4, 5, 6, 7, 9}, {1}})
    ->Unit(benchmark::kMillisecond);
// Machine 8 folds its 146 million windows on threads; 0 is every core.
BENCHMARK(BM_ExactParSheet)
    ->ArgNames({"machine", "threads"})
    ->Args({8, 1})
    ->Args({8, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
