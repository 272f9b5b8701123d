// The celebrations' scene data. Coins: three templates of cheap physics bodies (one circle each, touching
// only the sinks), thrown by the creator "TIRARCOINS"; the slot coin also grows as it flies. The creator
// rides at the middle of the view and carries four sinks round it, far enough out that a coin has left
// the picture, whatever the orientation, before it is taken; gravity is the world's down. Banners: a
// glossy frame with chasing bulbs, a title, the amount, and an animation of their own that grows in,
// holds with a slow pulse and fades out.
#include "scenes/celebration_scene.h"

#include <cmath>
#include <string>
#include <vector>

#include "bonus/animar_cartel.h"
#include "bonus/banner_animation.h"
#include "bonus/creador_coins.h"
#include "bonus/destruyertodo.h"
#include "bonus/luces_cartel.h"
#include "bonus/pf_coin.h"
#include "bonus/view_anchor.h"
#include "engine/styled_text.h"
#include "physics/physics_stepper.h"
#include "physics/rigid_body_2d.h"
#include "scenes/scene_kit.h"

namespace zel {
namespace {

using scene::node;
using scene::sprite;

// Gravity and masses are chosen together: a slot coin (pushed 10 to 17 for one 1/60 s step) rises
// 1.3 to 3.8 units above the reels, a wheel coin from the bottom edge up to the top of the picture.
constexpr float kGravity = 15;

GameObject& coin_template(World& w, const std::string& name, const std::string& picture, float diameter,
                          float mass, bool grows) {
    if (GameObject* t = w.find_template(name)) return *t;
    GameObject& c = w.create_template(name);
    c.tag = "coin";
    sprite(c, "monedas", picture, {diameter, diameter}, kCoinOrder);
    auto& body = c.add<RigidBody2D>();
    body.mass = mass;
    body.radius = diameter * 0.45f;
    body.linear_damping = 0.05f;
    body.category = kCoinBodies;
    body.mask = kSinkBodies;
    if (grows) c.add<pf_coin>();
    return c;
}

void sink(World& w, const std::string& name, GameObject& creator, Vec2 at, Vec2 size) {
    GameObject& s = node(w, name, &creator, {at.x, at.y, 0});
    auto& body = s.add<RigidBody2D>();
    body.type = BodyType2D::Kinematic;
    body.shape = Shape2D::Box;
    body.size = size;
    body.is_sensor = true;
    body.category = kSinkBodies;
    body.mask = kCoinBodies;
    s.add<destruyertodo>();
}

// ---- banners ----

struct BannerLook {
    const char* name;
    const char* frame;
    Vec2 size;  // world units
    const char* title;
    const char* title_style;
    bool amount;
    int bulbs;     // a multiple of three, so every third one is lit
    float length;  // seconds of the banner's own animation at speed 1
};

constexpr BannerLook kLooks[] = {
    {"MEGAWIN", "marco_mega", {4.8f, 2.2f}, "MEGA WIN", "titulo_mega", true, 33, 4.0f},
    {"BIGWIN", "marco_big", {4.6f, 2.1f}, "BIG WIN", "titulo_big", true, 30, 3.0f},
    {"MINIWIN", "marco_mini", {3.6f, 1.6f}, "WIN", "titulo_mini", true, 24, 1.8f},
    {"FREESPIN", "marco_free", {4.6f, 2.1f}, "FREE SPINS", "titulo_free", true, 30, 3.0f},
    {"FREESPIN_maq8", "marco_free", {4.6f, 2.1f}, "FREE SPINS", "titulo_free", true, 30, 3.0f},
    {"RESPIN", "marco_respin", {4.0f, 1.5f}, "RESPIN", "titulo_respin", false, 24, 2.2f},
    {"REBONUS", "marco_bonus", {4.4f, 1.8f}, "BONUS!", "titulo_bonus", false, 27, 3.6f},
};

TextStyle title_style(Color glow, Color outline) {
    TextStyle s;
    s.font = "sans-bold";
    s.bold = true;
    s.color = {1, 0.97f, 0.86f, 1};
    s.size = 1;
    s.outline = outline;
    s.outline_width = 0.09f;
    s.glow = glow;
    s.glow_width = 0.22f;
    return s;
}

void fill_banner_styles(StyleTable& t) {
    t.set("default", title_style({1, 1, 1, 0.5f}, {0.1f, 0.02f, 0.15f, 1}));
    t.set("titulo_mega", title_style({1, 0.45f, 0.95f, 0.75f}, {0.25f, 0.02f, 0.35f, 1}));
    t.set("titulo_big", title_style({1, 0.55f, 0.15f, 0.75f}, {0.35f, 0.04f, 0.02f, 1}));
    t.set("titulo_mini", title_style({0.45f, 0.8f, 1, 0.7f}, {0.03f, 0.08f, 0.3f, 1}));
    t.set("titulo_free", title_style({0.45f, 1, 0.6f, 0.75f}, {0.02f, 0.22f, 0.08f, 1}));
    t.set("titulo_respin", title_style({0.45f, 0.95f, 1, 0.75f}, {0.02f, 0.16f, 0.25f, 1}));
    t.set("titulo_bonus", title_style({1, 0.85f, 0.25f, 0.8f}, {0.35f, 0.06f, 0.0f, 1}));
}

// Points round a rounded rectangle, evenly spaced, clockwise from the top middle.
std::vector<Vec2> bulb_ring(float w, float h, float r, int n) {
    const float sw = w - 2 * r, sh = h - 2 * r, arc = kPi * r / 2;
    const float per = 2 * sw + 2 * sh + 4 * arc;
    std::vector<Vec2> out;
    for (int i = 0; i < n; ++i) {
        float s = per * static_cast<float>(i) / static_cast<float>(n);
        auto corner = [&](Vec2 c, float from_deg) {
            const float a = (from_deg - 90 * s / arc) * kDegToRad;
            return Vec2{c.x + r * std::cos(a), c.y + r * std::sin(a)};
        };
        // Top edge from the middle to the right, then round clockwise.
        if (s < sw / 2) {
            out.push_back({s, h / 2});
            continue;
        }
        s -= sw / 2;
        if (s < arc) {
            out.push_back(corner({sw / 2, sh / 2}, 90));
            continue;
        }
        s -= arc;
        if (s < sh) {
            out.push_back({w / 2, sh / 2 - s});
            continue;
        }
        s -= sh;
        if (s < arc) {
            out.push_back(corner({sw / 2, -sh / 2}, 0));
            continue;
        }
        s -= arc;
        if (s < sw) {
            out.push_back({sw / 2 - s, -h / 2});
            continue;
        }
        s -= sw;
        if (s < arc) {
            out.push_back(corner({-sw / 2, -sh / 2}, -90));
            continue;
        }
        s -= arc;
        if (s < sh) {
            out.push_back({-w / 2, -sh / 2 + s});
            continue;
        }
        s -= sh;
        if (s < arc) {
            out.push_back(corner({-sw / 2, sh / 2}, 180));
            continue;
        }
        s -= arc;
        out.push_back({-sw / 2 + s, h / 2});
    }
    return out;
}

GameObject& make_banner(World& w, const BannerLook& look) {
    style_library().fill_once("carteles", fill_banner_styles);
    GameObject& b = w.create_template(look.name);
    auto& anim = b.add<ANIMAR_CARTEL>();
    auto& own = b.add<BannerAnimation>();

    GameObject& body = node(w, "cuerpo", &b);
    own.target = &body;
    own.length = look.length;
    // Pops in past its size and settles, holds, then swells a little as it fades away.
    const float fade = 0.35f;
    own.scale = AnimationCurve{{0, 0, 0, 9},
                               {0.22f, 1.12f, 0, 0},
                               {0.4f, 1, 0, 0},
                               {look.length - fade, 1, 0, 0},
                               {look.length, 1.15f, 0.6f, 0}};
    own.alpha = AnimationCurve{{0, 1, 0, 0}, {look.length - fade, 1, 0, 0}, {look.length, 0, -3, 0}};
    own.pulse = 0.025f;

    const Vec2 size = look.size;
    if (std::string(look.name) == "MEGAWIN") {
        GameObject& rays = node(w, "rayos", &body, {0, 0, 0.05f});
        sprite(rays, "carteles", "rayos", {size.x * 1.5f, size.x * 1.5f}, 19);
    }
    sprite(node(w, "marco", &body), "carteles", look.frame, size, 20);

    GameObject& lights = node(w, "luces", &body, {0, 0, -0.01f});
    auto& luces = lights.add<LUCES_CARTEL>();
    luces.bombillas = {SpriteRef{"carteles", "bombilla_off"}, SpriteRef{"carteles", "bombilla_on"}};
    luces.velocidad = 0.12f;
    const float bulb = size.y < 1.7f ? 0.14f : 0.16f;
    const std::vector<Vec2> ring = bulb_ring(size.x - 0.4f, size.y - 0.4f, 0.24f, look.bulbs);
    for (std::size_t i = 0; i < ring.size(); ++i) {
        GameObject& l = node(w, "luz_" + std::to_string(i), &lights, {ring[i].x, ring[i].y, 0});
        luces.Luces.push_back(&sprite(l, "carteles", "bombilla_off", {bulb, bulb}, 21));
    }

    const float face = size.y - 0.74f;  // the coloured panel inside the rim
    if (look.amount) {
        TextBox& title = scene::text(w, "carteles", "titulo", &body, {0, face * 0.3f, -0.02f},
                                     {size.x - 0.8f, face * 0.4f}, face * 0.28f, 22);
        title.text = std::string("<") + look.title_style + ">" + look.title + "</" + look.title_style + ">";
        // The amount's text scale is set by the count-up (0.07 down to 0.035 by its length); the box is
        // scaled up so those scales read at the banner's size.
        const float k = face / 0.17f;
        GameObject& amount = node(w, "tx_win", &body, {0, -face * 0.15f, -0.02f});
        amount.transform().set_local_scale({k, k, 1});
        auto& tx = amount.add<TextBox>();
        tx.styles = "slot";
        tx.box = {(size.x - 0.9f) / k, face * 0.6f / k};
        tx.text_scale = 0.07f;
        tx.order = 22;
        anim.tx_win = &tx;
        // Two coins either side of the amount.
        for (int side : {-1, 1}) {
            GameObject& c = node(w, side < 0 ? "moneda_izq" : "moneda_der", &body,
                                 {static_cast<float>(side) * (size.x / 2 - 0.62f), -face * 0.12f, -0.02f});
            c.transform().set_local_euler({0, 0, static_cast<float>(side) * -18.0f});
            sprite(c, "monedas", "moneda01", {face * 0.42f, face * 0.42f}, 22);
        }
    } else {
        TextBox& title = scene::text(w, "carteles", "titulo", &body, {0, 0.02f, -0.02f},
                                     {size.x - 0.8f, face * 0.8f}, face * 0.55f, 22);
        title.text = std::string("<") + look.title_style + ">" + look.title + "</" + look.title_style + ">";
    }
    return b;
}

}  // namespace

CREADOR_COINS& build_coin_creator(World& w) {
    GameObject& creator = node(w, "TIRARCOINS", nullptr);
    creator.add<ViewAnchor>();
    auto& coins = creator.add<CREADOR_COINS>();
    // Made after the creator, so a frame's step sees the sinks where the creator has just moved them.
    PhysicsWorldDef physics = default_physics_world_def();
    physics.gravity = {0, -kGravity};
    node(w, "FISICA", nullptr).add<PhysicsStepper>(physics);

    coins.pr_coin = &coin_template(w, "pr_coin", "moneda01", 0.5f, 0.043f, false);
    coins.pr_coin2 = &coin_template(w, "pr_coin2", "moneda02", 0.36f, 0.03f, false);
    coins.pr_coin3 = &coin_template(w, "pr_coin3", "moneda03", 0.42f, 0.0265f, true);

    // Upright the view reaches 2.7 units across and 4.8 up and down from its middle; on its side the
    // same 4.8 up and down and up to 8.6 across. A grown slot coin is 0.63 wide, so the floor starts
    // 0.8 below the bottom edge and the walls well beyond the sides. The ceiling and the walls only
    // catch coins thrown far out, but nothing may fly for ever.
    sink(w, "destruyertodo", creator, {0, -6.6f}, {60, 2});
    sink(w, "destruyertodo_techo", creator, {0, 21}, {60, 2});
    sink(w, "destruyertodo_izq", creator, {-13, 7}, {2, 30});
    sink(w, "destruyertodo_der", creator, {13, 7}, {2, 30});
    return coins;
}

GameObject* win_banner_template(World& w, std::string_view name) {
    if (GameObject* t = w.find_template(name)) return t;
    for (const BannerLook& look : kLooks) {
        if (name != look.name) continue;
        GameObject& b = make_banner(w, look);
        ANIMAR_CARTEL& a = *b.get<ANIMAR_CARTEL>();
        // Win banners show their coins and go with their animation; free-spin banners wait for the free
        // spins and go the moment they are played; the respin banner clears its wait by itself.
        a.SPINFREE = false;
        if (name == "FREESPIN" || name == "FREESPIN_maq8") {
            a.SPINFREE = true;
            a.destruiranima = true;
        }
        if (name == "FREESPIN_maq8") a.maquina = 8;
        if (name == "RESPIN") {
            a.RESPIN = true;
            a.SPINFREE = true;
        }
        if (name == "REBONUS") {
            a.BONUS_ = true;
            GameObject& flash = node(w, "fondo", &b, {0, 0, 0.1f});
            // Big enough to black out the picture from wherever the banner stands, in any orientation.
            auto& black = sprite(flash, "carteles", "fondo_negro", {30, 30}, 19);
            black.color = {0, 0, 0, 0};
            a.fondo = &black;
        }
        return &b;
    }
    return nullptr;
}

}  // namespace zel
