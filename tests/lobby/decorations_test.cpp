// The scenes' small decorations, each on an object of its own in a bare world.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/collider.h"
#include "engine/render_components.h"
#include "lobby/cambios_scenas.h"
#include "lobby/change_z.h"
#include "lobby/girar.h"
#include "lobby/lerp_vector.h"
#include "lobby/paren_color.h"
#include "platform/headless/headless_platform.h"

namespace zel {
namespace {

// Runs each decoration component for a short time and then reads the public state it left: active
// flags, position, rotation or colour. Tests build the World and wire the component's pointers by
// hand before HeadlessPlatform runs the frames, because the components work on whatever objects
// they are given. The flapper is the exception: its trigger and update are called directly, so its
// state can be read between two calls.
TEST(SceneGroups, EachSceneShowsItsGroupsAndAnUnknownSceneChangesNothing) {
    struct Case {
        const char* scene;
        bool lobby, torneo, fade, fondo;
    };
    // The last row is the unknown name: its groups stay as they were created, all active.
    const Case cases[] = {{"ruleta", false, false, true, true},
                          {"slot_all", true, true, false, true},
                          {"lobby", true, false, true, false},
                          {"demo", true, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        World w;
        // The builder runs for the scene being loaded, so the same objects appear under a
        // different scene name in each row and the name alone decides the result.
        w.register_scene(c.scene, [](World& world) {
            auto& s = world.create("CS").add<cambios_scenas>();
            s.LOBBY = &world.create("LOBBY");
            s.TORNEO = &world.create("TORNEO");
            s.FADE = &world.create("FADE");
            s.FONDO = &world.create("FONDO");
        });
        w.load_scene(c.scene);
        HeadlessPlatform p(w);
        p.run_frames(1);
        // Looked up again by name because the builder's pointers are local to it; active_self
        // reads the group's own flag.
        EXPECT_EQ(w.find_any("LOBBY")->active_self(), c.lobby);
        EXPECT_EQ(w.find_any("TORNEO")->active_self(), c.torneo);
        EXPECT_EQ(w.find_any("FADE")->active_self(), c.fade);
        EXPECT_EQ(w.find_any("FONDO")->active_self(), c.fondo);
    }
}

TEST(DelayedDepth, ComesForwardOneSecondAfterTheSceneStarts) {
    World w;
    GameObject& o = w.create("o");
    o.transform().set_local_position({1, 2, 3});
    o.add<changeZ>();
    HeadlessPlatform p(w);
    // Stops just short of the one second; the next 0.05 s bring the total to 1.03 and past it.
    p.run_seconds(0.98);
    EXPECT_EQ(o.transform().local_position().z, 3);
    p.run_seconds(0.05);
    // Only z changes; x and y keep the values set above.
    EXPECT_EQ(o.transform().local_position(), (Vec3{1, 2, -5}));
}

TEST(Rotator, TurnsEveryPeriodAndAtMostOnceAFrame) {
    // A period of zero or below has no schedule to follow, so it turns once in each frame.
    for (float lapsus : {0.1f, 0.0f, -1.0f}) {
        World w;
        GameObject& o = w.create("o");
        auto& g = o.add<girar>();
        g.lapsus = lapsus;
        g.velocidad = 1;
        HeadlessPlatform p(w);
        // The first frame is at time 0, so the 61st is at 1 s.
        p.run_frames(61);  // a second after the first frame's start
        const Vec3 e = o.transform().local_rotation().to_euler();
        const float turned = e.z;
        // Each turn adds 1: about 10 turns at a period of 0.1, about 60 at one a frame. The
        // tolerance admits one turn more or less at the edges.
        EXPECT_NEAR(turned, lapsus > 0 ? 10.0f : 60.0f, 1.01f) << lapsus;
    }
}

TEST(Flapper, SwingsOnANewPegAndHoldsOnTheSamePegTwice) {
    World w;
    GameObject& o = w.create("flapper");
    auto& f = o.add<lerpVector>();
    f.rb = &o;
    GameObject& peg = w.create("peg 3");
    Collider2D& c = peg.add<Collider2D>();
    f.on_trigger_enter(c);
    EXPECT_FLOAT_EQ(f.angulo, 2.5f);
    f.update();
    EXPECT_FLOAT_EQ(f.angulo, 2.475f);
    // The same collider twice in a row sets parar and leaves angulo alone; the update after it
    // then no longer lowers the value.
    f.on_trigger_enter(c);
    EXPECT_TRUE(f.parar);
    f.update();
    EXPECT_FLOAT_EQ(f.angulo, 2.475f);
}

TEST(ColourFollower, TakesTheParentsColourWhenItDiffers) {
    World w;
    GameObject& parent = w.create("parent");
    auto& ps = parent.add<SpriteRenderer>();
    GameObject& child = w.create("child", &parent);
    auto& cs = child.add<SpriteRenderer>();
    auto& follow = child.add<paren_color>();
    follow.mi_Sr = &cs;
    follow.parent_Sr = &ps;
    // Set before the first frame and unlike the child's colour in alpha too, so one frame must
    // copy the whole value.
    ps.color = {0.2f, 0.4f, 0.6f, 0.8f};
    HeadlessPlatform p(w);
    p.run_frames(1);
    EXPECT_EQ(cs.color, ps.color);
}

}  // namespace
}  // namespace zel
