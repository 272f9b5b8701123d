// Trigger sensors (2D and 3D) and the 2D ray cast used for touch.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/draw_list.h"
#include "support/world_fixture.h"

namespace zel {
namespace {

using testing::kStep;
using testing::Probe;

// Checks collider overlaps by stepping a World and reading the strings that Probe components
// append, such as "body>enter:A", where the name before the arrow is the object that was told.
// box2d builds an object with a Collider2D and a Probe, and takes a null event list where a test
// does not look at that object's side. Events compare a frame with the one before it, so positions
// and switches are set first and step then reports the difference. One 3D test adds a plain scan
// as a reference, and the ray tests query the world without stepping.
GameObject& box2d(World& w, const std::string& name, Vec3 at, Vec2 size, bool trigger,
                  std::vector<std::string>* events) {
    GameObject& o = w.create(name);
    o.transform().set_local_position(at);
    auto& c = o.add<Collider2D>();
    c.size = size;
    c.is_trigger = trigger;
    o.add<Probe>().events = events;
    return o;
}

TEST(Sensors2D, ABodyCrossingTwoSensorsEntersAndLeavesEachInTurn) {
    World w;
    std::vector<std::string> ev;
    box2d(w, "A", {0, 0, 0}, {1, 1}, true, nullptr);
    box2d(w, "B", {3, 0, 0}, {1, 1}, true, nullptr);
    GameObject& body = box2d(w, "body", {-2, 0, 0}, {0.5f, 0.5f}, false, &ev);
    // The half widths add up to 0.75, so the body touches A for x from -0.75 to 0.75 and B from
    // 2.25 to 3.75. The gap between them is what puts the exit from A ahead of the entry into B.
    for (int i = 0; i <= 60; ++i) {
        {
            Vec3 v = body.transform().local_position();
            // Computed from the frame index and not added up, so rounding does not build up over
            // the 61 steps.
            v.x = -2 + static_cast<float>(i) * 0.1f;
            body.transform().set_local_position(v);
        }  // from x -2 to 4
        w.step(kStep);
    }
    EXPECT_EQ(ev, (std::vector<std::string>{"body>enter:A", "body>exit:A", "body>enter:B", "body>exit:B"}));
}

TEST(Sensors2D, OverlappingBothAtOnceEntersBothThenLeavesInOrder) {
    World w;
    std::vector<std::string> ev;
    box2d(w, "A", {0, 0, 0}, {2, 2}, true, &ev);
    box2d(w, "B", {0.5f, 0, 0}, {2, 2}, true, &ev);
    GameObject& body = box2d(w, "body", {10, 0, 0}, {0.5f, 0.5f}, false, nullptr);
    w.step(kStep);
    // At 0.25 the body lies inside both A, which spans -1 to 1, and B, which spans -0.5 to 1.5, so
    // both entries fall in one frame.
    body.transform().set_local_position({0.25f, 0, 0});
    w.step(kStep);
    body.transform().set_local_position({10, 0, 0});
    w.step(kStep);
    // Each sensor is told about the body; the two sensors also overlap each other from the first frame.
    std::vector<std::string> expected{"A>enter:B",    "B>enter:A",   "A>enter:body",
                                      "B>enter:body", "A>exit:body", "B>exit:body"};
    EXPECT_EQ(ev, expected);
}

TEST(Sensors2D, MasksHiddenObjectsAndDestroyedCollidersRaiseNothing) {
    World w;
    std::vector<std::string> ev;
    GameObject& s = box2d(w, "S", {0, 0, 0}, {1, 1}, true, &ev);
    GameObject& a = box2d(w, "a", {0, 0, 0}, {1, 1}, false, nullptr);
    a.get<Collider2D>()->category = 2;
    // Category 2 and mask 1 share no bit, so the pair is ignored although the boxes coincide. The
    // later object b keeps its default category, which this mask lets through.
    s.get<Collider2D>()->mask = 1;
    w.step(kStep);
    EXPECT_TRUE(ev.empty());
    GameObject& b = box2d(w, "b", {0, 0, 0}, {1, 1}, false, nullptr);
    w.step(kStep);
    EXPECT_EQ(ev, std::vector<std::string>{"S>enter:b"});
    w.destroy(b);
    w.step(kStep);
    EXPECT_EQ(ev.size(), 1u) << "no exit for a destroyed collider";
    s.set_active(false);
    // Placed right on the sensor, so the hidden sensor is the one reason that no entry follows.
    box2d(w, "c", {0, 0, 0}, {1, 1}, false, nullptr);
    w.step(kStep);
    EXPECT_EQ(ev.size(), 1u);
}

// Nothing moves, yet what a collider is changes: its size, its mask, whether it is on or a trigger.
TEST(Sensors2D, AStillPairNoticesAChangedSizeMaskOrSwitch) {
    World w;
    std::vector<std::string> ev;
    GameObject& s = box2d(w, "S", {0, 0, 0}, {1, 1}, true, &ev);
    GameObject& a = box2d(w, "a", {2, 0, 0}, {1, 1}, false, nullptr);
    Collider2D& sensor = *s.get<Collider2D>();
    Collider2D& body = *a.get<Collider2D>();
    // The sensor ends at x 0.5 and the body begins at 1.5. Each phase runs three frames so that an
    // event repeated for an unchanged pair would show up in the list.
    testing::run_frames(w, 3);
    EXPECT_TRUE(ev.empty());
    // Half of 3.5 is 1.75, which moves the body's left edge from 1.5 to 0.25, inside the sensor.
    body.size = {3.5f, 1};  // now reaches the sensor
    testing::run_frames(w, 3);
    sensor.mask = 0;
    testing::run_frames(w, 3);
    sensor.mask = ~0u;
    testing::run_frames(w, 3);
    body.enabled = false;
    testing::run_frames(w, 3);
    body.enabled = true;
    testing::run_frames(w, 3);
    // With no trigger left of its kind, and then one again, the body having moved out of reach meanwhile
    // (last known place: still in).
    sensor.is_trigger = false;
    testing::run_frames(w, 3);
    // The left edge is now at 0.75, out of reach, so switching the trigger back on must not raise
    // an entry. The later move to 1.5 puts the edge at -0.25 and does.
    a.transform().set_local_position({2.5f, 0, 0});
    testing::run_frames(w, 3);
    sensor.is_trigger = true;
    testing::run_frames(w, 3);
    a.transform().set_local_position({1.5f, 0, 0});
    testing::run_frames(w, 3);
    EXPECT_EQ(ev, (std::vector<std::string>{"S>enter:a", "S>exit:a", "S>enter:a", "S>exit:a", "S>enter:a",
                                            "S>exit:a", "S>enter:a"}));
}

TEST(Sensors3D, CellsOnATurningWheelPassASensorOneAtATime) {
    // Eight cells at 45 degree steps on a wheel turning about x; a thin sensor above the axle.
    World w;
    std::vector<std::string> ev;
    GameObject& sensor = w.create("sensor");
    sensor.transform().set_local_position({0, 1, 0});
    auto& sc = sensor.add<Collider3D>();
    sc.is_trigger = true;
    // The half depth of 0.15 plus a cell radius of 0.05 reaches 0.2 along z. Neighbouring cells
    // are 45 degrees apart, about 0.71 along z when one is at the top, so two never fit at once.
    sc.size = {1, 0.1f, 0.3f};
    sensor.add<Probe>().events = &ev;
    GameObject& wheel = w.create("wheel");
    for (int k = 0; k < 8; ++k) {
        GameObject& cell = w.create(std::to_string(k), &wheel);
        Quat q = Quat::axis_angle({1, 0, 0}, 45.0f * static_cast<float>(k));
        // Turning (0, 1, 0) puts the cells on a rim of radius 1, and cell 0 starts right at the
        // sensor.
        cell.transform().set_local_position(q.rotate({0, 1, 0}));
        cell.transform().set_local_rotation(q);
        auto& cc = cell.add<Collider3D>();
        cc.shape = Shape3D::Sphere;
        cc.radius = 0.05f;
    }
    int max_inside = 0, inside = 0;
    for (int f = 0; f < 36; ++f) {  // one full turn at -10 degrees a frame
        w.step(kStep);
        // Keeps a running count of the cells inside, adding one for an entry and taking one off
        // for an exit. Just the sensor's Probe writes here, so a pair is not counted twice.
        for (auto& e : ev) inside += e.find(">enter:") != std::string::npos ? 1 : -1;
        ev.clear();
        max_inside = std::max(max_inside, inside);
        wheel.transform().rotate_local({1, 0, 0}, -10);
    }
    // Exactly 1 also proves that cells were noticed; a sensor that saw nothing would leave 0.
    EXPECT_EQ(max_inside, 1);
}

// What the pass keeps between frames must never show: over many frames of wheels turning past sensors,
// sensors sliding, colliders switched off and on, turned into triggers and back, resized and re-masked,
// the events are those of a plain scan of every trigger against every collider, frame by frame.
TEST(Sensors3D, EventsMatchAFullScanWhateverMovesOrChanges) {
    World w;
    std::vector<std::string> ev;
    // The order of items is the order of creation, and the reference scan relies on it to predict
    // the order of events.
    struct Item {
        GameObject* obj;
        Collider3D* col;
    };
    std::vector<Item> items;
    auto add = [&](const std::string& name, GameObject* parent, Vec3 at, bool trigger, bool sphere) {
        GameObject& o = w.create(name, parent);
        o.transform().set_local_position(at);
        auto& c = o.add<Collider3D>();
        c.is_trigger = trigger;
        c.shape = sphere ? Shape3D::Sphere : Shape3D::Box;
        c.radius = trigger ? 0.4f : 0.15f;
        c.size = {0.5f, 0.3f, 0.4f};
        // Sensors start with category 4 and mask 2 and cells the other way round, so a sensor
        // accepts cells but not other sensors until a later step changes a mask or a trigger flag.
        c.category = trigger ? 4u : 2u;
        c.mask = trigger ? 2u : 4u;
        o.add<Probe>().events = &ev;
        items.push_back({&o, &c});
    };
    std::vector<GameObject*> wheels;
    // Three wheels of eight cells, with three sensors beside each, give 33 items. The sensors have
    // no parent, so they stay put while the wheels turn.
    for (int r = 0; r < 3; ++r) {
        GameObject& wheel = w.create("W" + std::to_string(r));
        wheel.transform().set_local_position({1.2f * static_cast<float>(r), 0, 0});
        wheels.push_back(&wheel);
        for (int k = 0; k < 8; ++k) {
            Quat q = Quat::axis_angle({1, 0, 0}, 45.0f * static_cast<float>(k));
            add("c" + std::to_string(r) + "_" + std::to_string(k), &wheel, q.rotate({0, 1, 0}), false,
                k % 3 != 0);
        }
        for (int s = 0; s < 3; ++s) {
            add("s" + std::to_string(r) + "_" + std::to_string(s), nullptr,
                {1.2f * static_cast<float>(r), 0.7f * static_cast<float>(s - 1), -0.8f}, true, s != 1);
        }
    }
    // A fixed seed makes a failing frame number reproducible. The draws share one sequence, so
    // adding or reordering one changes what later frames do.
    std::mt19937 rng(7);
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };

