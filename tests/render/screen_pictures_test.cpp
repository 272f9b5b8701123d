// Whole screens of the game drawn offscreen: they match stored pictures of the same moments, drawn by
// the renderer before its shortcuts (every sprite a textured quad resampled each frame), within
// resampling differences; and the pictures of still runs of items kept between frames never show a
// stale or missing item: frame after frame, through spins, a shower and a turn of the device, the
// screen with them equals the screen drawn item by item.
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
#include <vector>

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
        store.set(keys::V0041, 1);     // follows the device's turn
        store.set(keys::AVISO, true);  // the privacy notice was accepted long ago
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
    CREADOR_COINS& coins() { return *world.find("TIRARCOINS")->get<CREADOR_COINS>(); }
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
    // Runs the screen to the moment, drawing its last frames (enough of them, where the screen has
    // still parts, for those to be kept as layers by the time of the picture).
    std::function<void(Screen&)> reach;
};

void spin_held(Screen& s) {
    s.slotc().SPIN_HOLD = true;
    s.slotc().spin();
}

const Moment kMoments[] = {
    {"machine1_turning",
     1,
     {540, 960},
     [](Screen& s) {
         spin_held(s);
         s.run_drawn(36);
     }},
    {"machine5_rest", 5, {540, 960}, [](Screen& s) { s.run_drawn(4); }},
    {"machine9_turning",
     9,
     {540, 960},
     [](Screen& s) {
         spin_held(s);
         s.platform.run_frames(20);
         s.run_drawn(6);
     }},
    {"machine1_shower",
     1,
     {540, 960},
     [](Screen& s) {
         s.coins().tirarmonedas_SLOT(150, true);
         s.run_drawn(90);
     }},
    // Halfway through the turn the picture is rolled 45 degrees: nothing is axis-aligned.
    {"machine1_turning_sideways",
     1,
     {540, 960},
     [](Screen& s) {
         s.platform.tilt({-1, 0, 0});
         s.platform.run_frames(8);
         s.run_drawn(3);
     }},
    // On its side, every picture a quarter turn.
    {"machine1_landscape",
     1,
     {540, 960},
     [](Screen& s) {
         s.platform.tilt({-1, 0, 0});
         s.platform.run_seconds(1.5);
         spin_held(s);
         s.platform.run_frames(20);
         s.run_drawn(6);
     }},
    {"machine3_wide_screen",
     3,
     {960, 540},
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

// The picture's colour channels averaged over (2 r + 1)^2 squares (a box blur), one value per channel.
std::vector<int> softened(const SDL_Surface* s, int r) {
    const int w = s->w, h = s->h;
    std::vector<int> rows(static_cast<std::size_t>(w * h * 3)), out(rows.size());
    auto idx = [&](int x, int y, int k) { return static_cast<std::size_t>((y * w + x) * 3 + k); };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            for (int k = 0; k < 3; ++k) {
                int sum = 0;
                for (int d = -r; d <= r; ++d) {
                    sum += static_cast<int>((at(s, std::clamp(x + d, 0, w - 1), y) >> (16 - 8 * k)) & 0xff);
                }
                rows[idx(x, y, k)] = sum;
            }
        }
    }
    const int n = (2 * r + 1) * (2 * r + 1);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            for (int k = 0; k < 3; ++k) {
                int sum = 0;
                for (int d = -r; d <= r; ++d) sum += rows[idx(x, std::clamp(y + d, 0, h - 1), k)];
                out[idx(x, y, k)] = sum / n;
            }
        }
    }
    return out;
}

