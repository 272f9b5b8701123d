// The slot screen drawn offscreen at the window's default size (540 x 960) with the wheels turning:
// the time of each frame (step and draw) over 600 frames, median and 99th percentile, and the memory
// the sprite textures hold. Also the time from nothing to the first drawn frame of the slot screen.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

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

int main() {
    using clock = std::chrono::steady_clock;
    const auto t0 = clock::now();
    zel::GameSession session;
    zel::PrefStore& store = session.store();
    zel::World& world = session.world();
    store.set(zel::keys::V0017, 1);
    store.set(zel::keys::V003, 1);
    zel::write_balance(store, 1'000'000'000);
    zel::HeadlessPlatform platform(world, {540, 960});
    auto catalog = std::make_shared<zel::sdl::SpriteCatalog>(zel::sdl::default_asset_dir());
    world.set_sprite_metrics(zel::sdl::sprite_metrics(catalog));
    world.set_service<zel::SpriteIndex>(catalog.get());
    world.load_scene(zel::kSlotScene);
    zel::sdl::OffscreenCanvas canvas(540, 960, catalog);
    platform.run_frames(1);
    canvas.render(world);
    const double startup_ms = std::chrono::duration<double, std::milli>(clock::now() - t0).count();

    world.find("SLOTS")->get<zel::SLOT_C>()->SPIN_HOLD = true;
    world.find("SLOTS")->get<zel::SLOT_C>()->spin();
    std::vector<double> ms;
    for (int i = 0; i < 600; ++i) {
        const auto a = clock::now();
        platform.run_frames(1);
        canvas.render(world);
        ms.push_back(std::chrono::duration<double, std::milli>(clock::now() - a).count());
    }
    std::sort(ms.begin(), ms.end());
    std::printf("startup to first slot frame: %.1f ms\n", startup_ms);
    std::printf(
        "frame (step + offscreen draw, 540x960, 600 frames): median %.2f ms, p99 %.2f ms, max %.2f ms\n",
        ms[ms.size() / 2], ms[ms.size() * 99 / 100], ms.back());
    std::printf("sprite textures: %.1f MB\n",
                static_cast<double>(canvas.canvas()->sprites().texture_bytes()) / (1 << 20));
    return 0;
}
