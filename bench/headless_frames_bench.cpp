// Frames per second of the headless backend: the demo scene stepped in virtual time.
#include <benchmark/benchmark.h>

#include "engine/draw_list.h"
#include "engine/world.h"
#include "platform/headless/headless_platform.h"
#include "session/game_session.h"

namespace {

void BM_HeadlessDemoFrame(benchmark::State& state) {
    zel::GameSession session;
    zel::World& world = session.world();
    world.load_scene("demo");
    zel::HeadlessPlatform platform(world);
    for (auto _ : state) platform.run_frames(1);
    state.SetItemsProcessed(state.iterations());
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessDemoFrame);

// Building the picture of a frame (what a screenshot or the window does each frame before drawing).
void BM_DemoDrawList(benchmark::State& state) {
    zel::GameSession session;
    zel::World& world = session.world();
    world.load_scene("demo");
    zel::HeadlessPlatform platform(world);
    platform.run_frames(2);
    for (auto _ : state) benchmark::DoNotOptimize(zel::build_draw_list(world));
}
BENCHMARK(BM_DemoDrawList);

}  // namespace
