// The world's state digest: what changes it, what does not, and that it does not hang on addresses.
#include "engine/state_hash.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/field_list.h"
#include "engine/render_components.h"
#include "engine/world.h"

namespace zel {
namespace {

class Counter : public ComponentOf<Counter>, public Inspectable {
public:
    int n = 0;
    void inspect(FieldList& out) const override { out.add("n", n); }
};

// A small scene: a root with a counter, a child with a text box and a sprite, and a template.
void build(World& w) {
    GameObject& root = w.create("ROOT");
    root.add<Counter>();
    GameObject& child = w.create("CHILD", &root);
    child.transform().set_local_position({1, 2, 3});
    child.add<TextBox>().text = "<cash>1,000</cash>";
    child.add<SpriteRenderer>().sprite = {"sheet", "coin"};
    w.create_template("TEMPLATE");
}

TEST(StateHash, TheSameStateGivesTheSameValueInAnyWorld) {
    // Two worlds hold their objects at different addresses; scattering the heap between them keeps an
    // address from sneaking in by luck.
    auto a = std::make_unique<World>();
    std::vector<std::unique_ptr<std::string>> spacer;
    for (int i = 0; i < 100; ++i) spacer.push_back(std::make_unique<std::string>(64, 'x'));
    auto b = std::make_unique<World>();
    build(*a);
    build(*b);
    EXPECT_EQ(state_hash(*a), state_hash(*b));
    a->step(1.0 / 60);
    EXPECT_NE(state_hash(*a), state_hash(*b)) << "the frame count is part of the state";
    b->step(1.0 / 60);
    EXPECT_EQ(state_hash(*a), state_hash(*b));
}

TEST(StateHash, EachPartOfTheStateCounts) {
    World plain;
    build(plain);
    const std::uint64_t before = state_hash(plain);
    struct Case {
        const char* what;
        std::function<void(World&)> change;
        bool counts;
    };
    const std::vector<Case> cases{
        {"a name", [](World& w) { w.find("CHILD")->set_name("OTHER"); }, true},
        {"an active flag", [](World& w) { w.find("CHILD")->set_active(false); }, true},
        {"a move",
         [](World& w) {
             Transform& t = w.find("CHILD")->transform();
             Vec3 v = t.local_position();
             v.x += 0.01f;
             t.set_local_position(v);
         },
         true},
        {"a turn",
         [](World& w) {
             w.find("CHILD")->transform().set_local_euler({0, 0, 5});
         },
         true},
        {"a scale",
         [](World& w) {
             Transform& t = w.find("CHILD")->transform();
             Vec3 v = t.local_scale();
             v.y = 2;
             t.set_local_scale(v);
         },
         true},
        {"a behaviour's field", [](World& w) { w.find("ROOT")->get<Counter>()->n = 1; }, true},
        {"a disabled component", [](World& w) { w.find("ROOT")->get<Counter>()->enabled = false; }, true},
        {"a text", [](World& w) { w.find("CHILD")->get<TextBox>()->text = "<cash>2,000</cash>"; }, true},
        {"a picture", [](World& w) { w.find("CHILD")->get<SpriteRenderer>()->sprite.name = "gem"; }, true},
        {"a draw", [](World& w) { w.random().next_u64(); }, true},
        {"a new object", [](World& w) { w.create("NEW"); }, true},
        {"a child moved to the root", [](World& w) { w.find("CHILD")->set_parent(nullptr); }, true},
        // The last bits of a float, and the templates, are not part of the play.
        {"a move below the grid",
         [](World& w) {
             Transform& t = w.find("CHILD")->transform();
             Vec3 v = t.local_position();
             v.x += 1e-6f;
             t.set_local_position(v);
         },
         false},
        {"a template", [](World& w) { w.find_template("TEMPLATE")->set_name("T2"); }, false},
    };
    for (const Case& c : cases) {
        World w;
        build(w);
        ASSERT_EQ(state_hash(w), before);
        c.change(w);
        EXPECT_EQ(state_hash(w) != before, c.counts) << c.what;
    }
}

}  // namespace
}  // namespace zel
