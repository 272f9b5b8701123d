// The cost of the world's state digest on the slot screen with the wheels turning: the digest on its
// own, and a frame with and without one taken after it (what a replay that checks every frame pays).
#include <benchmark/benchmark.h>

#include "bench/spinning_slot_screen.h"
#include "engine/state_hash.h"

namespace {

// A few frames into the spin, so the wheels are turning when the digest is taken.
struct Screen : zel::bench::SpinningSlotScreen {
    explicit Screen(int machine) : SpinningSlotScreen(machine) { platform.run_frames(10); }
};

void BM_StateHash(benchmark::State& state) {
    Screen s(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(zel::state_hash(s.world));
    state.counters["objects"] = static_cast<double>(s.world.objects().size());
}
BENCHMARK(BM_StateHash)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

void BM_FrameWithoutHash(benchmark::State& state) {
    Screen s(static_cast<int>(state.range(0)));
    for (auto _ : state) s.platform.run_frames(1);
}
BENCHMARK(BM_FrameWithoutHash)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

void BM_FrameWithHash(benchmark::State& state) {
    Screen s(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        s.platform.run_frames(1);
        benchmark::DoNotOptimize(zel::state_hash(s.world));
    }
}
BENCHMARK(BM_FrameWithHash)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace
