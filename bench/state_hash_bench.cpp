// The cost of the world's state digest on the slot screen with the wheels turning: the digest on its
// own, and a frame with and without one taken after it (what a replay that checks every frame pays).
#include <benchmark/benchmark.h>

#include "engine/state_hash.h"
#include "engine/world.h"
#include "platform/headless/headless_platform.h"
#include "scenes/slot_scene.h"
#include "session/game_session.h"
#include "slots/slot_c.h"
#include "state/balance.h"
#include "state/keys.h"

namespace {

struct Screen {
    explicit Screen(int machine) : world(session.world()), platform(world) {
        session.store().set(zel::keys::V0017, machine);
        session.store().set(zel::keys::V003, 1);  // an existing player: no first-launch popup
        zel::write_balance(session.store(), 1'000'000'000);
        world.load_scene(zel::kSlotScene);
        platform.run_frames(30);
        auto* slotc = world.find("SLOTS")->get<zel::SLOT_C>();
        slotc->SPIN_HOLD = true;
        slotc->spin();
        platform.run_frames(10);
    }
    zel::GameSession session;
    zel::World& world;
    zel::HeadlessPlatform platform;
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
