// Whole screens of the game drawn offscreen match stored pictures of the same moments. The pictures in
// reference/ were drawn by the plain renderer (every sprite a textured quad through SDL_RenderGeometry);
// the renderer's shortcuts (sprites rasterised at their drawn size, cached static layers, plain copies
// of axis-aligned quads) must not change what the player sees beyond resampling noise.
//
// A deliberate change to one of these screens (new art, a moved panel) needs new pictures: run the
// test with ZEL_WRITE_SCREEN_REFERENCES=1 from a build of the plain renderer (git stash your renderer
// change), look at them, and commit them.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "bonus/creador_coins.h"
#include "engine/world.h"
#include "platform/headless/headless_platform.h"
#include "platform/sdl/asset_dir.h"
#include "platform/sdl/offscreen_canvas.h"
#include "platform/sdl/sdl_handles.h"
#include "platform/sdl/sprite_catalog.h"
#include "scenes/slot_scene.h"
#include "session/game_session.h"
#include "slots/slot_c.h"
#include "state/balance.h"
#include "state/keys.h"
#include "state/pref_store.h"

namespace zel {
namespace {

using sdl::SurfacePtr;

// The slot screen of one machine with the game's own pictures, headless, seeded.
struct Screen {
    Screen(int machine, Vec2 size)
        : session(seeded()), store(session.store()), world(session.world()), platform(world, size) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        store.set(keys::V0017, machine);
        store.set(keys::V003, 1);
        store.set(keys::V0021, 1);
        store.set(keys::V0041, 1);  // follows the device's turn
        write_balance(store, 1'000'000);
        catalog = std::make_shared<sdl::SpriteCatalog>(sdl::default_asset_dir());
        world.set_sprite_metrics(sdl::sprite_metrics(catalog));
        world.set_service<SpriteIndex>(catalog.get());
        world.load_scene(kSlotScene);
        platform.run_seconds(0.5);
        canvas = std::make_unique<sdl::OffscreenCanvas>(static_cast<int>(size.x), static_cast<int>(size.y),
                                                        catalog);
    }
    SLOT_C& slotc() { return *world.find("SLOTS")->get<SLOT_C>(); }
    // Runs `n` frames, drawing each of them through the same canvas as the game's window would.
    void run_drawn(int n) {
        for (int i = 0; i < n; ++i) {
            platform.run_frames(1);
            canvas->render(world);
        }
    }

    static SessionOptions seeded() {
        SessionOptions o;
        o.seed = 11;
        return o;
    }

