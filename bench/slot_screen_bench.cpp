// The slot screen headless: one frame with the wheels turning, and whole paid spins per second of CPU
// (auto-spin in virtual time, as a simulation through the game's own behaviours would run them).
#include <benchmark/benchmark.h>

#include "engine/world.h"
#include "platform/headless/headless_platform.h"
#include "scenes/slot_scene.h"
#include "session/game_session.h"
#include "slots/slot_1.h"
#include "slots/slot_c.h"
#include "state/balance.h"
#include "state/keys.h"
#include "state/pref_store.h"

namespace {

struct Screen {
    explicit Screen(int machine) : store(session.store()), world(session.world()), platform(world) {
        store.set(zel::keys::V0017, machine);
        store.set(zel::keys::V003, 1);  // an existing player: the lobby does not seed a first launch
        zel::write_balance(store, 1'000'000'000);
        world.load_scene(zel::kSlotScene);
        platform.run_frames(30);
        slotc = world.find("SLOTS")->get<zel::SLOT_C>();
        slotc->SPIN_HOLD = true;
        slotc->spin();
    }
    zel::GameSession session;
    zel::PrefStore& store;
    zel::World& world;
    zel::HeadlessPlatform platform;
    zel::SLOT_C* slotc = nullptr;
};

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
