// The slot screen in a real SDL window (it needs a display: run it under Xvfb on a machine without
// one, and SDL_RENDER_DRIVER=software for SDL's software renderer): the wheels turning, then the
// largest coin shower, each frame's time (events, step, draw, present) without pacing, median and
// 99th percentile. With a folder argument it also saves a picture of each moment there.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bonus/creador_coins.h"
#include "engine/world.h"
#include "platform/sdl/sdl_window.h"
#include "scenes/slot_scene.h"
#include "session/game_session.h"
#include "slots/slot_c.h"
#include "state/balance.h"
#include "state/keys.h"
#include "state/pref_store.h"

namespace {

using Clock = std::chrono::steady_clock;

void print_row(const char* what, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    if (ms.empty()) return;
    std::printf("%-15s %4zu frames: median %6.2f ms  p99 %6.2f ms  max %6.2f ms\n", what, ms.size(),
                ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 99 / 100)], ms.back());
}

}  // namespace

int main(int argc, char** argv) {
    const std::string shots = argc > 1 ? argv[1] : "";
    zel::GameSession session;
    zel::PrefStore& store = session.store();
    zel::World& world = session.world();
    store.set(zel::keys::V0017, 1);
    store.set(zel::keys::V003, 1);
    zel::write_balance(store, 1'000'000'000);
    zel::sdl::WindowOptions options;
    options.vsync = false;
    zel::sdl::SdlWindowPlatform window(world, options);
    if (!window.ok()) {
        std::fprintf(stderr, "no window here (no display?)\n");
        return 1;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(window.renderer(), &info);
    std::printf("renderer: %s\n", info.name);
    world.load_scene(zel::kSlotScene);
    const double dt = 1.0 / 60;
    for (int i = 0; i < 30; ++i) window.run_frame(dt);
    if (!shots.empty()) window.screenshot(shots + "/window_rest.png");

    auto timed = [&](int frames, std::vector<double>& out, auto&& keep_going) {
        for (int i = 0; i < frames && keep_going(); ++i) {
            const auto a = Clock::now();
            if (!window.run_frame(dt)) break;
            out.push_back(std::chrono::duration<double, std::milli>(Clock::now() - a).count());
        }
    };
    auto* slotc = world.find("SLOTS")->get<zel::SLOT_C>();
    slotc->SPIN_HOLD = true;
    slotc->spin();
    std::vector<double> wheels, shower;
    timed(600, wheels, [] { return true; });
    if (!shots.empty()) window.screenshot(shots + "/window_turning.png");
    slotc->SPIN_HOLD = false;
    for (int i = 0; i < 600 && slotc->SPIN_BOO; ++i) window.run_frame(dt);
    auto* coins = world.find("TIRARCOINS")->get<zel::CREADOR_COINS>();
    coins->tirarmonedas_SLOT(150, true);
    const std::int64_t target = coins->coins_made() + 150;
    int shot_at = 80;
    timed(3600, shower, [&] {
        if (!shots.empty() && --shot_at == 0) window.screenshot(shots + "/window_shower.png");
        return zel::live_coins(world) > 0 || coins->coins_made() < target;
    });
    print_row("wheels turning", wheels);
    print_row("coin shower", shower);
    return 0;
}
