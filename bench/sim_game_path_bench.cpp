// Paid spins through the whole game (the headless slot screen on auto-spin, watched frame by frame).
#include <benchmark/benchmark.h>

#include "sim/game_path.h"

namespace {

void BM_GamePathPaidSpins(benchmark::State& state) {
    zel::sim::GameOptions options;
    options.spins = 200;
    double spins = 0;
    for (auto _ : state) {
        const zel::sim::GameReport r = zel::sim::run_game_path(static_cast<int>(state.range(0)), options);
        spins += static_cast<double>(r.tallies.n);
    }
    state.counters["spins_per_s"] = benchmark::Counter(spins, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GamePathPaidSpins)->Arg(1)->Arg(5)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
