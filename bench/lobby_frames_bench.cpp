// The lobby's frame, headless: the strip at rest with both countdowns running on the server clock
// (the neon sign blinking, the rays turning), the strip being dragged, and the picture of a frame.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/draw_list.h"
#include "engine/world.h"
#include "lobby/lobby_general_slot.h"
#include "platform/headless/headless_platform.h"
#include "session/game_session.h"
#include "state/balance.h"
#include "state/keys.h"
#include "state/pref_store.h"

namespace {

struct Lobby {
    Lobby() : world(session.world()), platform(world) {
        zel::PrefStore& store = session.store();
        store.set(zel::keys::V003, 12);
        zel::write_balance(store, 1'000'000);
        std::string error;
        session.open_scene("", error);
        platform.run_frames(2);
        store.set(zel::keys::HOY, "2026-12-25T09:00:00Z");
        auto* lobby = world.find("LOBBY_GENERAL")->get<zel::LOBBY_GENERAL_SLOT>();
        lobby->COMPROBAR_FECHA();
        lobby->cobrar_24h();
        lobby->cobrar_basic();
        platform.run_seconds(2);  // the fade-in and the coin burst are over
    }
    zel::GameSession session;
    zel::World& world;
    zel::HeadlessPlatform platform;
};

void BM_HeadlessLobbyFrame(benchmark::State& state) {
    Lobby l;
    for (auto _ : state) l.platform.run_frames(1);
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessLobbyFrame);

// A finger held on the strip and moving: the content follows it every frame.
void BM_HeadlessLobbyDragFrame(benchmark::State& state) {
    Lobby l;
    const zel::Vec2 start{360, 600};
    l.platform.pointer_down(start);
    l.platform.run_frames(1);
    float x = start.x;
    for (auto _ : state) {
        x = x > 100 ? x - 3 : 620;
        l.platform.pointer_move({x, start.y});
        l.platform.run_frames(1);
    }
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessLobbyDragFrame);

void BM_LobbyDrawList(benchmark::State& state) {
    Lobby l;
    for (auto _ : state) benchmark::DoNotOptimize(zel::build_draw_list(l.world));
}
BENCHMARK(BM_LobbyDrawList);

}  // namespace