    // Overlapping pairs of the previous frame as (trigger, other) indices. It starts empty because
    // no frame has run yet.
    std::vector<std::pair<std::size_t, std::size_t>> before;
    for (int f = 0; f < 600; ++f) {
        for (std::size_t r = 0; r < wheels.size(); ++r) {
            // The wheels turn by 7, 10 and 13 degrees a frame, so they drift out of step with one
            // another.
            wheels[r]->transform().rotate_local({1, 0, 0}, -7.0f - 3.0f * static_cast<float>(r));
        }
        // Values 7 to 11 fall through to the default, so in about five frames of twelve nothing
        // but the wheels changes.
        switch (rng() % 12) {
            case 0: {  // a sensor slides along the reels
                // The pick covers the whole list, so a wheel's cell may be shifted as well as a
                // sensor.
                Item& it = items[pick(items.size())];
                Vec3 p = it.obj->transform().local_position();
                p.x += (rng() % 2 ? 0.3f : -0.3f);
                it.obj->transform().set_local_position(p);
                break;
            }
            case 1:
                items[pick(items.size())].obj->set_active(rng() % 3 != 0);
                break;
            case 2:
                items[pick(items.size())].col->enabled = rng() % 3 != 0;
                break;
            case 3: {
                Collider3D& c = *items[pick(items.size())].col;
                c.is_trigger = !c.is_trigger;
                break;
            }
            case 4:
                items[pick(items.size())].col->radius = 0.1f + 0.1f * static_cast<float>(rng() % 5);
                break;
            case 5:
                // Mask 6 is 4 and 2 together and accepts both kinds, which brings sensor-to-sensor
                // pairs into play.
                items[pick(items.size())].col->mask = rng() % 2 ? 4u : 6u;
                break;
            case 6:
                wheels[pick(wheels.size())]->set_active(rng() % 4 != 0);
                break;
            default:
                break;
        }
        ev.clear();
        w.step(kStep);

        // The same frame by a plain scan: pairs in (trigger, other) list order, then the events.
        std::vector<std::pair<std::size_t, std::size_t>> now;
        for (std::size_t i = 0; i < items.size(); ++i) {
            const Collider3D& t = *items[i].col;
            if (!t.is_trigger || !t.active_and_enabled()) continue;
            for (std::size_t j = 0; j < items.size(); ++j) {
                const Collider3D& o = *items[j].col;
                // Two triggers are paired once, from the lower index: with triggers 8 and 9, (8,
                // 9) is kept and (9, 8) skipped. A plain collider is taken at any index, since it
                // gets no turn as the trigger.
                if (j == i || !o.active_and_enabled() || (o.is_trigger && j < i) || !t.accepts(o)) continue;
                if (overlaps(t.world_shape(), o.world_shape())) now.emplace_back(i, j);
            }
        }
        std::vector<std::string> expected;
        // Both sides of a pair are told, the trigger first.
        auto tell = [&](const std::pair<std::size_t, std::size_t>& p, const char* what) {
            const std::string a = items[p.first].obj->name(), b = items[p.second].obj->name();
            expected.push_back(a + ">" + what + b);
            expected.push_back(b + ">" + what + a);
        };
        // Exits come before entries. Pairs compare in order, so if triggers 8 and 9 overlap and 8
        // stops being a trigger while 9 accepts it, (8, 9) exits and (9, 8) enters in the same
        // frame.
        for (const auto& p : before) {
            if (std::find(now.begin(), now.end(), p) == now.end()) tell(p, "exit:");
        }
        for (const auto& p : now) {
            if (std::find(before.begin(), before.end(), p) == before.end()) tell(p, "enter:");
        }
        // Only the components of an active object hear about it.
        std::erase_if(expected, [&](const std::string& e) {
            for (const Item& it : items) {
                // The test is for the listener at the start of the string, with ">" closing the
                // name. An object that is active but whose collider is disabled still hears its
                // exit.
                if (!it.obj->active_in_hierarchy() && e.rfind(it.obj->name() + ">", 0) == 0) return true;
            }
            return false;
        });
        ASSERT_EQ(ev, expected) << "frame " << f;
        // Taken from the scan and not from the events, so the reference never depends on what it
        // is checking.
        before = now;
    }
}

TEST(Sensors3D, BoxesAndSpheresOverlapLikeSolids) {
    // Fills the world shape directly, without a World, so that overlaps() is tested on its own.
    // The three axes are the unit axes turned about z, and half holds the half extents along them.
    auto box = [](Vec3 c, Vec3 half, float deg_z) {
        Collider3D::World3D w{};
        Quat q = Quat::axis_angle({0, 0, 1}, deg_z);
        w.center = c;
        w.axis[0] = q.rotate({1, 0, 0});
        w.axis[1] = q.rotate({0, 1, 0});
        w.axis[2] = q.rotate({0, 0, 1});
        w.half = half;
        return w;
    };
    auto sphere = [](Vec3 c, float r) {
        Collider3D::World3D w{};
        w.center = c;
        w.radius = r;
        w.sphere = true;
        return w;
    };
    struct Case {
        Collider3D::World3D a, b;
        bool hit;
    };
    // Plain boxes touch up to a distance of 2. Turned 45 degrees, one reaches 1.41, and 2.41 in
    // total exceeds 2.3. The sphere of radius 1 meets a box face at 0.9, but the corner at (0.9,
    // 0.9) is 1.27 away. Two unit spheres touch up to 2.
    for (const Case& c : {Case{box({0, 0, 0}, {1, 1, 1}, 0), box({1.9f, 0, 0}, {1, 1, 1}, 0), true},
                          Case{box({0, 0, 0}, {1, 1, 1}, 0), box({2.1f, 0, 0}, {1, 1, 1}, 0), false},
                          // A box turned 45 degrees reaches further along its diagonal.
                          Case{box({0, 0, 0}, {1, 1, 1}, 45), box({2.3f, 0, 0}, {1, 1, 1}, 0), true},
                          Case{sphere({0, 0, 0}, 1), box({1.5f, 0, 0}, {0.6f, 0.6f, 0.6f}, 0), true},
                          Case{sphere({0, 0, 0}, 1), box({1.5f, 1.5f, 0}, {0.6f, 0.6f, 0.6f}, 0), false},
                          Case{sphere({0, 0, 0}, 1), sphere({0, 0, 1.99f}, 1), true}}) {
        EXPECT_EQ(overlaps(c.a, c.b), c.hit);
    }
}

TEST(RayCast, PicksTheHitNearestTheCameraAtAScreenPoint) {
    World w;
    w.set_screen_size({100, 200});
    GameObject& cam = w.create("Main Camera");
    cam.transform().set_local_position({0, 0, -10});
    cam.add<Camera>().size = 10;  // 20 units high: 10 pixels per unit
    GameObject& back = box2d(w, "back", {0, 0, 5}, {4, 4}, false, nullptr);
    GameObject& front = box2d(w, "front", {1, 0, 1}, {2, 2}, false, nullptr);
    // Screen centre (50, 100) is world (0, 0); both hold it, "front" is nearer.
    ASSERT_NE(w.raycast_screen({50, 100}), nullptr);
    // "front" spans x from 0 to 2, so the centre lies on its very edge, and an edge counts as
    // inside.
    EXPECT_EQ(&w.raycast_screen({50, 100})->object(), &front);
    // 15 pixels left of the centre is x = -1.5: only "back" holds it.
    EXPECT_EQ(&w.raycast_screen({35, 100})->object(), &back);
    // This point is 4.5 units left of the centre and 9.5 units off vertically, beyond both boxes.
    EXPECT_EQ(w.raycast_screen({5, 5}), nullptr);
    front.set_active(false);
    EXPECT_EQ(&w.raycast_screen({50, 100})->object(), &back);
    // Upside down the picture turns: the top of the screen now looks at negative y.
    back.transform().set_local_position({0, -8, 5});
    cam.get<Camera>()->size = -10;
    // Pixel 20 is 80 pixels from the centre, or 8 units, which with the negative size is y = -8,
    // the middle of "back".
    EXPECT_EQ(&w.raycast_screen({50, 20})->object(), &back);
}

TEST(RayCast, CircleAndRotatedBoxContainPoints) {
    World w;
    GameObject& o = w.create("o");
    o.transform().set_local_euler({0, 0, 45});
    auto& c = o.add<Collider2D>();
    c.size = {2, 0.2f};
    // The long side now runs along the diagonal with a half length of 1. (0.6, 0.6) is 0.85 along
    // it and dead centre across; (0.9, 0) is 0.64 off to the side, where the half width is just
    // 0.1.
    EXPECT_TRUE(c.contains({0.6f, 0.6f}));
    EXPECT_FALSE(c.contains({0.9f, 0}));
    c.shape = Shape2D::Circle;
    c.radius = 1;
    // (0.7, 0.7) is 0.99 from the centre and (0.8, 0.8) is 1.13, on either side of the radius.
    EXPECT_TRUE(c.contains({0.7f, 0.7f}));
    EXPECT_FALSE(c.contains({0.8f, 0.8f}));
}

}  // namespace
}  // namespace zel
