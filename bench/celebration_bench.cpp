// The slot screen headless with the largest coin shower running against the same screen without one:
// time per frame (the world's step and the draw list a renderer would read) and the most coin bodies
// alive at once.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bonus/creador_coins.h"
#include "engine/draw_list.h"
#include "engine/world.h"
#include "platform/headless/headless_platform.h"
#include "scenes/slot_scene.h"
#include "session/game_session.h"
#include "state/balance.h"
#include "state/keys.h"
#include "state/pref_store.h"

namespace {

struct Screen {
    Screen() : store(session.store()), world(session.world()), platform(world) {
        store.set(zel::keys::V0017, 1);
        zel::write_balance(store, 1'000'000);
        world.load_scene(zel::kSlotScene);
        platform.run_frames(30);
        coins = world.find("TIRARCOINS")->get<zel::CREADOR_COINS>();
    }
    // One frame as the game runs it, and the list of what it would draw.
    void frame() {
        platform.run_frames(1);
        benchmark::DoNotOptimize(zel::build_draw_list(world).item_count());
    }
    zel::GameSession session;
    zel::PrefStore& store;
    zel::World& world;
    zel::HeadlessPlatform platform;
    zel::CREADOR_COINS* coins = nullptr;
};

using Clock = std::chrono::steady_clock;

double micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

void BM_SlotScreenWithoutShower(benchmark::State& state) {
    Screen s;
    const auto t0 = Clock::now();
    for (auto _ : state) s.frame();
    state.counters["us_per_frame"] = micros(Clock::now() - t0) / static_cast<double>(state.iterations());
    state.counters["peak_live_coins"] = static_cast<double>(zel::live_coins(s.world));
}
BENCHMARK(BM_SlotScreenWithoutShower);

// Each iteration is one whole shower of 150 coins, from the call until its last coin is gone.
void BM_SlotScreenWithLargestShower(benchmark::State& state) {
    Screen s;
    std::int64_t frames = 0, flying_frames = 0;
    std::size_t peak = 0;
    Clock::duration flying{};
    const auto start = Clock::now();
    for (auto _ : state) {
        s.coins->tirarmonedas_SLOT(150, true);
        const std::int64_t target = s.coins->coins_made() + 150;
        do {
            const auto t0 = Clock::now();
            s.frame();
            const std::size_t live = zel::live_coins(s.world);
            if (live > 0) {
                flying += Clock::now() - t0;
                ++flying_frames;
            }
            peak = std::max(peak, live);
            ++frames;
        } while (zel::live_coins(s.world) > 0 || s.coins->coins_made() < target);
    }
    state.counters["us_per_frame"] = micros(Clock::now() - start) / static_cast<double>(frames);
    state.counters["us_per_frame_in_flight"] =
        flying_frames ? micros(flying) / static_cast<double>(flying_frames) : 0;
    state.counters["frames_per_shower"] =
        static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["peak_live_coins"] = static_cast<double>(peak);
}
BENCHMARK(BM_SlotScreenWithLargestShower)->Unit(benchmark::kMillisecond);

}  // namespace