    GameSession session;
    PrefStore& store;
    World& world;
    HeadlessPlatform platform;
    std::shared_ptr<sdl::SpriteCatalog> catalog;
    std::unique_ptr<sdl::OffscreenCanvas> canvas;
};

struct Moment {
    const char* name;
    int machine;
    Vec2 size;
    std::function<void(Screen&)> reach;  // runs the screen to the moment, drawing its last frames
};

void spin_held(Screen& s) {
    s.slotc().SPIN_HOLD = true;
    s.slotc().spin();
}

const Moment kMoments[] = {
    {"machine1_turning", 1, {540, 960},
     [](Screen& s) {
         spin_held(s);
         s.platform.run_frames(30);
         s.run_drawn(6);
     }},
    {"machine5_rest", 5, {540, 960}, [](Screen& s) { s.run_drawn(4); }},
    {"machine9_turning", 9, {540, 960},
     [](Screen& s) {
         spin_held(s);
         s.platform.run_frames(20);
         s.run_drawn(6);
     }},
    {"machine1_shower", 1, {540, 960},
     [](Screen& s) {
         s.world.find("TIRARCOINS")->get<CREADOR_COINS>()->tirarmonedas_SLOT(150, true);
         s.platform.run_frames(80);
         s.run_drawn(10);
     }},
    // Halfway through the turn the picture is rolled 45 degrees: nothing is axis-aligned.
    {"machine1_turning_sideways", 1, {540, 960},
     [](Screen& s) {
         s.platform.tilt({-1, 0, 0});
         s.platform.run_frames(8);
         s.run_drawn(3);
     }},
    // On its side, every picture a quarter turn.
    {"machine1_landscape", 1, {540, 960},
     [](Screen& s) {
         s.platform.tilt({-1, 0, 0});
         s.platform.run_seconds(1.5);
         spin_held(s);
         s.platform.run_frames(20);
         s.run_drawn(6);
     }},
    {"machine3_wide_screen", 3, {960, 540},
     [](Screen& s) {
         s.platform.tilt({-1, 0, 0});
         s.platform.run_seconds(1.5);
         s.run_drawn(4);
     }},
};

SurfacePtr argb(SurfacePtr s) {
    if (!s || s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
    return SurfacePtr(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

Uint32 at(const SDL_Surface* s, int x, int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                           static_cast<std::ptrdiff_t>(y) * s->pitch)[x];
}

// Largest difference of the colour channels (the pictures are opaque).
int channel_diff(Uint32 a, Uint32 b) {
    int d = 0;
    for (int shift : {0, 8, 16}) {
        d = std::max(d, std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)));
    }
    return d;
}

// Resampling a picture at its drawn size instead of stretching a texture moves edges by up to half a
// pixel: an edge pixel may change by anything, but such pixels are few, and inside the art the colour
// changes by a few levels at most. A misplaced, missing or stale sprite changes whole areas.
constexpr int kLoose = 24;                // a pixel "differs" beyond this (of 255) on any channel
constexpr double kMaxDiffering = 0.005;   // at most this share of the pixels differs
constexpr double kMaxMeanDiff = 1.5;      // and the mean channel difference stays below this

TEST(ScreenPictures, MatchTheStoredPicturesOfThePlainRenderer) {
    const bool write = std::getenv("ZEL_WRITE_SCREEN_REFERENCES") != nullptr;
    for (const Moment& m : kMoments) {
        SCOPED_TRACE(m.name);
        Screen s(m.machine, m.size);
        ASSERT_TRUE(s.canvas->ok());
        m.reach(s);
        const std::string ref_path = std::string(ZEL_REFERENCE_DIR) + "/" + m.name + ".png";
        if (write) {
            ASSERT_TRUE(s.canvas->save_png(ref_path));
            continue;
        }
        SurfacePtr ref = argb(SurfacePtr(IMG_Load(ref_path.c_str())));
        ASSERT_TRUE(ref) << ref_path << ": " << IMG_GetError();
        SDL_Surface* got = s.canvas->surface();
        ASSERT_EQ(ref->w, got->w);
        ASSERT_EQ(ref->h, got->h);

        SurfacePtr diff(SDL_CreateRGBSurfaceWithFormat(0, got->w, got->h, 32, SDL_PIXELFORMAT_ARGB8888));
        std::size_t differing = 0;
        double sum = 0;
        for (int y = 0; y < got->h; ++y) {
            for (int x = 0; x < got->w; ++x) {
                const int d = channel_diff(at(got, x, y), at(ref.get(), x, y));
                sum += d;
                if (d > kLoose) ++differing;
                const Uint32 v = static_cast<Uint32>(std::min(255, d * 4));
                reinterpret_cast<Uint32*>(static_cast<Uint8*>(diff->pixels) +
                                          static_cast<std::ptrdiff_t>(y) * diff->pitch)[x] =
                    0xff000000u | (v << 16) | (v << 8) | v;
            }
        }
        const double pixels = static_cast<double>(got->w) * got->h;
        const double share = static_cast<double>(differing) / pixels, mean = sum / pixels;
        std::printf("%-28s differing %.4f%%  mean %.3f\n", m.name, share * 100, mean);
        if (share > kMaxDiffering || mean > kMaxMeanDiff) {
            const std::string out = std::string(ZEL_OUTPUT_DIR) + "/" + m.name;
            s.canvas->save_png(out + ".png");
            IMG_SavePNG(diff.get(), (out + ".diff.png").c_str());
            ADD_FAILURE() << share * 100 << "% of the pixels differ by more than " << kLoose
                          << ", mean difference " << mean << "; see " << out << ".png and .diff.png";
        }
    }
}

}  // namespace
}  // namespace zel
