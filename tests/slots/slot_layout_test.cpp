// The slot screen's orientation layout: the camera and the panels blend to the placements of the new
// orientation, a change asked for during another is dropped, and going back upright with the panels
// hidden hides them at once.
#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/render_components.h"
#include "settings/orientacion.h"
#include "slot_screen_fixture.h"
#include "state/keys.h"

namespace zel::testing {
namespace {

constexpr float kEps = 1e-4f;

// A slot screen that follows the device, on a screen of the given size.
struct TurningScreen : SlotScreen {
    explicit TurningScreen(Vec2 screen = {540, 960}) : SlotScreen(1) {
        store.set(keys::V0041, 1);
        if (screen == world.screen_size()) return;
        // The scene fits itself to the screen as it starts.
        platform.set_screen_size(screen);
        world.load_scene(kSlotScene);
        platform.run_seconds(0.5);
    }
    GameObject& obj(const char* name) {
        GameObject* o = world.find_any(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    Camera& camera() { return *obj("Main Camera").get<Camera>(); }
    LOAD_CARTEL& popups() { return get<LOAD_CARTEL>("LOAD_CARTEL"); }
    // Tilts the device and runs until the change it starts (about 0.37 s) is over.
    void turn(Vec3 a) {
        platform.tilt(a);
        platform.run_seconds(0.6);
    }
};

float roll(const GameObject& o) {
    const float z = o.transform().local_rotation().to_euler().z;
    return z > 180 ? z - 360 : z;
}

void expect_placed(GameObject& o, Vec3 position, Vec3 scale) {
    const Transform& t = o.transform();
    EXPECT_NEAR(t.local_position().x, position.x, kEps) << o.name();
    EXPECT_NEAR(t.local_position().y, position.y, kEps) << o.name();
    EXPECT_NEAR(t.local_position().z, position.z, kEps) << o.name();
    EXPECT_NEAR(t.local_scale().x, scale.x, kEps) << o.name();
    EXPECT_NEAR(t.local_scale().y, scale.y, kEps) << o.name();
    EXPECT_NEAR(t.local_scale().z, scale.z, kEps) << o.name();
}

void expect_landscape_panels(TurningScreen& s) {
    expect_placed(s.obj("FADE"), {0.73f, 1.2f, 0.35f}, {10, 0.825f, 1});
    expect_placed(s.obj("carteleslobby"), {-0.9f, -1.8f, 0}, {0.6f, 0.6f, 1});
    expect_placed(s.obj("torneo_float"), {-6.2f, 0, 0}, {1.05f, 1.05f, 1.05f});
    expect_placed(s.obj("INFO"), {-3.684f, -2.445f, 0}, {0.7364573f, 0.7364573f, 0.7364573f});
    expect_placed(s.obj("MARCADOR"), {-3.556f, 0.537f, -2}, {0.8f, 0.8f, 1});
}

void expect_portrait_panels(TurningScreen& s) {
    expect_placed(s.obj("FADE"), {0.73f, 5.33f, 0.35f}, {10, 1.775f, 1});
    expect_placed(s.obj("carteleslobby"), {0, 0, 0}, {1, 1, 1});
    expect_placed(s.obj("torneo_float"), {-0.2f, 0.37f, 0}, {1, 1, 1});
    expect_placed(s.obj("INFO"), {1.948f, 3.774f, -1.6f}, {1.090575f, 1.090575f, 1.090575f});
    expect_placed(s.obj("MARCADOR"), {2.007f, 5.507f, -2}, {1, 1, 1});
}

TEST(SlotLayout, TurningSidewaysAndBackReachesEachLayoutWithTheCameraFittedToTheScreen) {
    // On a phone's upright screen the picture rolls a quarter turn and the camera's size spans the
    // player's width; a screen already wider than tall needs no roll.
    struct Case {
        Vec2 screen;
        Vec3 tilt;
        float roll;
        float size;
    };
    const Case cases[] = {
        {{540, 960}, {-1, 0, 0}, 90, 4.8f * 960 / 540},
        {{540, 960}, {1, 0, 0}, -90, 4.8f * 960 / 540},
        {{960, 540}, {-1, 0, 0}, 0, 4.8f},
        {{960, 540}, {1, 0, 0}, 0, 4.8f},
        {{1080, 2400}, {-1, 0, 0}, 90, 4.8f * 960 / 540},  // shown in a 9:16 band across the middle
    };
    for (const Case& c : cases) {
        TurningScreen s(c.screen);
        const std::string at = std::to_string(c.tilt.x) + " on " + std::to_string(c.screen.x);
        s.turn(c.tilt);
        SLOT_C& slotc = s.slotc();
        EXPECT_FALSE(slotc.girandopantalla) << at;
        EXPECT_FALSE(slotc.POSICION_VERTICAL) << at;
        EXPECT_FLOAT_EQ(slotc.altura_cartel, -0.75f) << at;
        expect_landscape_panels(s);
        GameObject& cam = s.obj("Main Camera");
        expect_placed(cam, {-0.75f, 0, 0}, {1, 1, 1});
        EXPECT_NEAR(roll(cam), c.roll, 1e-3f) << at;
        EXPECT_NEAR(s.camera().size, c.size, kEps) << at;
        EXPECT_NEAR(cam.transform().position().z, -10, kEps) << at;
        EXPECT_EQ(s.popups().pasar_horizontal_requests(), 1) << at;

        s.turn({0, -1, 0});
        EXPECT_TRUE(slotc.POSICION_VERTICAL) << at;
        EXPECT_FLOAT_EQ(slotc.altura_cartel, 2.5f) << at;
        expect_portrait_panels(s);
        EXPECT_TRUE(s.obj("INFO").active_self()) << at;
        EXPECT_TRUE(s.obj("torneo_float").active_self()) << at;
        expect_placed(cam, {0, 0, 0}, {1, 1, 1});
        EXPECT_NEAR(roll(cam), 0, 1e-3f) << at;
        EXPECT_NEAR(s.camera().size, 4.8f, kEps) << at;
        EXPECT_EQ(s.popups().pasar_horizontal_requests(), 2) << at;
    }
}

TEST(SlotLayout, TheBlendAdvancesAFifthOfAStepEveryHundredthOfASecondAndRollsTheCameraSmoothly) {
    TurningScreen s;
    s.platform.tilt({-1, 0, 0});
    s.platform.run_frames(1);  // the change starts: t = 0
    SLOT_C& slotc = s.slotc();
    ASSERT_TRUE(slotc.girandopantalla);
    EXPECT_NEAR(s.obj("FADE").transform().local_position().y, 5.33f, kEps);
    s.platform.run_frames(10);  // t = 0.5
    EXPECT_TRUE(slotc.girandopantalla);
    EXPECT_NEAR(s.obj("FADE").transform().local_position().y, (5.33f + 1.2f) / 2, kEps);
    EXPECT_NEAR(s.obj("MARCADOR").transform().local_scale().x, 0.9f, kEps);
    EXPECT_NEAR(s.obj("Main Camera").transform().local_position().x, -0.375f, kEps);
    EXPECT_NEAR(roll(s.obj("Main Camera")), 45, 1e-2f);
    EXPECT_NEAR(s.camera().size, (4.8f + 4.8f * 960 / 540) / 2, kEps);
    s.platform.run_frames(11);  // t = 1.05, the last placement
    EXPECT_TRUE(slotc.girandopantalla);
    s.platform.run_frames(1);
    EXPECT_FALSE(slotc.girandopantalla);
}

TEST(SlotLayout, AChangeAskedForWhileAnotherRunsIsDropped) {
    TurningScreen s;
    s.platform.tilt({-1, 0, 0});
    s.platform.run_frames(3);
    s.slotc().HORIZONTAL(false, false);
    s.platform.run_seconds(0.6);
    EXPECT_FALSE(s.slotc().POSICION_VERTICAL);
    expect_landscape_panels(s);
    EXPECT_TRUE(s.obj("INFO").active_self());
    EXPECT_EQ(s.popups().pasar_horizontal_requests(), 1);
    // Once it is over the same request is heard.
    s.slotc().HORIZONTAL(false, false);
    s.platform.run_seconds(0.6);
    EXPECT_TRUE(s.slotc().POSICION_VERTICAL);
}

TEST(SlotLayout, BackUprightWithThePanelsHiddenHidesThemAtOnceAndLeavesThemWhereTheyWere) {
    TurningScreen s;
    s.turn({-1, 0, 0});
    s.store.set(keys::V0041, 0);  // automatic rotation switched off: back upright
    s.platform.run_frames(1);
    EXPECT_FALSE(s.obj("INFO").active_self());
    EXPECT_FALSE(s.obj("torneo_float").active_self());
    EXPECT_NEAR(s.obj("FADE").transform().local_position().y, 1.2f, kEps);  // the blend has only begun
    s.platform.run_seconds(0.6);
    EXPECT_TRUE(s.slotc().POSICION_VERTICAL);
    expect_placed(s.obj("FADE"), {0.73f, 5.33f, 0.35f}, {10, 1.775f, 1});
    expect_placed(s.obj("INFO"), {-3.684f, -2.445f, 0}, {0.7364573f, 0.7364573f, 0.7364573f});
    expect_placed(s.obj("torneo_float"), {-6.2f, 0, 0}, {1.05f, 1.05f, 1.05f});
    EXPECT_NEAR(s.camera().size, 4.8f, kEps);
}

TEST(SlotLayout, TheUpsideDownPictureIsTheUprightLayoutRolledHalfARound) {
    TurningScreen s;
    s.turn({0, 1, 0});
    EXPECT_TRUE(s.slotc().POSICION_VERTICAL);
    EXPECT_NEAR(std::fabs(roll(s.obj("Main Camera"))), 180, 1e-3f);
    EXPECT_NEAR(s.camera().size, 4.8f, kEps);
    expect_portrait_panels(s);
}

}  // namespace
}  // namespace zel::testing
