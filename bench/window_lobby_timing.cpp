// The lobby in a real SDL window (it needs a display: run it under Xvfb on a machine without one, and
// SDL_RENDER_DRIVER=software for SDL's software renderer): each frame's time (events, step, draw,
// present) without pacing, median and 99th percentile, for the strip at rest with its countdowns and
// decorations running, the strip scrolling card by card, and the zoom into a card. With a folder
// argument it also saves a picture of each moment there.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/world.h"
#include "lobby/lobby_general_slot.h"
#include "lobby/scroll_strip.h"
#include "platform/sdl/sdl_window.h"
#include "session/game_session.h"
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
    store.set(zel::keys::V003, 12);
    zel::write_balance(store, 1'000'000);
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
    std::string error;
    session.open_scene("", error);
    const double dt = 1.0 / 60;
    window.run_frame(dt);
    store.set(zel::keys::HOY, "2026-12-25T09:00:00Z");
    auto* lobby = world.find("LOBBY_GENERAL")->get<zel::LOBBY_GENERAL_SLOT>();
    lobby->COMPROBAR_FECHA();
    lobby->cobrar_24h();
    for (int i = 0; i < 60; ++i) window.run_frame(dt);
    if (!shots.empty()) window.screenshot(shots + "/window_lobby.png");

    auto timed = [&](int frames, std::vector<double>& out, auto&& before) {
        for (int i = 0; i < frames; ++i) {
            before(i);
            const auto a = Clock::now();
            if (!window.run_frame(dt)) break;
            out.push_back(std::chrono::duration<double, std::milli>(Clock::now() - a).count());
        }
    };
    std::vector<double> rest, scrolling, zoom;
    timed(600, rest, [](int) {});
    // Across the whole strip and back, a card every 20 frames.
    timed(600, scrolling, [&](int i) {
        const int step = i % 320;
        const float place = step < 160 ? static_cast<float>(step) / 20 : static_cast<float>(320 - step) / 20;
        lobby->SCROLL->set_offset(-place * lobby->SCROLL->card_spacing);
    });
    if (!shots.empty()) window.screenshot(shots + "/window_lobby_scrolling.png");
    lobby->SCROLL->set_offset(0);
    lobby->cargar_slot(4, 4);
    timed(30, zoom, [&](int i) {
        if (i == 15 && !shots.empty()) window.screenshot(shots + "/window_lobby_zoom.png");
    });
    print_row("lobby at rest", rest);
    print_row("strip scrolling", scrolling);
    print_row("zoom to a card", zoom);
    return 0;
}
