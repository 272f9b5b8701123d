// Sprite sheets on disk: picture sizes read from SVG and PNG headers, native world sizes, the world's
// sprite metrics, and SVG pictures rasterised again only when drawn much larger.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/draw_list.h"
#include "platform/sdl/image_size.h"
#include "platform/sdl/offscreen_canvas.h"
#include "platform/sdl/sprite_catalog.h"
#include "sdl_test_assets.h"

namespace zel::sdl {
namespace {

using namespace zel::testing_sdl;

// Follows a picture's size from the file header to the screen. The header readers give pixels,
// SpriteCatalog turns them into world units at 100 px each, the draw list uses those for sprites
// without a size of their own, and SpriteTextures picks how large to rasterise an SVG. The tests
// share no fixture: each one that needs files makes its own folder, and those that go on to use a
// catalog or canvas with it call forget_display() first.
struct SvgCase {
    std::string text;
    float w, h;  // 0 x 0: no size
};

TEST(SvgPixelSize, ReadsTheRootElement) {
    // Lengths are converted at 96 px per inch: 72pt, 25.4mm and 2.54cm are all one inch, so 96. A
    // percentage falls back to the viewBox; in the case with width -5 the viewBox has no width
    // either, so there is no size.
    const SvgCase cases[] = {
        {R"(<svg width="100" height="50">)", 100, 50},
        {R"(<svg width='300px' height='100px'>)", 300, 100},
        {R"(<svg width="1in" height="72pt">)", 96, 96},
        {R"(<svg width="25.4mm" height="2.54cm">)", 96, 96},
        {R"(<svg width="100%" height="100%" viewBox="0 0 540 960">)", 540, 960},  // % falls back
        {R"(<svg viewBox="0,0,30,20">)", 30, 20},
        {R"(<?xml version="1.0"?><!-- a sprite --><svg xmlns="http://www.w3.org/2000/svg" height="7" width="9">)",
         9, 7},
        {R"(<svg data-x="a>b" width="4" height="5">)", 4, 5},  // '>' inside quotes
        {"<svg\n  width=\"12\"\n  height=\"13\"\n>", 12, 13},
        {R"(<svgx width="1" height="1"><svg width="2" height="3">)", 2, 3},  // not the root name
        {R"(<svg width="0" height="10">)", 0, 0},
        {R"(<svg width="-5" height="10" viewBox="0 0 0 10">)", 0, 0},
        {R"(<svg width="abc" height="10">)", 0, 0},
        {R"(<svg width="10" height="10")", 0, 0},  // never closed
        {"", 0, 0},
        {"not an svg at all", 0, 0},
    };
    for (const auto& c : cases) {
        std::optional<PixelSize> s = svg_pixel_size(c.text);
        if (c.w == 0) {
            EXPECT_FALSE(s) << c.text;
        } else {
            // Must be an ASSERT, since the next lines read through the optional.
            ASSERT_TRUE(s) << c.text;
            EXPECT_NEAR(s->w, c.w, 0.01f) << c.text;
            EXPECT_NEAR(s->h, c.h, 0.01f) << c.text;
        }
    }
}

TEST(PngPixelSize, ReadsTheHeaderOfARealPngAndRefusesOthers) {
    TempAssets assets;
    // Unequal sides, so that swapping width and height would be noticed.
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 37, 21, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_TRUE(s);
    const std::string path = assets.path("p.png");
    ASSERT_EQ(IMG_SavePNG(s.get(), path.c_str()), 0) << IMG_GetError();
    // A prefix is enough: a PNG has an 8-byte signature, 8 bytes of chunk length and type, then
    // the width in bytes 16..19 and the height in 20..23.
    std::optional<std::string> bytes = read_file_prefix(path, 64);
    ASSERT_TRUE(bytes);
    std::optional<PixelSize> size = png_pixel_size(*bytes);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->w, 37);
    EXPECT_EQ(size->h, 21);
    // 20 bytes end right after the width, so the height is missing and the header must be refused.
    // The next case is long enough but lacks the signature.
    EXPECT_FALSE(png_pixel_size(bytes->substr(0, 20)));
    EXPECT_FALSE(png_pixel_size(std::string(64, 'x')));
}

TEST(SpriteCatalog, NativeSizesAreHundredPixelsPerUnit) {
    forget_display();
    TempAssets assets;
    // A PNG sprite, and a PNG next to an SVG of the same name (the SVG wins).
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 250, 50, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_EQ(IMG_SavePNG(s.get(), assets.path("sheets/test/bar.png").c_str()), 0);
    ASSERT_EQ(IMG_SavePNG(s.get(), assets.path("sheets/test/white.png").c_str()), 0);
    assets.write("sheets/test/nosize.svg", "<svg><rect width=\"1\" height=\"1\"/></svg>");

    // Set up before the catalogs so that anything logged while they are built is caught as well.
    LogCatcher log;
    SpriteCatalog demo(default_asset_dir());
    SpriteCatalog cat(assets.dir());
    const struct {
        // A reference, so each catalog keeps what it has loaded and reported from one case to the
        // next.
        SpriteCatalog& catalog;
        SpriteRef ref;
        Vec2 size;
    } cases[] = {
        {demo, {"demo", "coin"}, {1, 1}},
        {demo, {"demo", "button"}, {3, 1}},
        {demo, {"demo", "panel"}, {5, 3}},
        {demo, {"demo", "background"}, {5.4f, 9.6f}},
        {cat, {"test", "wide"}, {2.88f, 0.96f}},  // 3in x 1in at 96 px per inch
        {cat, {"test", "bar"}, {2.5f, 0.5f}},
        {cat, {"test", "white"}, {1, 1}},   // white.svg, not the 250 x 50 PNG
        {cat, {"test", "nosize"}, {1, 1}},  // no size at all: taken as 100 x 100 px
        {cat, {"test", "missing"}, {1, 1}},
        {cat, {"nosheet", "x"}, {1, 1}},
    };
    for (const auto& c : cases) {
        // Pixels over 100: bar.png is 250 x 50 and gives 2.5 x 0.5, and 3in x 1in is 288 x 96 px
        // and gives 2.88 x 0.96. Whatever cannot be sized counts as 1 x 1 unit.
        Vec2 got = c.catalog.world_size(c.ref);
        EXPECT_NEAR(got.x, c.size.x, 1e-4f) << c.ref.sheet << "/" << c.ref.name;
        EXPECT_NEAR(got.y, c.size.y, 1e-4f) << c.ref.sheet << "/" << c.ref.name;
    }
    EXPECT_EQ(cat.find({"test", "white"})->format, SpriteFile::Format::Svg);
    EXPECT_EQ(log.count_containing("nosize.svg"), 1u);
    EXPECT_EQ(log.count_containing("'missing'"), 1u);
    EXPECT_EQ(log.count_containing("'nosheet'"), 1u);
    // One line for each of the three fallbacks and none for the demo sheet. The second lookup of
    // white adds nothing.
    EXPECT_EQ(log.lines.size(), 3u);
}

TEST(SpriteCatalog, WorldMetricsSizeSpritesWithNoSizeOfTheirOwn) {
    World world;
    auto demo = std::make_shared<SpriteCatalog>(default_asset_dir());
    world.set_sprite_metrics(sprite_metrics(demo));
    add_camera(world);  // 20 px per unit
    // No size is passed, so the native 3 x 1 units of the button must come from the metrics.
    add_sprite(world, "demo", "button", {0, 0, 0});
    DrawList list = build_draw_list(world);
    ASSERT_EQ(list.item_count(), 1u);
    const DrawItem& it = list.passes[0].items[0];
    // 3 units at 20 px are 60 and 1 unit is 20. Corners 0 and 1 share a horizontal edge, and
    // corner 0 has the larger y of 0 and 3.
    EXPECT_NEAR(it.corners[1].x - it.corners[0].x, 60, 0.01f);
    EXPECT_NEAR(it.corners[0].y - it.corners[3].y, 20, 0.01f);
}

TEST(SpriteTextures, SvgIsRasterisedAgainOnlyWhenDrawnMuchLarger) {
    forget_display();
    TempAssets assets;
    OffscreenCanvas canvas(64, 64, assets.dir());
    ASSERT_TRUE(canvas.ok());
    SpriteTextures& tex = canvas.canvas()->sprites();
    const SpriteRef white{"test", "white"};
    // Returns the width of the texture in use, which stands for both sides as the picture is
    // square, or -1 when there is none. The texture is not freed here.
    auto side = [&](float scale) {
        int w = 0, h = 0;
        SDL_Texture* t = tex.get(white, scale);
        if (!t || SDL_QueryTexture(t, nullptr, nullptr, &w, &h) != 0) return -1;
        return w;
    };
    EXPECT_EQ(side(0.3f), 100);  // never below the native size
    // 1.2 would want 120 px, but the 100 px texture is stretched instead, so the count stays at 1.
    EXPECT_EQ(side(1.2f), 100);  // not much larger: kept
    EXPECT_EQ(tex.rasterise_count(), 1u);
    // 4 times 100 px needs 400, and a quarter more is added, so slight growth after this does not
    // rasterise again.
    EXPECT_EQ(side(4), 500);  // with headroom
    EXPECT_EQ(side(1), 500);  // never smaller again
    EXPECT_EQ(tex.rasterise_count(), 2u);
    EXPECT_EQ(side(1e9f), SpriteTextures::kMaxSide);
    // The texture is already at the limit, so a scale that is not a number changes nothing; the
    // count of 3 stands for 100, 500 and kMaxSide.
    EXPECT_EQ(side(std::nanf("")), SpriteTextures::kMaxSide);
    EXPECT_EQ(tex.rasterise_count(), 3u);
}

}  // namespace
}  // namespace zel::sdl
