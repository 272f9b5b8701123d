// The software-rendered canvas: sprites land where the draw list puts them, in their colours, through
// flips, turns and upside-down cameras, with nothing needing a display.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/sdl/offscreen_canvas.h"
#include "platform/sdl/sdl_handles.h"
#include "sdl_test_assets.h"

namespace zel::sdl {
namespace {

using namespace zel::testing_sdl;

constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1},
    kBlack{0, 0, 0, 1};

// Compares all four channels, alpha included. The default tolerance is about 20 of 255 levels,
// enough for rounding and blending but far too little to confuse the test colours.
bool near(Color a, Color b, float tol = 0.08f) {
    return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol &&
           std::fabs(a.a - b.a) <= tol;
}

std::string str(Color c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}

// Each test gets a fresh world, catalog and canvas. With the default camera 200 pixels show 10
// units, so a unit is 20 pixels and world (x, y) lands on screen (100 + 20x, 100 - 20y): (-2, 2)
// is at (60, 60).
class CanvasTest : public ::testing::Test {
protected:
    // Runs once before each suite's first test; SpriteGeometry inherits it.
    static void SetUpTestSuite() { forget_display(); }

    // Declared before the catalog, whose initialiser needs the folder.
    TempAssets assets;
    std::shared_ptr<SpriteCatalog> catalog = std::make_shared<SpriteCatalog>(assets.dir());
    World world;