// The old renderer resampled pictures every frame - by nearest texel through its triangle rasteriser
// for quads it did not see as rectangles, bilinearly for the rest - and cut sizes down to whole
// pixels: the cabinet's frame, 540 x 460 less a hair of float error, was stretched to 539 x 459 and
// so drawn up to a pixel off and softened. The new one copies pictures resampled once, with rounded
// edges (the frame 1:1). Art therefore moves by up to a pixel and its edges sharpen or soften, while
// its colours stay. Differences are measured on both pictures averaged over 7 x 7 squares, which
// takes a one-pixel edge down to a seventh of its contrast.
constexpr int kSoften = 3;  // the squares' half side
// Measured: up to 10.2 % of the pixels beyond kLoose and a mean of 6.3. The bounds catch a wrong,
// missing or misplaced large picture (the frame covers half the screen), not a single symbol; that
// the kept layers never leave a stale or missing item is the next test's job, within a few levels.
constexpr int kLoose = 20;              // a pixel "differs" beyond this (of 255) on any channel
constexpr double kMaxDiffering = 0.13;  // at most this share of the pixels differs
constexpr double kMaxMeanDiff = 7.5;    // and the mean of the largest channel difference stays below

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
        const std::vector<int> g = softened(got, kSoften), r = softened(ref.get(), kSoften);
        std::size_t differing = 0;
        double sum = 0;
        for (int y = 0; y < got->h; ++y) {
            for (int x = 0; x < got->w; ++x) {
                const std::size_t i = static_cast<std::size_t>((y * got->w + x) * 3);
                int d = 0;
                for (std::size_t k = 0; k < 3; ++k) d = std::max(d, std::abs(g[i + k] - r[i + k]));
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

// Largest channel difference of two pictures of the same size, and how many pixels differ at all.
struct Difference {
    int largest = 0;
    std::size_t pixels = 0;
};
Difference difference(const SDL_Surface* a, const SDL_Surface* b) {
    Difference d;
    for (int y = 0; y < a->h; ++y) {
        for (int x = 0; x < a->w; ++x) {
            const Uint32 p = at(a, x, y), q = at(b, x, y);
            int m = 0;
            for (int shift : {0, 8, 16}) {
                m = std::max(m, std::abs(static_cast<int>((p >> shift) & 0xff) -
                                         static_cast<int>((q >> shift) & 0xff)));
            }
            d.largest = std::max(d.largest, m);
            if (m > 0) ++d.pixels;
        }
    }
    return d;
}

TEST(ScreenPictures, StillLayersShowEveryFrameAsDrawnItemByItem) {
    struct Story {
        const char* name;
        std::function<void(Screen&, int frame)> act;  // called before each frame
    };
    const Story stories[] = {
        // Still, then the wheels start, slow down and stop, and the win is counted.
        {"spin",
         [](Screen& s, int f) {
             if (f == 8) s.slotc().spin();
         }},
        // Coins fall over a still screen, then stop.
        {"shower",
         [](Screen& s, int f) {
             if (f == 8) s.coins().tirarmonedas_SLOT(60, true);
         }},
        // The device turns: everything moves, then settles on its side.
        {"turn",
         [](Screen& s, int f) {
             if (f == 8) s.platform.tilt({-1, 0, 0});
         }},
    };
    for (const Story& story : stories) {
        SCOPED_TRACE(story.name);
        Screen s(1, {540, 960});
        sdl::OffscreenCanvas direct(540, 960, s.catalog);
        direct.canvas()->set_layered(false);
        for (int f = 0; f < 150; ++f) {
            story.act(s, f);
            s.platform.run_frames(1);
            s.canvas->render(s.world);
            direct.render(s.world);
            // A kept layer is blended twice (into its picture, then onto the screen) where the item was
            // blended once, and SDL's blend divides by 256: a few levels of rounding, no more. A stale or
            // missing item changes pixels by tens of levels.
            const Difference d = difference(s.canvas->surface(), direct.surface());
            ASSERT_LE(d.largest, 8) << "frame " << f << ": " << d.pixels << " pixels differ, by up to "
                                    << d.largest;
        }
        EXPECT_GT(s.canvas->canvas()->layers().layer_count(), 0u) << "nothing was ever kept";
    }
}

// When the wheels stop, their cells settle between the pictures kept while they turned (the screen
// under them, the frames and signs over them): those are reused as they are, and what is drawn into
// a new picture is the part no kept picture holds, not the whole screen again.
TEST(ScreenPictures, AStopKeepsThePicturesAroundTheWheels) {
    Screen s(1, {540, 960});
    s.slotc().SPIN_HOLD = true;
    s.slotc().spin();
    s.run_drawn(120);
    const sdl::StaticLayers& layers = s.canvas->canvas()->layers();
    const std::size_t turning = layers.bytes();
    ASSERT_GT(turning, 0u);
    s.slotc().SPIN_HOLD = false;
    for (int i = 0; i < 600 && s.slotc().SPIN_BOO; ++i) s.run_drawn(1);
    ASSERT_FALSE(s.slotc().SPIN_BOO);
    s.run_drawn(60);
    // The stopped cells' picture is the reel window's size; the whole screen again would be 2 MB.
    EXPECT_GT(layers.bytes(), turning) << "the stopped cells were never kept";
    EXPECT_LT(layers.bytes() - turning, std::size_t{540} * 960 * 4 / 3);
}

}  // namespace
}  // namespace zel
