// The slot screen drawn offscreen by SDL's software renderer at the window's default size (540 x 960),
// the way a window without a GPU draws it. Two rows, each the time of single frames (the world's step
// and the draw, and the draw alone), median and 99th percentile:
//   wheels turning - 600 frames of a spin held going;
//   coin shower    - every frame of the largest shower (150 coins) while coins fly.
// Also the time from nothing to the first drawn frame and the memory the sprite textures hold.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "bonus/creador_coins.h"
#include "engine/draw_list.h"
#include "engine/world.h"
#include "platform/headless/headless_platform.h"
#include "platform/sdl/offscreen_canvas.h"
#include "platform/sdl/sprite_catalog.h"
#include "scenes/slot_scene.h"
#include "session/game_session.h"
#include "slots/slot_c.h"
#include "state/balance.h"
#include "state/keys.h"
#include "state/pref_store.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

struct Screen {
    Screen() : store(session.store()), world(session.world()), platform(world, {540, 960}) {
        store.set(zel::keys::V0017, 1);
        store.set(zel::keys::V003, 1);
        zel::write_balance(store, 1'000'000'000);
        catalog = std::make_shared<zel::sdl::SpriteCatalog>(zel::sdl::default_asset_dir());
        world.set_sprite_metrics(zel::sdl::sprite_metrics(catalog));
        world.set_service<zel::SpriteIndex>(catalog.get());
        world.load_scene(zel::kSlotScene);
        canvas = std::make_unique<zel::sdl::OffscreenCanvas>(540, 960, catalog);
    }
    // One frame: the step, then the draw; both lengths recorded.
    void frame() {
        const auto a = Clock::now();
        platform.run_frames(1);
        const auto b = Clock::now();
        canvas->render(world);
        frame_ms.push_back(ms_since(a));
        draw_ms.push_back(ms_since(b));
    }
    zel::GameSession session;
    zel::PrefStore& store;
    zel::World& world;
    zel::HeadlessPlatform platform;
    std::shared_ptr<zel::sdl::SpriteCatalog> catalog;
    std::unique_ptr<zel::sdl::OffscreenCanvas> canvas;
    std::vector<double> frame_ms, draw_ms;
};

}  // namespace

int main() {
    const auto t0 = Clock::now();
    Screen wheels;
    wheels.platform.run_frames(1);
    wheels.canvas->render(wheels.world);
    const double startup_ms = ms_since(t0);

    // The wheels start and keep turning.
    auto* slotc = wheels.world.find("SLOTS")->get<zel::SLOT_C>();
    slotc->SPIN_HOLD = true;
    slotc->spin();
    for (int i = 0; i < 600; ++i) wheels.frame();

    // The shower on a screen at rest, once its first frames have settled.
    Screen shower;
    for (int i = 0; i < 30; ++i) shower.platform.run_frames(1);
    shower.canvas->render(shower.world);
    auto* coins = shower.world.find("TIRARCOINS")->get<zel::CREADOR_COINS>();
    coins->tirarmonedas_SLOT(150, true);
    const std::int64_t target = coins->coins_made() + 150;
    std::size_t peak = 0;
    std::vector<double> flying_frame, flying_draw;
    for (int i = 0; i < 60 * 60; ++i) {
        shower.frame();
        const std::size_t live = zel::live_coins(shower.world);
        peak = std::max(peak, live);
        if (live > 0) {
            flying_frame.push_back(shower.frame_ms.back());
            flying_draw.push_back(shower.draw_ms.back());
        }
        if (live == 0 && coins->coins_made() >= target) break;
    }

    std::printf("startup to first slot frame: %.1f ms\n", startup_ms);
    std::printf("offscreen software renderer, 540x960\n");
    print_row("wheels turning", wheels.frame_ms, wheels.draw_ms);
    print_row("coin shower", flying_frame, flying_draw);
    std::printf("coin shower: %zu coins alive at most\n", peak);
    std::printf("sprite textures: %.1f MB\n",
                static_cast<double>(wheels.canvas->canvas()->sprites().texture_bytes()) / (1 << 20));
    return 0;
}