    // Renders the world at 200 x 200 and gives the canvas for reading pixels back.
    OffscreenCanvas& render() {
        // The canvas is made on the first call and kept, so a reference from an earlier render()
        // stays valid and shows the newest picture.
        if (!canvas) canvas = std::make_unique<OffscreenCanvas>(200, 200, catalog);
        canvas->render(world);
        return *canvas;
    }
    std::unique_ptr<OffscreenCanvas> canvas;
};

TEST_F(CanvasTest, SavesWorldWithSpriteAndTextAsPngWithoutDisplay) {
    ASSERT_EQ(std::getenv("DISPLAY"), nullptr);
    auto demo = std::make_shared<SpriteCatalog>(default_asset_dir());
    // The sizes come from the same catalog that save_screenshot draws with, not from the
    // fixture's, which reads the temporary assets.
    world.set_sprite_metrics(sprite_metrics(demo));
    add_camera(world);
    add_sprite(world, "demo", "coin", {-2, 2, 0});  // native 1 x 1: screen 50..70 x 50..70
    GameObject& label = world.create("Label");
    label.transform().set_local_position({0, -2, 0});  // box 6 x 2: screen 40..160 x 120..160
    TextBox& tb = label.add<TextBox>();
    tb.text = "WIN 1,234";
    tb.box = {6, 2};
    tb.text_scale = 1;

    const std::string png = assets.path("shot.png");
    ASSERT_TRUE(save_screenshot(world, png, demo));
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "an offscreen picture must not start video";

    SurfacePtr shot(IMG_Load(png.c_str()));
    ASSERT_TRUE(shot) << IMG_GetError();
    ASSERT_EQ(shot->w, 200);
    ASSERT_EQ(shot->h, 200);
    // Converted to 32-bit pixels because at() reads one Uint32 per pixel, whatever format the PNG
    // loaded as. The pitch is in bytes, hence the division by 4.
    SurfacePtr argb(SDL_ConvertSurfaceFormat(shot.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    ASSERT_TRUE(argb);
    auto at = [&](int x, int y) {
        Uint8 r, g, b, a;
        SDL_GetRGBA(static_cast<const Uint32*>(argb->pixels)[y * argb->pitch / 4 + x], argb->format, &r, &g,
                    &b, &a);
        return Color{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    };
    // The coin is gold: much more red than blue.
    Color coin = at(60, 60);
    EXPECT_GT(coin.r, coin.b + 0.3f) << str(coin);
    EXPECT_TRUE(near(at(150, 50), kBackground)) << str(at(150, 50));
    // Counts bright pixels in the label's 120 x 40 box instead of matching glyph shapes, so the
    // check does not depend on the exact font rendering.
    int ink = 0;
    for (int y = 120; y < 160; ++y) {
        for (int x = 40; x < 160; ++x) ink += at(x, y).r > 0.5f;
    }
    EXPECT_GT(ink, 100) << "the text should leave white glyphs in its box";
}

// Rolls are in degrees, positive being counter-clockwise. The four colours are those seen on the
// screen after every flip and turn, not those stored in the picture.
struct SpriteCase {
    const char* name;
    bool flip_x = false, flip_y = false;
    float object_roll = 0, camera_roll = 0, camera_size = 5;
    Color top_left, top_right, bottom_left, bottom_right;  // what the screen shows in each quarter
};

class SpriteGeometry : public CanvasTest, public ::testing::WithParamInterface<SpriteCase> {};

// The sprite is square and centred, so quarter turns cover the same pixels. Each quarter is 40
// pixels wide, and the points at 80 and 120 are the middles, well away from blended edges.
TEST_P(SpriteGeometry, QuartersLandWhereExpected) {
    const SpriteCase& c = GetParam();
    Camera& cam = add_camera(world, c.camera_size);
    cam.object().transform().set_local_euler({0, 0, c.camera_roll});
    SpriteRenderer& sr = add_sprite(world, "test", "quarters", {0, 0, 0}, {4, 4});  // screen 60..140
    sr.flip_x = c.flip_x;
    sr.flip_y = c.flip_y;
    sr.object().transform().set_local_euler({0, 0, c.object_roll});
    OffscreenCanvas& out = render();
    EXPECT_TRUE(near(out.pixel(80, 80), c.top_left)) << "top left " << str(out.pixel(80, 80));
    EXPECT_TRUE(near(out.pixel(120, 80), c.top_right)) << "top right " << str(out.pixel(120, 80));
    EXPECT_TRUE(near(out.pixel(80, 120), c.bottom_left)) << "bottom left " << str(out.pixel(80, 120));
    EXPECT_TRUE(near(out.pixel(120, 120), c.bottom_right)) << "bottom right " << str(out.pixel(120, 120));
    EXPECT_TRUE(near(out.pixel(30, 100), kBackground)) << "outside the sprite " << str(out.pixel(30, 100));
}

// Plain shows the picture as stored. Turning the object 90 degrees counter-clockwise moves the
// top-right green to the top left; rolling the camera by the same angle turns the view the other
// way, bringing the bottom-left blue there. A negative camera size gives a half turn, the same
// result as FlipBoth. The last argument names the cases, and gtest needs those names unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteGeometry,
    ::testing::Values(SpriteCase{"Plain", false, false, 0, 0, 5, kRed, kGreen, kBlue, kWhite},
                      SpriteCase{"FlipX", true, false, 0, 0, 5, kGreen, kRed, kWhite, kBlue},
                      SpriteCase{"FlipY", false, true, 0, 0, 5, kBlue, kWhite, kRed, kGreen},
                      SpriteCase{"FlipBoth", true, true, 0, 0, 5, kWhite, kBlue, kGreen, kRed},
                      SpriteCase{"ObjectTurnedQuarter", false, false, 90, 0, 5, kGreen, kWhite, kRed, kBlue},
                      SpriteCase{"CameraRolledQuarter", false, false, 0, 90, 5, kBlue, kRed, kWhite, kGreen},
                      SpriteCase{"UpsideDownCamera", false, false, 0, 0, -5, kWhite, kBlue, kGreen, kRed}),
    [](const ::testing::TestParamInfo<SpriteCase>& p) { return std::string(p.param.name); });

// The tint multiplies the picture, so white tinted red shows pure red.
TEST_F(CanvasTest, TintColoursAndAlphaBlendsTheSprite) {
    add_camera(world);
    SpriteRenderer& red = add_sprite(world, "test", "white", {2, 2, 0}, {2, 2});  // screen 120..160 x 40..80
    red.color = kRed;
    SpriteRenderer& faint = add_sprite(world, "test", "white", {-2, -2, 0}, {2, 2});  // 40..80 x 120..160
    faint.color = {1, 1, 1, 0.5f};
    OffscreenCanvas& out = render();
    EXPECT_TRUE(near(out.pixel(140, 60), kRed)) << str(out.pixel(140, 60));
    // Half white over the background: 0.5 + 0.5 * 0.25 = 0.625 in blue, and 0.5 + 0.5 * 0 = 0.5 in
    // red and green.
    EXPECT_TRUE(near(out.pixel(60, 140), {0.5f, 0.5f, 0.625f, 1})) << str(out.pixel(60, 140));
    EXPECT_TRUE(near(out.pixel(60, 60), kBackground)) << str(out.pixel(60, 60));
}

TEST_F(CanvasTest, UpsideDownCameraPutsTheTopOfTheWorldAtTheBottom) {
    Camera& cam = add_camera(world);
    add_sprite(world, "test", "white", {0, 4, 0}, {1, 1});  // 4 units above the centre: 80 px
    OffscreenCanvas& out = render();
    EXPECT_TRUE(near(out.pixel(100, 20), kWhite)) << str(out.pixel(100, 20));
    EXPECT_TRUE(near(out.pixel(100, 180), kBackground)) << str(out.pixel(100, 180));
    // Flips the same camera between two renders into one canvas. The sprite moves from 80 pixels
    // above the centre to 80 below, and its old place must show background again, so this also
    // checks that each render clears the last.
    cam.size = -5;
    render();
    EXPECT_TRUE(near(out.pixel(100, 20), kBackground)) << str(out.pixel(100, 20));
    EXPECT_TRUE(near(out.pixel(100, 180), kWhite)) << str(out.pixel(100, 180));
}

TEST_F(CanvasTest, ViewportClipsDrawingAndClearing) {
    Camera& cam = add_camera(world);
    cam.viewport = {0, 0, 0.5f, 1};                           // left half of the screen
    add_sprite(world, "test", "white", {0, 0, 0}, {40, 40});  // covers every pixel
    OffscreenCanvas& out = render();
    EXPECT_TRUE(near(out.pixel(50, 100), kWhite)) << str(out.pixel(50, 100));
    // Black rather than the background colour shows that the camera's clear, and not just the
    // sprite, stops at x = 100.
    EXPECT_TRUE(near(out.pixel(150, 100), kBlack)) << "outside every viewport " << str(out.pixel(150, 100));
}

// Covers an unknown sprite, an unknown sheet, a sheet name with a path in it and a picture that
// does not load.
TEST_F(CanvasTest, MissingSpritesDrawNothingAndAreReportedOnce) {
    LogCatcher log;
    add_camera(world);
    world.set_sprite_metrics(sprite_metrics(catalog));
    add_sprite(world, "test", "nope", {0, 0, 0});
    add_sprite(world, "nosuchsheet", "coin", {1, 1, 0});
    add_sprite(world, "../sheets", "white", {2, 2, 0});  // not a way out of the sheets folder
    add_sprite(world, "test", "broken", {-2, -2, 0}, {2, 2});
    // Repeated frames, with one more render below, would repeat the messages if failures were not
    // remembered.
    for (int i = 0; i < 3; ++i) render();
    // An unknown sprite still has a size, 1 x 1, and asking for it must not log again.
    EXPECT_EQ(catalog->world_size({"test", "nope"}), (Vec2{1, 1}));

    OffscreenCanvas& out = render();
    // Sampling every fourth pixel is enough, since even a one-unit sprite would cover 20 x 20
    // pixels.
    for (int y = 0; y < 200; y += 4) {
        for (int x = 0; x < 200; x += 4) ASSERT_TRUE(near(out.pixel(x, y), kBackground)) << x << "," << y;
    }
    EXPECT_EQ(log.count_containing("'nope'"), 1u);
    EXPECT_EQ(log.count_containing("'nosuchsheet'"), 1u);
    EXPECT_EQ(log.count_containing("'../sheets'"), 1u);
    EXPECT_EQ(log.count_containing("broken.svg"), 1u);
    // One line for each bad sprite and no others.
    EXPECT_EQ(log.lines.size(), 4u);
}

TEST_F(CanvasTest, SavingToAnUnwritablePlaceFailsWithADiagnostic) {
    LogCatcher log;
    add_camera(world);
    OffscreenCanvas& out = render();
    // Saving does not create missing folders, so this path cannot be opened.
    EXPECT_FALSE(out.save_png(assets.path("no/such/dir/shot.png")));
    EXPECT_EQ(log.count_containing("shot.png"), 1u);
    EXPECT_NE(out.last_error().find("shot.png"), std::string::npos);
    // The same canvas can still save after a failure, and success clears the earlier error text.
    EXPECT_TRUE(out.save_png(assets.path("shot.png")));
    EXPECT_EQ(out.last_error(), "");
}

}  // namespace
}  // namespace zel::sdl
