// Pictures made ahead for plain copies: which quads are recognised (along the axes, or small and
// turned by any angle), the pixels they cover, and how the pixels are laid out for each turn and flip.
#include "platform/sdl/axis_quad.h"
#include "platform/sdl/rotated_quad.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "platform/sdl/sprite_pixels.h"
#include "platform/sdl/surface_blend.h"

namespace zel::sdl {
namespace {

// Corners (bottom-left, bottom-right, top-right, top-left of the picture) of a w x h picture whose
// bottom-left is at `o`, its x axis along `u` and its up along `v` (unit screen vectors).
struct Corners {
    Vec2 c[4];
};
Corners quad(Vec2 o, Vec2 u, Vec2 v, float w, float h) {
    return {{o, o + u * w, o + u * w + v * h, o + v * h}};
}

TEST(AxisQuad, RecognisesUprightTurnedAndFlippedQuadsAndTheirTurn) {
    struct Case {
        const char* what;
        Corners q;
        bool flip_x, flip_y;
        SDL_Rect rect;
        QuarterTurn turn;
        int picture_w, picture_h;
    };
    const Vec2 right{1, 0}, left{-1, 0}, up{0, -1}, down{0, 1};
    const Case cases[] = {
        {"upright", quad({10, 30}, right, up, 20, 10), false, false, {10, 20, 20, 10}, {}, 20, 10},
        {"flipped across",
         quad({10, 30}, right, up, 20, 10),
         true,
         false,
         {10, 20, 20, 10},
         {false, true, false},
         20,
         10},
        {"upside down (camera)",
         quad({30, 20}, left, down, 20, 10),
         false,
         false,
         {10, 20, 20, 10},
         {false, true, true},
         20,
         10},
        {"upside down and flipped back",
         quad({30, 20}, left, down, 20, 10),
         true,
         true,
         {10, 20, 20, 10},
         {},
         20,
         10},
        // Turned a quarter left: the picture's x runs up the screen, its up runs left.
        {"quarter turn",
         quad({30, 40}, up, left, 20, 10),
         false,
         false,
         {20, 20, 10, 20},
         {true, true, false},
         20,
         10},
        {"quarter turn right",
         quad({20, 20}, down, right, 20, 10),
         false,
         false,
         {20, 20, 10, 20},
         {true, false, true},
         20,
         10},
        // Fractional edges round to the nearest pixel boundary.
        {"fractional",
         quad({10.4f, 30.6f}, right, up, 19.3f, 10.2f),
         false,
         false,
         {10, 20, 20, 11},
         {},
         20,
         11},
        {"a sliver", quad({10, 30}, right, up, 0.3f, 10), false, false, {10, 20, 1, 10}, {}, 1, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<AxisQuad> q = axis_quad(c.q.c, c.flip_x, c.flip_y, 4096);
        ASSERT_TRUE(q);
        EXPECT_TRUE(SDL_RectEquals(&q->rect, &c.rect))
            << q->rect.x << "," << q->rect.y << " " << q->rect.w << "x" << q->rect.h;
        EXPECT_EQ(q->turn, c.turn);
        EXPECT_EQ(q->picture_w, c.picture_w);
        EXPECT_EQ(q->picture_h, c.picture_h);
    }
}

TEST(AxisQuad, LeavesTurnedSlantedHugeAndBrokenQuadsToTheGeneralPath) {
    const Vec2 diag{0.7071f, 0.7071f}, anti{0.7071f, -0.7071f};
    const Corners turned = quad({50, 50}, diag, anti, 20, 10);
    EXPECT_FALSE(axis_quad(turned.c, false, false, 4096));
    // A tenth of a pixel of slant over its width.
    const Corners slanted{{{10, 30}, {30, 30.1f}, {30, 20.1f}, {10, 20}}};
    EXPECT_FALSE(axis_quad(slanted.c, false, false, 4096));
    const Corners big = quad({0, 5000}, {1, 0}, {0, -1}, 5000, 5000);
    EXPECT_FALSE(axis_quad(big.c, false, false, 4096));
    const float inf = std::numeric_limits<float>::infinity();
    const Corners broken{{{0, 0}, {inf, 0}, {inf, -1}, {0, -1}}};
    EXPECT_FALSE(axis_quad(broken.c, false, false, 4096));
    // No area: recognised, nothing to cover.
    const Corners flat = quad({10, 30}, {1, 0}, {0, -1}, 20, 0);
    const std::optional<AxisQuad> q = axis_quad(flat.c, false, false, 4096);
    ASSERT_TRUE(q);
    EXPECT_EQ(q->rect.h, 0);
}

// A 3 x 2 picture with distinct pixels: value = 10 * row + column.
SurfacePtr numbered() {
    SurfacePtr s = make_argb_surface(3, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x)
            static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = 0xff000000u | (10 * y + x);
    }
    return s;
}

std::vector<int> values(SDL_Surface* s) {
    std::vector<int> v;
    for (int y = 0; y < s->h; ++y) {
        for (int x = 0; x < s->w; ++x)
            v.push_back(static_cast<int>(static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] & 0xff));
    }
    return v;
}

TEST(TurnedPicture, LaysThePixelsOutAsEachTurnShowsThem) {
    // The picture:  0  1  2
    //              10 11 12
    struct Case {
        QuarterTurn turn;
        int w, h;
        std::vector<int> rows;
    };
    const Case cases[] = {
        {{false, false, false}, 3, 2, {0, 1, 2, 10, 11, 12}},
        {{false, true, false}, 3, 2, {2, 1, 0, 12, 11, 10}},  // mirrored
        {{false, false, true}, 3, 2, {10, 11, 12, 0, 1, 2}},  // upside down
        {{true, false, false}, 2, 3, {0, 10, 1, 11, 2, 12}},  // rows run down, top row on the left
        {{true, true, true}, 2, 3, {12, 2, 11, 1, 10, 0}},
    };
    SurfacePtr pic = numbered();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turn.code());
        SurfacePtr out = turned(pic.get(), c.turn);
        ASSERT_TRUE(out);
        EXPECT_EQ(out->w, c.w);
        EXPECT_EQ(out->h, c.h);
        EXPECT_EQ(values(out.get()), c.rows);
    }
}

