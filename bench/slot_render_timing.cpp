// The slot screen drawn offscreen by SDL's software renderer at the window's default size (540 x 960),
// the way a window without a GPU draws it. Two rows, each the time of single frames (the world's step
// and the draw, and the draw alone), median and 99th percentile:
//   wheels turning - 600 frames of a spin held going;
//   coin shower    - every frame of the largest shower (150 coins) while coins fly.
// Also the time from nothing to the first drawn frame and the memory the sprite textures hold;
// with --profile, where the draw spends its time (the canvas's own counters).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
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
        stats.push_back(canvas->canvas()->stats());
    }
    zel::GameSession session;
    zel::PrefStore& store;
    zel::World& world;
    zel::HeadlessPlatform platform;
    std::shared_ptr<zel::sdl::SpriteCatalog> catalog;
    std::unique_ptr<zel::sdl::OffscreenCanvas> canvas;
    std::vector<double> frame_ms, draw_ms;
    std::vector<zel::sdl::SdlCanvas::Stats> stats;
};

// Where the draw spends its time: the mean frame, and the mean of the slowest 1 % of frames.
void print_profile(const char* what, const std::vector<double>& draw,
                   const std::vector<zel::sdl::SdlCanvas::Stats>& stats) {
    std::vector<std::size_t> order(draw.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return draw[a] > draw[b]; });
    auto mean_of = [&](std::size_t n) {
        zel::sdl::SdlCanvas::Stats m;
        double total = 0;
        for (std::size_t k = 0; k < n; ++k) {
            const auto& s = stats[order[k]];
            total += draw[order[k]];
            m.compose_ms += s.compose_ms;
            m.layers_ms += s.layers_ms;
            m.fitted_ms += s.fitted_ms;
            m.quads_ms += s.quads_ms;
            m.text_ms += s.text_ms;
            m.clear_ms += s.clear_ms;
            m.composed += s.composed;
            m.fitted += s.fitted;
            m.quads += s.quads;
            m.texts += s.texts;
        }
        const double d = static_cast<double>(std::max<std::size_t>(n, 1));
        std::printf(
            "    draw %5.2f ms: compose %5.2f (%.2f runs)  layers %5.2f  fitted %5.2f (%.0f)  quads %5.2f "
            "(%.0f)  text %5.2f (%.0f)  clear %4.2f\n",
            total / d, m.compose_ms / d, m.composed / d, m.layers_ms / d, m.fitted_ms / d, m.fitted / d,
            m.quads_ms / d, m.quads / d, m.text_ms / d, m.texts / d, m.clear_ms / d);
    };
    std::printf("  %s, mean frame:\n", what);
    mean_of(order.size());
    std::printf("  %s, slowest 1%% of frames:\n", what);
    mean_of(std::max<std::size_t>(1, order.size() / 100));
}

void print_row(const char* what, std::vector<double> frame, std::vector<double> draw) {
    std::sort(frame.begin(), frame.end());
    std::sort(draw.begin(), draw.end());
    auto p = [](const std::vector<double>& v, std::size_t num, std::size_t den) {
        return v.empty() ? 0.0 : v[std::min(v.size() - 1, v.size() * num / den)];
    };
    std::printf(
        "%-15s %4zu frames  step+draw: median %6.2f ms  p99 %6.2f ms  max %6.2f ms | draw: median %6.2f "
        "ms  p99 %6.2f ms\n",
        what, frame.size(), p(frame, 1, 2), p(frame, 99, 100), frame.empty() ? 0.0 : frame.back(),
        p(draw, 1, 2), p(draw, 99, 100));
}

}  // namespace

int main(int argc, char** argv) {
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
    std::vector<zel::sdl::SdlCanvas::Stats> flying_stats;
    for (int i = 0; i < 60 * 60; ++i) {
        shower.frame();
        const std::size_t live = zel::live_coins(shower.world);
        peak = std::max(peak, live);
        if (live > 0) {
            flying_frame.push_back(shower.frame_ms.back());
            flying_draw.push_back(shower.draw_ms.back());
            flying_stats.push_back(shower.stats.back());
        }
        if (live == 0 && coins->coins_made() >= target) break;
    }

    std::printf("startup to first slot frame: %.1f ms\n", startup_ms);
    std::printf("offscreen software renderer, 540x960\n");
    print_row("wheels turning", wheels.frame_ms, wheels.draw_ms);
    print_row("coin shower", flying_frame, flying_draw);
    std::printf("coin shower: %zu coins alive at most\n", peak);
    if (argc > 1 && std::string(argv[1]) == "--profile") {
        print_profile("wheels turning", wheels.draw_ms, wheels.stats);
        print_profile("coin shower", flying_draw, flying_stats);
    }
    std::printf("sprite textures: %.1f MB\n",
                static_cast<double>(wheels.canvas->canvas()->sprites().texture_bytes()) / (1 << 20));
    return 0;
}
