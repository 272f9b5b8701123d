// Object tree of the demo scene: a background, a title, a drifting coin and a button that counts taps.
#include "scenes/demo_scene.h"

#include "engine/collider.h"
#include "engine/render_components.h"
#include "engine/styled_text.h"
#include "scenes/demo_behaviours.h"
#include "scenes/scene_kit.h"

namespace zel {
namespace {

// Makes a root object, so `at` is a world position; the picture is looked up in the sheet "demo".
GameObject& sprite(World& w, const char* name, const char* picture, Vec3 at, Vec2 size, int order) {
    GameObject& o = scene::node(w, name, nullptr, at);
    scene::sprite(o, "demo", picture, size, order);
    return o;
}

// Order 10 puts the text above the scene's pictures, whose orders run from -10 to 0. With a
// parent, `at` is relative to it.
TextBox& text(World& w, const char* name, const char* styled, Vec3 at, Vec2 box,
              GameObject* parent = nullptr) {
    TextBox& t = scene::text(w, "demo", name, parent, at, box, 0.3f, 10);
    t.text = styled;
    return t;
}

void fill_demo_styles(StyleTable& t) {
    TextStyle title;
    title.font = "sans-bold";
    title.bold = true;
    title.color = {1.0f, 0.84f, 0.25f, 1};
    title.outline = {0.35f, 0.1f, 0.0f, 1};
    title.outline_width = 0.06f;
    title.glow = {1.0f, 0.6f, 0.1f, 0.6f};
    t.set("title", title);
    TextStyle label;
    label.color = {1, 1, 1, 1};
    label.size = 0.8f;
    label.outline = {0.1f, 0.05f, 0.2f, 1};
    label.outline_width = 0.04f;
    t.set("label", label);
    // The label look is stored under a second name, so an edit to `label` above changes both
    // entries.
    t.set("default", label);
}

}  // namespace

void build_demo_scene(World& w) {
    // The key "demo" is the one text() hands to scene::text, so both must change together.
    style_library().fill_once("demo", fill_demo_styles);
    GameObject& cam = w.create("Main Camera");
    cam.transform().set_local_position({0, 0, -10});
    auto& c = cam.add<Camera>();
    c.size = 4.8f;  // 9.6 units high: a 540 x 960 screen at 100 pixels per unit
    c.background = {0.06f, 0.03f, 0.12f, 1};

    sprite(w, "background", "background", {0, 0, 0}, {5.4f, 9.6f}, -10);
    text(w, "TITLE", "<title>ZELVANO</title>", {0, 3.6f, 0}, {5, 1});
    sprite(w, "panel", "panel", {0, 0.6f, 0}, {4.6f, 2.8f}, -5);
    GameObject& coin = sprite(w, "coin", "coin", {-1.5f, 1, 0}, {1, 1}, 0);
    // The coin is placed at DemoDrift's default `from`, (-1.5, 1, 0); keep the two equal so the
    // drift begins where the coin stands.
    coin.add<DemoDrift>();
    sprite(w, "star", "star", {0, -0.3f, 0}, {0.6f, 0.6f}, 0);

    GameObject& button = sprite(w, "DEMO_BUTTON", "button", {0, -2.6f, 0}, {3, 1}, 0);
    button.add<Collider2D>().size = {3, 1};
    // As the button's child, the label at (0, 0, 0) sits on its centre, y -2.6 in the world.
    text(w, "label", "<label>TAP ME</label>", {0, 0, 0}, {3, 1}, &button);
    TextBox& taps = text(w, "T_TAPS", "<label>taps: 0</label>", {0, -3.7f, 0}, {4, 0.6f});

    GameObject& demo = w.create("DEMO");
    // The counter refers to the text's object, not to the TextBox itself.
    demo.add<DemoTouch>().counter = &taps.object();
}

}  // namespace zel
