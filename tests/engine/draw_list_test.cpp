// Projection of sprites through cameras (size, upside down, viewport, roll) and the drawing order.
#include <gtest/gtest.h>

#include "engine/draw_list.h"
#include "engine/world.h"

namespace zel {
namespace {

struct DrawListTest : ::testing::Test {
    World w;
    Camera* cam = nullptr;
    void SetUp() override {
        w.set_screen_size({200, 400});
        GameObject& c = w.create("Main Camera");
        c.transform().set_local_position({0, 0, -10});
        cam = &c.add<Camera>();
        cam->size = 10;  // 20 units over 400 pixels: 20 px per unit
    }
    SpriteRenderer& sprite(const char* name, Vec3 at, int order = 0) {
        GameObject& o = w.create(name);
        o.transform().set_local_position(at);
        auto& s = o.add<SpriteRenderer>();
        s.sprite = {"sheet", name};
        s.size = {2, 1};
        s.order = order;
        return s;
    }
    static void expect_at(Vec2 p, float x, float y) {
        EXPECT_NEAR(p.x, x, 1e-3f);
        EXPECT_NEAR(p.y, y, 1e-3f);
    }
};

TEST_F(DrawListTest, SpritesProjectThroughTheCameraSizeAndItsUpsideDownTurn) {
    sprite("a", {1, 2, 0});
    DrawList dl = build_draw_list(w);
    ASSERT_EQ(dl.item_count(), 1u);
    const DrawItem& it = dl.passes[0].items[0];
    // Bottom-left corner (0, 1.5) in world: x 100 + 0, y 200 - 1.5 * 20.
    expect_at(it.corners[0], 100, 170);
    expect_at(it.corners[2], 140, 150);
    EXPECT_NEAR(it.pixels_per_unit, 20, 1e-4f);
    cam->size = -10;
    dl = build_draw_list(w);
    expect_at(dl.passes[0].items[0].corners[0], 100, 230);
    expect_at(dl.passes[0].items[0].corners[2], 60, 250);
}

TEST_F(DrawListTest, ViewportAndRollPlaceThePicture) {
    cam->viewport = {0.5f, 0.5f, 0.5f, 0.5f};  // top-right quarter: x 100..200, y 0..200 on screen
    sprite("a", {0, 0, 0});
    DrawList dl = build_draw_list(w);
    ASSERT_EQ(dl.passes.size(), 1u);
    EXPECT_FLOAT_EQ(dl.passes[0].viewport.x, 100);
    EXPECT_FLOAT_EQ(dl.passes[0].viewport.y, 0);
    // 200 pixels for 20 units now: 10 px per unit, centred at (150, 100).
    expect_at(dl.passes[0].items[0].corners[0], 140, 105);
    cam->viewport = {};
    cam->object().transform().set_local_euler({0, 0, 90});
    dl = build_draw_list(w);
    // The camera rolled a quarter turn to the left, so the world turns right on screen: world +x points
    // down the screen and +y to the right. The corner (1, -0.5) lands at (100 - 10, 200 + 20).
    expect_at(dl.passes[0].items[0].corners[1], 90, 220);
}

TEST_F(DrawListTest, OrderThenDepthThenCreationDecideWhatIsOnTop) {
    sprite("late_low", {0, 0, 0}, -1);
    sprite("near", {0, 0, -1});
    sprite("far", {0, 0, 5});
    sprite("same_as_near", {0, 0, -1});
    sprite("hidden", {0, 0, 0}).color.a = 0;
    sprite("offscreen", {100, 0, 0});
    DrawList dl = build_draw_list(w);
    std::vector<std::string> names;
    for (const auto& it : dl.passes[0].items) names.push_back(it.sprite->sprite.name);
    EXPECT_EQ(names, (std::vector<std::string>{"late_low", "far", "near", "same_as_near"}));
}

TEST_F(DrawListTest, LayerMasksAndCameraDepthSplitThePasses) {
    GameObject& ui = w.create("UI Camera");
    auto& uicam = ui.add<Camera>();
    uicam.depth = 1;
    uicam.layer_mask = 1u << 5;
    cam->layer_mask = ~(1u << 5);
    sprite("world", {0, 0, 0});
    sprite("button", {0, 0, 0}).object().layer = 5;
    DrawList dl = build_draw_list(w);
    ASSERT_EQ(dl.passes.size(), 2u);
    EXPECT_EQ(dl.passes[0].camera, cam);
    ASSERT_EQ(dl.passes[1].items.size(), 1u);
    EXPECT_EQ(dl.passes[1].items[0].sprite->sprite.name, "button");
}

}  // namespace
}  // namespace zel
