// Monte Carlo paid spins through the rule functions: the rate of one thread (one block at a time), and
// of a whole run on every core.
#include <benchmark/benchmark.h>

#include <thread>

#include "sim/monte_carlo.h"
#include "slots/rules/default_weight_tables.h"

namespace {

// The parse result is dereferenced unchecked, so the machine must have a default table that
// parses.
zel::WeightTable table(int machine) {
    return *zel::parse_weight_table(machine, zel::default_weight_table(machine));
}

void BM_MonteCarloOneThread(benchmark::State& state) {
    const int machine = static_cast<int>(state.range(0));
    const zel::WeightTable t = table(machine);
    zel::sim::McOptions options;
    // Goes up with each iteration, so no block is played twice within a run of the loop.
    std::uint64_t block = 0;
    const std::int64_t spins = 1 << 14;
    for (auto _ : state)
        benchmark::DoNotOptimize(zel::sim::play_block(machine, t, options, block++, spins).n);
    // kIsRate divides the total by the elapsed time: 10 iterations of 16384 spins count as 163840
    // spins.
    state.counters["spins_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * spins), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MonteCarloOneThread)->DenseRange(1, 9)->Unit(benchmark::kMillisecond);

void BM_MonteCarloAllCores(benchmark::State& state) {
    const int machine = static_cast<int>(state.range(0));
    const zel::WeightTable t = table(machine);
    zel::sim::McOptions options;
    options.spins = 8'000'000;
    double rate = 0;
    for (auto _ : state) {
        const zel::sim::McReport r = zel::sim::run_monte_carlo(machine, t, options);
        rate = r.spins_per_second;
        // The thread count is left at the options' default, so the report tells how many were
        // used.
        state.counters["threads"] = r.threads;
    }
    // Already a rate, worked out by the run itself, so it's stored without kIsRate; the last
    // iteration's value stands.
    state.counters["spins_per_s"] = rate;
}
// Real time, since the main thread's processor time would leave out the work of other threads.
BENCHMARK(BM_MonteCarloAllCores)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
