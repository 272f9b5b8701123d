// The slot screen in a real SDL window (it needs a display: run it under Xvfb on a machine without
// one, and SDL_RENDER_DRIVER=software for SDL's software renderer): the wheels turning, then the
// largest coin shower, each frame's time (events, step, draw, present) without pacing, median and
// 99th percentile. With a folder argument it also saves a picture of each moment there; with --profile
// it also tells where the slowest 1 % of frames spent their time (events, step, draw, present, and
// the processor time of the game's thread, which shows a frame that waited for a busy machine).
#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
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

// Percentiles are picked by index from the sorted times, without interpolation: 600 frames give
// ms[300] as the median and ms[594] as p99, with five larger values after it. The vector is a
// copy, so sorting leaves the caller's frame order alone.
void print_row(const char* what, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    if (ms.empty()) return;
    std::printf("%-15s %4zu frames: median %6.2f ms  p99 %6.2f ms  max %6.2f ms\n", what, ms.size(),
                ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 99 / 100)], ms.back());
}

// Processor time used so far by the calling thread alone, so only the difference between two calls
// on the same thread is useful. A frame with a long wall time but little of this was waiting, not
// computing.
double thread_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// One timed frame; main fills it by position, so the order of these fields must match the braces
// there.
struct Frame {
    double ms = 0, cpu_ms = 0;
    zel::sdl::SdlWindowPlatform::FrameTimes parts;
    zel::sdl::SdlCanvas::Stats draw;
};

void print_slowest(const char* what, std::vector<Frame> frames) {
    if (frames.empty()) return;
    std::sort(frames.begin(), frames.end(), [](const Frame& a, const Frame& b) { return a.ms > b.ms; });
    // At least one frame is listed even for a short run: 600 frames give 6, 250 give 2 and 40
    // still give 1.
    const std::size_t n = std::max<std::size_t>(1, frames.size() / 100);
    std::printf(
        "  %s, slowest 1%% (%zu frames): total  cpu | events  step  draw  present | draw: compose layers "
        "fitted text\n",
        what, n);
    for (std::size_t i = 0; i < n; ++i) {
        const Frame& f = frames[i];
        std::printf("    %6.2f %6.2f | %5.2f %5.2f %5.2f %5.2f | %5.2f %5.2f %5.2f %5.2f\n", f.ms, f.cpu_ms,
                    f.parts.events, f.parts.step, f.parts.draw, f.parts.present, f.draw.compose_ms,
                    f.draw.layers_ms, f.draw.fitted_ms, f.draw.text_ms);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string shots;
    bool profile = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--profile") == 0) {
            profile = true;
        } else {
            shots = argv[i];
        }
    }
    zel::GameSession session;
    zel::PrefStore& store = session.store();
    zel::World& world = session.world();
    // Stored before the scene loads below: an existing player on machine 1, with a large balance
    // so that the held spin is not short of coins.
    store.set(zel::keys::V0017, 1);
    store.set(zel::keys::V003, 1);
    zel::write_balance(store, 1'000'000'000);
    zel::sdl::WindowOptions options;
    // With vsync on, present would wait for the display, and the times would show its refresh rate
    // rather than the work.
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

    // keep_going runs before either clock is read, so a picture taken inside it is not counted in
    // the frame's time. When run_frame returns false the run ends and that frame is not recorded.
    auto timed = [&](int frames, std::vector<double>& out, std::vector<Frame>& detail, auto&& keep_going) {
        for (int i = 0; i < frames && keep_going(); ++i) {
            const double cpu = thread_cpu_ms();
            const auto a = Clock::now();
            if (!window.run_frame(dt)) break;
            out.push_back(std::chrono::duration<double, std::milli>(Clock::now() - a).count());
            detail.push_back(
                {out.back(), thread_cpu_ms() - cpu, window.frame_times(), window.canvas()->stats()});
        }
    };
    auto* slotc = world.find("SLOTS")->get<zel::SLOT_C>();
    slotc->SPIN_HOLD = true;
    slotc->spin();
    std::vector<double> wheels, shower;
    std::vector<Frame> wheels_detail, shower_detail;
    timed(600, wheels, wheels_detail, [] { return true; });
    if (!shots.empty()) window.screenshot(shots + "/window_turning.png");
    // Releasing the hold lets the spin end; up to 600 untimed frames wait for it, to keep turning
    // wheels out of the shower's times.
    slotc->SPIN_HOLD = false;
    for (int i = 0; i < 600 && slotc->SPIN_BOO; ++i) window.run_frame(dt);
    auto* coins = world.find("TIRARCOINS")->get<zel::CREADOR_COINS>();
    coins->tirarmonedas_SLOT(150, true);
    const std::int64_t target = coins->coins_made() + 150;
    int shot_at = 80;
    // Both tests are needed: before the first coin appears none is alive but the count is below
    // target, and after the last one is made some still fly. The 3600 frames, 60 s of game time,
    // are a cap.
    timed(3600, shower, shower_detail, [&] {
        // The picture comes after 79 timed frames and once only, as the counter then goes below
        // zero.
        if (!shots.empty() && --shot_at == 0) window.screenshot(shots + "/window_shower.png");
        return zel::live_coins(world) > 0 || coins->coins_made() < target;
    });
    print_row("wheels turning", wheels);
    print_row("coin shower", shower);
    if (profile) {
        auto cpu = [](const std::vector<Frame>& frames) {
            std::vector<double> out;
            for (const Frame& f : frames) out.push_back(f.cpu_ms);
            return out;
        };
        print_row("wheels, cpu", cpu(wheels_detail));
        print_row("shower, cpu", cpu(shower_detail));
        print_slowest("wheels turning", wheels_detail);
        print_slowest("coin shower", shower_detail);
    }
    return 0;
}
