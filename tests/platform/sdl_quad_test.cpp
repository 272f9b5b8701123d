// Large textured quads: SDL's software rasteriser overflows on big triangles (wrong pixels, then a
// crash), so a big quad is drawn in cells; the picture must land whole, in place, and without seams.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/sdl/quad.h"
#include "platform/sdl/sdl_handles.h"

namespace zel::sdl {
namespace {

constexpr Uint32 kRed = 0xffff0000, kGreen = 0xff00ff00, kBlue = 0xff0000ff, kWhite = 0xffffffff,
                 kBlack = 0xff000000;

struct QuadCase {
    const char* name;
    int canvas_w, canvas_h;
    int tex_w, tex_h;
    Vec2 origin;    // the picture's bottom-left corner on screen
    float scale;    // screen pixels per texel
    float degrees;  // turn, counter-clockwise on screen
    bool flip_x = false, flip_y = false;
};

class LargeQuad : public ::testing::TestWithParam<QuadCase> {};

// A picture in four quarters (top-left red, top-right green, bottom-left blue, bottom-right white) is
// drawn over a black canvas; every pixel well inside a quarter must show that quarter's colour.
TEST_P(LargeQuad, DrawsEveryPixelOfThePictureInPlace) {
    const QuadCase& c = GetParam();
    SurfacePtr target(
        SDL_CreateRGBSurfaceWithFormat(0, c.canvas_w, c.canvas_h, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_TRUE(target);
    RendererPtr renderer(SDL_CreateSoftwareRenderer(target.get()));
    ASSERT_TRUE(renderer);
    SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer.get());

    SurfacePtr picture(SDL_CreateRGBSurfaceWithFormat(0, c.tex_w, c.tex_h, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_TRUE(picture);
    const int hw = c.tex_w / 2, hh = c.tex_h / 2;
    const SDL_Rect quarters[4] = {{0, 0, hw, hh},
                                  {hw, 0, c.tex_w - hw, hh},
                                  {0, hh, hw, c.tex_h - hh},
                                  {hw, hh, c.tex_w - hw, c.tex_h - hh}};
    const Uint32 colours[4] = {kRed, kGreen, kBlue, kWhite};
    for (int q = 0; q < 4; ++q) SDL_FillRect(picture.get(), &quarters[q], colours[q]);
    TexturePtr texture(SDL_CreateTextureFromSurface(renderer.get(), picture.get()));
    ASSERT_TRUE(texture);
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);

    // Screen y runs down, so "up" the picture is a negative y step before the turn.
    const float a = c.degrees * 3.14159265f / 180.0f;
    const float w = static_cast<float>(c.tex_w) * c.scale, h = static_cast<float>(c.tex_h) * c.scale;
    const Vec2 along{std::cos(a) * w, -std::sin(a) * w};
    const Vec2 up{-std::sin(a) * h, -std::cos(a) * h};
    const Vec2 corners[4] = {c.origin, c.origin + along, c.origin + along + up, c.origin + up};
    const SDL_Rect clip{0, 0, c.canvas_w, c.canvas_h};
    ASSERT_TRUE(draw_quad(renderer.get(), texture.get(), corners, {1, 1, 1, 1}, c.flip_x, c.flip_y, clip));
    SDL_RenderFlush(renderer.get());

    auto pixel = [&](int x, int y) {
        const auto* row = static_cast<const Uint8*>(target->pixels) + y * target->pitch;
        return reinterpret_cast<const Uint32*>(row)[x];
    };
    // Quarter q of the screen picture (after flips) shows texture quarter q ^ flips.
    const int flip = (c.flip_x ? 1 : 0) | (c.flip_y ? 2 : 0);
    // Every canvas pixel whose centre lies well inside a quarter (clear of its blended edges) must show
    // the quarter's colour exactly: a seam, a gap between cells or a wrongly textured triangle would not.
    const float det = along.x * up.y - along.y * up.x;
    const float margin_px = 2 + 1.5f * c.scale;
    const float ms = margin_px / std::hypot(along.x, along.y), mt = margin_px / std::hypot(up.x, up.y);
    auto inside = [](float v, float m) { return (v > m && v < 0.5f - m) || (v > 0.5f + m && v < 1 - m); };
    int wrong = 0, checked = 0;
    std::string first;
    for (int y = 0; y < c.canvas_h; ++y) {
        for (int x = 0; x < c.canvas_w; ++x) {
            const Vec2 d = Vec2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f} - c.origin;
            const float s = (d.x * up.y - d.y * up.x) / det, t = (along.x * d.y - along.y * d.x) / det;
            if (!inside(s, ms) || !inside(t, mt)) continue;
            const int q = (s > 0.5f ? 1 : 0) | (t < 0.5f ? 2 : 0);
            ++checked;
            if (pixel(x, y) != colours[q ^ flip] && wrong++ == 0) {
                char buf[96];
                std::snprintf(buf, sizeof buf, "(%d, %d) shows %08x, expected %08x", x, y, pixel(x, y),
                              colours[q ^ flip]);
                first = buf;
            }
        }
    }
    EXPECT_GT(checked, c.canvas_w * c.canvas_h / 10) << "the picture should cover much of the canvas";
    EXPECT_EQ(wrong, 0) << first;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LargeQuad,
    ::testing::Values(
        // The size that crashed a 1620 x 2880 screenshot: a wide picture drawn at its own size.
        QuadCase{"WidePictureAtItsOwnSize", 1700, 700, 1620, 636, {40, 660}, 1, 0},
        QuadCase{"FlippedBothWays", 1700, 700, 1620, 636, {40, 660}, 1, 0, true, true},
        QuadCase{"TurnedAQuarter", 700, 1700, 1620, 636, {660, 1660}, 1, 90},
        QuadCase{"UpsideDown", 1700, 700, 1620, 636, {1660, 20}, 1, 180},
        // Cells cut by the screen edge must still meet without a gap.
        QuadCase{"TurnedStretchedAndCutByTheScreenEdge", 2200, 2200, 1024, 1024, {300, 1500}, 1.3f, 30},
        QuadCase{"SmallPictureStretchedOverTheScreen", 1600, 1600, 64, 64, {0, 1600}, 25, 0},
        QuadCase{"ZoomedFarPastTheScreen", 800, 800, 2048, 2048, {-30000, 30000}, 40, 3}),
    [](const ::testing::TestParamInfo<QuadCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace zel::sdl
