// The orientation handler: which accelerometer readings turn the picture (strict bounds on every side),
// sideways only on the slot screen, the camera turn elsewhere, the automatic-rotation setting and the
// bonus games' lock.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/game_object.h"
#include "engine/render_components.h"
#include "settings/orientacion.h"
#include "slots/slot_screen_fixture.h"
#include "state/keys.h"

namespace zel::testing {
namespace {

// Looked up by name on each call, so after a scene load it gives the new scene's handler. The
// result is dereferenced unchecked: the scene must hold the object with its component.
ORIENTACION& handler(World& w) {
    return *w.find("accelerometro")->get<ORIENTACION>();
}

// Tells a position that was not stored apart from a stored 0, which a plain get could hide.
std::optional<int> stored_position(const PrefStore& store) {
    if (!store.has(keys::DEV_POS)) return std::nullopt;
    return store.get(keys::DEV_POS);
}

std::string reading(Vec3 a) {
    return "(" + std::to_string(a.x) + ", " + std::to_string(a.y) + ")";
}

// A device reading and the state expected after holding it. DEV_POS is 0 upright, 2 upside down
// and -1 sideways; only the sign of POSICION_H, 90 or -90, tells the two sideways turns apart.
struct Reading {
    Vec3 a;
    int dev_pos;
    int posicion_h;
};

TEST(Orientacion, OnTheSlotScreenEachReadingTurnsThePictureOnlyStrictlyInsideItsBounds) {
    // A turn needs x and y each less than 0.2 away from the exact pose. For upside down, (0, 1), a
    // y of 0.81 or 1.19 turns the picture, while 0.8 and 1.2 lie on the bound and do not. Rows
    // that match no pose expect 0, because the screen opened upright and stays so.
    const Reading cases[] = {
        {{0.05f, -0.05f, -1}, 0, 0},  // flat on a table
        {{0, -1, 0}, 0, 0},           // upright
        {{0.19f, -1.19f, 0}, 0, 0},
        {{0, 1, 0}, 2, 180},  // upside down
        {{-0.19f, 0.81f, 0}, 2, 180},
        {{0, 1.19f, 0}, 2, 180},
        {{0, 0.8f, 0}, 0, 0},
        {{0, 1.2f, 0}, 0, 0},
        {{0.2f, 1, 0}, 0, 0},
        {{-0.2f, 1, 0}, 0, 0},
        {{-1, 0, 0}, -1, 90},  // on its side, top to the left
        {{-0.81f, 0.19f, 0}, -1, 90},
        {{-1.19f, -0.19f, 0}, -1, 90},
        {{-0.8f, 0, 0}, 0, 0},
        {{-1.2f, 0, 0}, 0, 0},
        {{-1, 0.2f, 0}, 0, 0},
        {{-1, -0.2f, 0}, 0, 0},
        {{1, 0, 0}, -1, -90},  // top to the right
        {{0.81f, -0.19f, 0}, -1, -90},
        {{0.8f, 0, 0}, 0, 0},
        {{1.2f, 0, 0}, 0, 0},
    };
    for (const Reading& c : cases) {
        // A new screen for each reading, so that a position reached or stored by one row cannot
        // affect the next.
        SlotScreen s(1);  // opened upright
        s.store.set(keys::V0041, 1);
        s.platform.tilt(c.a);
        s.platform.run_seconds(0.6);
        const ORIENTACION& o = handler(s.world);
        EXPECT_EQ(o.DEV_POS, c.dev_pos) << reading(c.a);
        EXPECT_EQ(o.POSICION_H, c.posicion_h) << reading(c.a);
        // Only upright and upside down are remembered; sideways is not.
        EXPECT_EQ(stored_position(s.store), c.dev_pos == 2 ? 2 : 0) << reading(c.a);
        // Upside down still counts as vertical; only the sideways position clears this flag.
        EXPECT_EQ(s.slotc().POSICION_VERTICAL, c.dev_pos != -1) << reading(c.a);
    }
}

TEST(Orientacion, AutomaticRotationOffOrTheBonusLockBringsASidewaysPictureUprightButNotAnUpsideDownOne) {
    // Automatic rotation switched off while upside down: it stays upside down.
    {
        SlotScreen s(1);
        s.store.set(keys::V0041, 1);
        s.platform.tilt({0, 1, 0});
        s.platform.run_seconds(0.6);
        // Switched off only after the turn, and then the device is tilted sideways: neither the
        // setting nor the new reading may move the picture from 2.
        s.store.set(keys::V0041, 0);
        s.platform.tilt({-1, 0, 0});
        s.platform.run_seconds(0.6);
        EXPECT_EQ(handler(s.world).DEV_POS, 2);
        EXPECT_EQ(handler(s.world).POSICION_H, 180);
        EXPECT_EQ(s.store.get(keys::DEV_POS), 2);
        EXPECT_TRUE(s.slotc().POSICION_VERTICAL);
    }
    // Sideways, then the setting off, a setting other than 1, or the lock: back upright.
    struct Hold {
        const char* what;
        // A plain function pointer is enough, since the lambdas capture nothing and are handed the
        // screen made inside the loop.
        void (*apply)(SlotScreen&);
    };
    const Hold holds[] = {
        {"setting off", [](SlotScreen& s) { s.store.set(keys::V0041, 0); }},
        {"setting 2", [](SlotScreen& s) { s.store.set(keys::V0041, 2); }},
        {"setting missing", [](SlotScreen& s) { s.store.erase(keys::V0041); }},
        {"bonus lock", [](SlotScreen& s) { handler(s.world).bloqueo = true; }},
    };
    for (const Hold& h : holds) {
        SlotScreen s(1);
        s.store.set(keys::V0041, 1);
        s.platform.tilt({-1, 0, 0});
        s.platform.run_seconds(0.6);
        // Fatal, because a picture that had not turned sideways would pass the upright checks
        // below without showing anything.
        ASSERT_EQ(handler(s.world).DEV_POS, -1) << h.what;
        // The tilt is left sideways, so the return to upright can come only from the hold.
        h.apply(s);
        s.platform.run_seconds(0.6);
        EXPECT_EQ(handler(s.world).DEV_POS, 0) << h.what;
        EXPECT_EQ(handler(s.world).POSICION_H, 0) << h.what;
        EXPECT_EQ(stored_position(s.store), 0) << h.what;
        EXPECT_TRUE(s.slotc().POSICION_VERTICAL) << h.what;
        EXPECT_FALSE(s.world.find_any("INFO")->active_self()) << h.what;
        // Still held sideways, it does not turn again while held.
        s.platform.run_seconds(0.6);
        EXPECT_EQ(handler(s.world).DEV_POS, 0) << h.what;
    }
    // The lock lifted, the picture follows the device again.
    SlotScreen s(1);
    s.store.set(keys::V0041, 1);
    // Locked before the tilt, so the sideways reading finds the lock already in place. Lifting it
    // later, with no new tilt, must be enough to start the turn.
    handler(s.world).bloqueo = true;
    s.platform.tilt({-1, 0, 0});
    s.platform.run_seconds(0.6);
    EXPECT_EQ(handler(s.world).DEV_POS, 0);
    handler(s.world).bloqueo = false;
    s.platform.run_seconds(0.6);
    EXPECT_EQ(handler(s.world).DEV_POS, -1);
    EXPECT_FALSE(s.slotc().POSICION_VERTICAL);
}

TEST(Orientacion, AnUpsideDownPictureCarriesOverASlotScreenReload) {
    SlotScreen s(1);
    s.store.set(keys::V0041, 1);
    s.platform.tilt({0, 1, 0});
    s.platform.run_seconds(0.6);
    s.world.load_scene("slot_all");
    s.platform.run_frames(2);
    // The handler is fetched again here, as a reference taken before the load would belong to the
    // old scene.
    EXPECT_EQ(handler(s.world).DEV_POS, 2);
    // The sign of the camera size carries the turn: 4.8 is upright and -4.8 upside down.
    EXPECT_FLOAT_EQ(s.world.main_camera()->size, -4.8f);
    s.platform.tilt({0, -1, 0});
    s.platform.run_seconds(0.6);
    EXPECT_EQ(handler(s.world).DEV_POS, 0);
    EXPECT_FLOAT_EQ(s.world.main_camera()->size, 4.8f);
}

// A scene other than the slot screen: a camera and the handler with a straight-line turn.
class OtherScene {
public:
    // The setting, the tilt and any stored position are in place before the scene loads, so the
    // handler starts with them. Without a stored value the key stays unset.
    explicit OtherScene(std::optional<int> stored = std::nullopt, Vec3 held = {0, -1, 0})
        : store(session.store()), world(session.world()), platform(world) {
        store.set(keys::V0041, 1);
        platform.tilt(held);
        if (stored) store.set(keys::DEV_POS, *stored);
        world.register_scene("ruleta", [](World& w) {
            GameObject& cam = w.create("Main Camera");
            cam.transform().set_local_position({0, 0, -10});
            cam.add<Camera>().size = 5;
            // With this straight line the camera size at fraction a of the turn is 5 - 10a, which
            // lets the tests work out the values in between.
            w.create("accelerometro").add<ORIENTACION>().curva = AnimationCurve::linear(0, 0, 1, 1);
        });
        world.load_scene("ruleta");
        platform.run_frames(1);
    }
    float size() const { return world.main_camera()->size; }
    ORIENTACION& orientacion() { return handler(world); }

