// The slot screen headless: one frame with the wheels turning, and whole paid spins per second of CPU
// (auto-spin in virtual time, as a simulation through the game's own behaviours would run them).
#include <benchmark/benchmark.h>

#include "bench/spinning_slot_screen.h"
#include "slots/slot_1.h"

namespace {

using Screen = zel::bench::SpinningSlotScreen;

void BM_SlotScreenFrame(benchmark::State& state) {
    Screen s(static_cast<int>(state.range(0)));
    for (auto _ : state) s.platform.run_frames(1);
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SlotScreenFrame)->Arg(1)->Arg(8);

void BM_SlotScreenPaidSpins(benchmark::State& state) {
    Screen s(static_cast<int>(state.range(0)));
    const std::string key = "SPIN" + std::to_string(state.range(0));
    const int first = s.store.get_int(key);
    for (auto _ : state) s.platform.run_frames(60);
    const int spins = s.store.get_int(key) - first;
    state.counters["spins_per_s"] = benchmark::Counter(spins, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SlotScreenPaidSpins)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace
