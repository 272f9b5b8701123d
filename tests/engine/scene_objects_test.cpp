// Object tree, transforms, finding by name and path, templates, destroy and scene loads.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "support/world_fixture.h"

namespace zel {
namespace {

using testing::kStep;
using testing::Probe;
using testing::run_frames;

// Drives a World through small object trees, stepping frames and checking what objects and
// components show afterwards. Component behaviour comes from small local types or from Probe
// callbacks, which record into locals of the test. Timing matters: a callback that destroys an
// object or asks for a scene load runs in the middle of a frame, and its results are read once the
// stepping call has returned. Positions are compared axis by axis within 1e-4, since composed
// rotations seldom come out exact.
void expect_near(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Transforms, WorldPositionComposesParentsPositionRotationAndScale) {
    World w;
    GameObject& parent = w.create("parent");
    parent.transform().set_local_position({10, 0, 0});
    parent.transform().set_local_euler({0, 0, 90});
    parent.transform().set_local_scale({2, 2, 2});
    GameObject& child = w.create("child", &parent);
    child.transform().set_local_position({1, 0, 0});
    // Scale applies first, then rotation, then the offset: (1, 0, 0) doubles to (2, 0, 0), turns
    // 90 degrees to (0, 2, 0) and lands at (10, 2, 0).
    expect_near(child.transform().position(), {10, 2, 0});
    child.transform().set_position({0, 0, 0});
    expect_near(child.transform().position(), {0, 0, 0});
    // The setter runs the same chain backwards: (0, 0, 0) less (10, 0, 0) is (-10, 0, 0), turned
    // back by 90 degrees is (0, 10, 0), halved is (0, 5, 0).
    expect_near(child.transform().local_position(), {0, 5, 0});
}

TEST(Transforms, EulerAnglesRoundTripAndLocalRotationTurnsAboutTheAxle) {
    for (Vec3 e : {Vec3{0, 0, 0}, Vec3{30, 0, 0}, Vec3{0, 45, 0}, Vec3{0, 0, 315}, Vec3{10, 20, 30}}) {
        expect_near(Quat::euler(e).to_euler(), e);
    }
    Transform t;
    for (int i = 0; i < 9; ++i) t.rotate_local({1, 0, 0}, -10);
    // Nine turns of -10 make -90, which reads back as 270, just as 315 above must not come back as
    // -45.
    expect_near(t.local_euler(), {270, 0, 0});
}

TEST(Transforms, ReparentingKeepsTheWorldPlaceWhenAsked) {
    World w;
    GameObject& a = w.create("a");
    a.transform().set_local_position({5, 5, 0});
    a.transform().set_local_euler({0, 0, 30});
    GameObject& b = w.create("b");
    b.transform().set_local_position({1, 2, 3});
    // The parent is both shifted and turned, so the local position has to be recomputed for the
    // world position to stay at (1, 2, 3).
    b.set_parent(&a, true);
    expect_near(b.transform().position(), {1, 2, 3});
    b.set_parent(nullptr, true);
    expect_near(b.transform().local_position(), {1, 2, 3});
    a.set_parent(&b);
    b.set_parent(&a);  // would make a loop: refused
    EXPECT_EQ(b.parent(), nullptr);
}

// A component whose update() is the base's leaves the update list; one with an update of its own, or
// one it inherits, is called every frame it is active, whatever sits beside it.
struct Ticker : ComponentOf<Ticker> {
    // A pointer, so a clone shares the counter of its original. It must be set before the first
    // frame, because update() dereferences it unchecked.
    int* ticks = nullptr;
    void update() override { ++*ticks; }
};
struct Quiet : ComponentOf<Quiet> {};
// Declares no update() of its own, to prove that an inherited override still counts. clone() is
// overridden so that a copy is an InheritsTicks and not a plain Ticker.
struct InheritsTicks : Ticker {
    std::unique_ptr<Component> clone() const override { return std::make_unique<InheritsTicks>(*this); }
};

TEST(Update, OnlyComponentsWithAnUpdateOfTheirOwnAreCalledAndNoneIsMissed) {
    World w;
    int a = 0, b = 0, late = 0;
    GameObject& o = w.create("o");
    o.add<Quiet>();
    o.add<Ticker>().ticks = &a;
    o.add<Quiet>();
    o.add<InheritsTicks>().ticks = &b;
    run_frames(w, 5);
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 5);
    o.set_active(false);
    run_frames(w, 2);
    o.set_active(true);
    o.add<Ticker>().ticks = &late;  // starts in the next frame and ticks in it
    run_frames(w, 3);
    EXPECT_EQ(a, 8);
    EXPECT_EQ(b, 8);
    EXPECT_EQ(late, 3);
    const GameObject& copy = w.instantiate(o);
    run_frames(w, 2);
    // Two frames with the original and the copy both ticking add 4 to the 8 counted so far.
    EXPECT_EQ(a, 12) << "the copy ticks into the same counter";
    EXPECT_TRUE(copy.active_in_hierarchy());
}

// Components that start late (their object shown later, or added later) still update in object
// creation order, then component order, among those that started long before.
TEST(Update, LateStartersTakeTheirPlaceInCreationOrder) {
    World w;
    std::vector<std::string> order;
    auto logger = [&order](const std::string& name) {
        // The name is captured by value because the returned callback outlives the logger's
        // parameter, while order is shared by reference.
        return [&order, name](Probe&) { order.push_back(name); };
    };
    GameObject& a = w.create("a");
    GameObject& b = w.create("b");
    GameObject& c = w.create("c");
    a.add<Probe>().on_update = logger("a1");
    b.add<Probe>().on_update = logger("b1");
    c.add<Probe>().on_update = logger("c1");
    // Switched off before any frame has run, so a1 has not started when b1 and c1 do.
    a.set_active(false);
    run_frames(w, 2);
    a.set_active(true);
    b.add<Probe>().on_update = logger("b2");
    // Drops the entries of the first two frames, leaving one frame in which old and late starters
    // run together.
    order.clear();
    run_frames(w, 1);
    EXPECT_EQ(order, (std::vector<std::string>{"a1", "b1", "b2", "c1"}));
}

TEST(Finding, ByNameSkipsInactiveObjectsAndPathsWalkChildren) {
    World w;
    GameObject& ruleta = w.create("RULETA");
    GameObject& eje = w.create("EJE (1)", &ruleta);
    GameObject& marcador = w.create("MARCADOR", &eje);
    GameObject& script = w.create("SCRIPT", &marcador);
    EXPECT_EQ(w.find("RULETA/EJE (1)/MARCADOR/SCRIPT"), &script);
    EXPECT_EQ(w.find("SCRIPT"), &script);
    EXPECT_EQ(w.find("RULETA/MARCADOR"), nullptr);
    eje.set_active(false);
    // The object's own flag is untouched; it is hidden because an ancestor is inactive.
    EXPECT_EQ(w.find("SCRIPT"), nullptr);
    EXPECT_EQ(w.find_any("RULETA/EJE (1)/MARCADOR/SCRIPT"), &script);
    // A second object of the same name: the first active one in creation order wins.
    GameObject& twin = w.create("SCRIPT");
    EXPECT_EQ(w.find("SCRIPT"), &twin);
    eje.set_active(true);
    EXPECT_EQ(w.find("SCRIPT"), &script);
    twin.tag = "T";
    script.tag = "T";
    EXPECT_EQ(w.find_all_with_tag("T").size(), 2u);
}

struct Holder : ComponentOf<Holder> {
    GameObject* target = nullptr;
    int value = 0;
    // The map leads from originals to their copies. A target outside the copied tree is not in it
    // and keeps pointing at the original object.
    void remap(const CloneMap& m) override {
        if (auto it = m.find(target); it != m.end()) target = it->second;
    }
};

TEST(Templates, InstantiateCopiesTheTreeNamesTheCopyCloneAndRepointsInnerReferences) {
    World w;
    GameObject& tmpl = w.create_template("coin");
    GameObject& face = w.create("face", &tmpl);
    Holder& h = tmpl.add<Holder>();
    h.target = &face;
    h.value = 7;
    face.transform().set_local_position({0, 1, 0});
    EXPECT_EQ(w.find("coin"), nullptr) << "templates are not part of the scene";
    EXPECT_FALSE(tmpl.active_in_hierarchy());

    GameObject& copy = w.instantiate(tmpl);
    EXPECT_EQ(copy.name(), "coin(Clone)");
    EXPECT_EQ(w.find("coin(Clone)"), &copy);
    ASSERT_NE(copy.child("face"), nullptr);
    Holder* ch = copy.get<Holder>();
    ASSERT_NE(ch, nullptr);
    EXPECT_EQ(ch->value, 7);
    EXPECT_EQ(ch->target, copy.child("face"));
    expect_near(copy.child("face")->transform().position(), {0, 1, 0});
    // A copy of a copy is named after the copy.
    EXPECT_EQ(w.instantiate(copy).name(), "coin(Clone)(Clone)");
}

TEST(Destroy, HappensAtTheEndOfTheFrameChildrenFirstAndRefsNoticeIt) {
    World w;
    std::vector<std::string> log;
    GameObject& root = w.create("root");
    GameObject& kid = w.create("kid", &root);
    root.add<Probe>().on_destroyed = [&](Probe&) { log.push_back("root"); };
    kid.add<Probe>().on_destroyed = [&](Probe&) { log.push_back("kid"); };
    ObjectRef ref = &kid;
    // The killer stands outside the doomed tree, so destroying root does not take it along.
    Probe& killer = w.create("killer").add<Probe>();
    bool seen_in_frame = false;
    killer.on_update = [&](Probe& p) {
        // Frames count from 0, so this acts in the second of the two frames run below.
        if (p.world().clock().frame_count() != 1) return;
        p.world().destroy(root);
        // Becomes true if the kid is already missing right after destroy(), which is why false is
        // expected below.
        seen_in_frame = p.world().find("kid") == nullptr;  // still there until the frame ends
    };
    run_frames(w, 2);
    EXPECT_FALSE(seen_in_frame);
    EXPECT_EQ(log, (std::vector<std::string>{"kid", "root"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(w.find("kid"), nullptr);
}

TEST(Destroy, AComponentRefFollowsItsObjectAndEmptiesWhenTheObjectDestroysItself) {
    World w;
    GameObject& banner = w.create("banner");
    Probe& own = banner.add<Probe>();
    ComponentRef<Probe> held = &own;
    own.on_update = [&](Probe& p) {
        // Frame 2 is the third one: the first run of two frames leaves the object alive, and the
        // single frame after it destroys it.
        if (p.world().clock().frame_count() == 2) p.world().destroy(p.object());
    };
    run_frames(w, 2);
    ASSERT_EQ(held.get(), &own) << "the behaviour while its object lasts";
    run_frames(w, 1);
    EXPECT_FALSE(held);
    EXPECT_EQ(held.get(), nullptr);
    // Called by name to look at the raw pointer without dereferencing it.
    EXPECT_EQ(held.operator->(), nullptr);
    EXPECT_FALSE(ComponentRef<Probe>()) << "an empty reference stays empty";
}

TEST(SceneLoad, DestroysEverythingButKeptObjectsAndBuildsTheNewScene) {
    World w;
    int built = 0;
    w.register_scene("slot_all", [&](World& world) {
        ++built;
        world.create("SLOTS");
    });
    EXPECT_TRUE(w.load_scene("slot_all"));  // outside a frame: at once
    EXPECT_EQ(built, 1);
    GameObject& iap = w.create("IAP");
    w.keep_across_loads(iap);
    w.create("scratch");
    Probe& p = w.find("SLOTS")->add<Probe>();
    p.on_update = [](Probe& self) {
        // The request comes from an object that the load itself destroys, in the middle of its
        // update. The rebuilt "SLOTS" has no Probe, so it does not ask again.
        if (self.world().clock().frame_count() == 0) self.world().load_scene("slot_all");
    };
    w.step(kStep);
    EXPECT_EQ(built, 2);
    EXPECT_NE(w.find("IAP"), nullptr);
    EXPECT_EQ(w.find("scratch"), nullptr);
    EXPECT_EQ(w.scene_name(), "slot_all");
    EXPECT_FALSE(w.load_scene("nowhere"));
}

}  // namespace
}  // namespace zel