    // Declared first because the references and the platform are initialised from it, in the order
    // of declaration; it is also destroyed last.
    GameSession session;
    PrefStore& store;
    World& world;
    HeadlessPlatform platform;
};

TEST(Orientacion, ElsewhereTheCameraTurnsThroughItsCurveAndSidewaysChangesNothing) {
    OtherScene s;
    s.platform.tilt({-1, 0, 0});
    s.platform.run_seconds(0.6);
    EXPECT_EQ(s.orientacion().DEV_POS, 0);
    EXPECT_EQ(s.orientacion().POSICION_H, 0);
    EXPECT_FLOAT_EQ(s.size(), 5);

    s.platform.tilt({0, 1, 0});
    // The first frame only begins the turn, so the size is still 5. Each later frame adds 0.05 to
    // a: after five, 5 - 10 * 0.25 = 2.5, and after fifteen more, -5.
    s.platform.run_frames(1);  // a = 0
    EXPECT_FLOAT_EQ(s.size(), 5);
    s.platform.run_frames(5);  // a = 0.25
    EXPECT_NEAR(s.size(), 2.5f, 1e-4f);
    s.platform.run_frames(15);  // a = 1
    EXPECT_NEAR(s.size(), -5, 1e-4f);
    // One more frame settles the size on its end value, so the comparison no longer needs the
    // wider tolerance.
    s.platform.run_frames(1);
    EXPECT_FLOAT_EQ(s.size(), -5);
    EXPECT_EQ(s.orientacion().DEV_POS, 2);
    EXPECT_EQ(s.orientacion().POSICION_H, 180);
    EXPECT_EQ(s.store.get(keys::DEV_POS), 2);

    s.platform.tilt({0, -1, 0});
    s.platform.run_seconds(0.6);
    EXPECT_FLOAT_EQ(s.size(), 5);
    EXPECT_EQ(s.orientacion().DEV_POS, 0);
    EXPECT_EQ(s.store.get(keys::DEV_POS), 0);
}

TEST(Orientacion, AStoredUpsideDownStartsTheSceneUpsideDown) {
    OtherScene turned(2, {0, 1, 0});
    EXPECT_EQ(turned.orientacion().DEV_POS, 2);
    // Already -5 after the single frame the constructor runs: a stored position is applied at
    // once, not played as a turn.
    EXPECT_FLOAT_EQ(turned.size(), -5);
    turned.platform.run_seconds(0.3);  // still held so: nothing turns
    EXPECT_FLOAT_EQ(turned.size(), -5);

    OtherScene upright(0);
    EXPECT_EQ(upright.orientacion().DEV_POS, 0);
    EXPECT_FLOAT_EQ(upright.size(), 5);
}

}  // namespace
}  // namespace zel::testing