TEST(TileCover, CopiesOpaqueTilesPlainlyBlendsMixedOnesAndSkipsClearOnes) {
    // Four 2 x 2 tiles in a row: opaque, opaque, clear, half-transparent; a second row all clear.
    SurfacePtr s = make_argb_surface(8, 4);
    auto px = [&](int x, int y) -> Uint32& { return static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x]; };
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) px(x, y) = 0xff102030u;
        px(6, y) = 0x80ffffffu;
    }
    const TileCover cover = tile_cover(s.get(), 2);
    ASSERT_EQ(cover.opaque.size(), 1u);  // the two opaque tiles merged along the row
    const SDL_Rect opaque{0, 0, 4, 2}, mixed{6, 0, 2, 2};
    EXPECT_TRUE(SDL_RectEquals(&cover.opaque[0], &opaque));
    ASSERT_EQ(cover.blended.size(), 1u);
    EXPECT_TRUE(SDL_RectEquals(&cover.blended[0], &mixed));
}

TEST(RotatedQuad, TakesSmallTurnedRectanglesOnlyAndTurnsTheirPictureAround) {
    const float c = 0.70710678f;
    // A 20 x 10 picture turned 45 degrees (its x axis down-right on the screen) around (50, 50).
    const Vec2 u{c, c}, v{c, -c};
    const Vec2 o = Vec2{50, 50} - u * 10 - v * 5;
    const Corners q45 = quad(o, u, v, 20, 10);
    const std::optional<RotatedQuad> q = rotated_quad(q45.c, false, false, 96 * 96);
    ASSERT_TRUE(q);
    EXPECT_EQ(q->picture_w, 20);
    EXPECT_EQ(q->picture_h, 10);
    EXPECT_EQ(q->angle, RotatedQuad::kAngleSteps / 8);
    EXPECT_FALSE(q->mirrored);
    // Its box holds the turned picture: about 21.2 pixels a side, centred where the quad is.
    EXPECT_NEAR(q->rect.x + q->rect.w / 2.0, 50, 1);
    EXPECT_NEAR(q->rect.y + q->rect.h / 2.0, 50, 1);
    EXPECT_NEAR(q->rect.w, 23, 1);

    const Corners big = quad(o, u, v, 200, 100);
    EXPECT_FALSE(rotated_quad(big.c, false, false, 96 * 96)) << "too large to make ahead";
    const Corners skewed{{{0, 0}, {20, 5}, {25, -5}, {5, -10}}};
    EXPECT_FALSE(rotated_quad(skewed.c, false, false, 96 * 96));

    // Unturned, the picture comes out as it went in (inside the one-pixel margin of its box).
    SurfacePtr pic = numbered();
    RotatedQuad upright;
    upright.picture_w = 3;
    upright.picture_h = 2;
    upright.rect = {0, 0, 3, 2};
    SurfacePtr same = rotated(pic.get(), upright);
    ASSERT_TRUE(same);
    EXPECT_EQ(values(same.get()), values(pic.get()));
    // A half turn reads it backwards.
    upright.angle = RotatedQuad::kAngleSteps / 2;
    SurfacePtr half = rotated(pic.get(), upright);
    ASSERT_TRUE(half);
    EXPECT_EQ(values(half.get()), (std::vector<int>{12, 11, 10, 2, 1, 0}));
}

}  // namespace
}  // namespace zel::sdl
