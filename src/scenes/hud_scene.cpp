// The HUD's objects: a strip across the top of the portrait screen (world y 4.0 to 4.8 once slid in),
// left to right: level badge with the level caption and the experience bar, the x2 badge, the coin
// counter, the store button with the sale tag hanging under it, and the wheel button.
//
// The HUD's own object rests at y = 0 and slides down from y = 2, so every piece sits at its strip
// height in the object's frame. The wheel button's object rests at y = 0 too (its picture at strip
// height) and hides 2 units lower, drawn behind the machine cabinet.
#include "scenes/hud_scene.h"

#include <string>

#include "display/hub_general.h"
#include "display/spark_emitter.h"
#include "engine/collider.h"
#include "engine/game_object.h"
#include "engine/render_components.h"
#include "popups/load_cartel.h"
#include "scenes/scene_kit.h"

namespace zel {
namespace {

constexpr const char* kSheet = "hud";
constexpr float kStripY = 4.4f;  // middle of the strip

// Draw orders: the strip under everything; the wheel button just above it but below every picture of
// the machine, so that slid out it is hidden behind the cabinet; the rest above the machine and its
// buttons but below the win banners (20) and the popups (30).
constexpr int kStripOrder = -12;
constexpr int kWheelOrder = -11;
constexpr int kFrameOrder = 10;
constexpr int kIconOrder = 12;
constexpr int kTextOrder = 14;
constexpr int kTagOrder = 16;
constexpr int kSparkOrder = 18;

// A text box of the slot screen's style table, aligned as asked.
TextBox& caption(World& w, const std::string& name, GameObject* parent, Vec3 at, Vec2 box, float scale,
                 HAlign halign = HAlign::Center) {
    TextBox& t = scene::text(w, "slot", name, parent, at, box, scale, kTextOrder);
    t.halign = halign;
    return t;
}

SpriteRenderer& picture(GameObject& o, const std::string& name, Vec2 size, int order) {
    return scene::sprite(o, kSheet, name, size, order);
}

}  // namespace

void build_hud(World& world, HUB_GENERAL& hub) {
    GameObject& root = hub.object();

    // Scene data of the behaviour: an ease-out for the slides (it arrives by t = 0.8 and stays) and
    // a quick swell of a quarter for the coin counter.
    hub.curva = AnimationCurve{{0, 0, 0, 2.5f}, {0.8f, 1, 0, 0}, {1, 1, 0, 0}};
    hub.curva_cash = AnimationCurve{{0, 1, 0, 0}, {0.3f, 1.25f, 0, 0}, {1, 1, 0, 0}};
    hub.material1 = "glow";
    hub.material2 = "";
    hub.hide_coin_glyph = true;

    picture(scene::node(world, "HUD_FONDO", &root, {0, kStripY, 0.5f}), "hud_strip", {5.5f, 0.84f},
            kStripOrder);

    // Level, experience bar and sparks.
    picture(scene::node(world, "NIVEL_ICONO", &root, {-2.36f, kStripY, 0}), "level_badge", {0.6f, 0.6f},
            kIconOrder);
    hub.T_LEVEL = &caption(world, "T_LEVEL", &root, {-1.5f, 4.62f, 0}, {1.0f, 0.24f}, 0.2f, HAlign::Left);
    GameObject& frame = scene::node(world, "barrax2", &root, {-1.53f, 4.29f, 0});
    hub.barrax2 = &picture(frame, "bar_frame", {1.16f, 0.22f}, kFrameOrder);
    hub.barrax2->color = {0.95f, 0.95f, 0.5f, 0.64f};
    GameObject& fill = scene::node(world, "BARRA", &root, {-2.07f, 4.29f, 0});
    auto& fill_picture = picture(fill, "bar_fill", {1.08f, 0.12f}, kFrameOrder + 1);
    fill_picture.pivot = {0, 0.5f};  // grows from its left end as its X scale goes 0..1
    {
        Vec3 v = fill.transform().local_scale();
        v.x = 0;
        fill.transform().set_local_scale(v);
    }
    hub.BARRA = &fill;
    GameObject& sparks = scene::node(world, "particulas", &root, {-1.5f, 4.3f, 0});
    hub.particulas = &sparks.add<SparkEmitter>();
    hub.particulas->sprite = {kSheet, "spark"};
    hub.particulas->color = {1, 0.95f, 0.6f, 1};
    hub.particulas->order = kSparkOrder;
    GameObject& sound = scene::node(world, "sonido", &root, {-1.03f, 4.62f, 0});
    picture(sound, "sound_on", {0.2f, 0.2f}, kIconOrder);
    hub.sonido = &sound;

    // Experience doubling badge.
    GameObject& x2 = scene::node(world, "storex2", &root, {-0.63f, kStripY, 0});
    hub.storex2 = &picture(x2, "x2_badge", {0.64f, 0.56f}, kFrameOrder);
    hub.T_XPX2 = &caption(world, "T_XPX2", &x2, {0, -0.01f, 0}, {0.64f, 0.5f}, 0.28f);
    scene::node(world, "STORE_X2", &x2).add<Collider2D>().size = {0.64f, 0.56f};

    // Coin counter: the coin picture stands in the room the hidden "@" keeps at the text's left end.
    GameObject& cash = scene::node(world, "T_CASH_go", &root, {0.72f, kStripY, 0});
    hub.T_CASH_go = &cash;
    picture(scene::node(world, "T_CASH_marco", &cash, {0, 0, 0}), "cash_frame", {1.72f, 0.5f}, kFrameOrder);
    picture(scene::node(world, "T_CASH_moneda", &cash, {-0.83f, 0, 0}), "coin", {0.42f, 0.42f}, kIconOrder);
    hub.T_CASH = &caption(world, "T_CASH", &cash, {0.03f, 0, 0}, {1.6f, 0.5f}, 0.35f, HAlign::Left);

    // Store button and the sale tag.
    GameObject& store = scene::node(world, "TIENDA", &root, {1.88f, 4.44f, 0});
    picture(store, "store_button", {0.6f, 0.5f}, kFrameOrder);
    hub.T_STOREBUY = &caption(world, "T_STOREBUY", &store, {0, 0.08f, 0}, {0.6f, 0.22f}, 0.24f);
    hub.T_STOREBUYCOINS = &caption(world, "T_STOREBUYCOINS", &store, {0, -0.1f, 0}, {0.6f, 0.2f}, 0.19f);
    // The touch targets the popup manager knows: the store, and the sale while one runs.
    scene::node(world, "STORE", &store).add<Collider2D>().size = {0.6f, 0.5f};
    // "SALE" from the tag's left end, the countdown to its right end.
    GameObject& sale = scene::node(world, "SALE", &root, {1.9f, 4.05f, 0});
    // Wide enough for a space between "SALE" and an hour's countdown.
    picture(sale, "sale_badge", {1.3f, 0.28f}, kTagOrder);
    hub.T_OFERTA =
        &caption(world, "T_OFERTA", &sale, {-0.34f, 0.005f, 0}, {0.4f, 0.24f}, 0.14f, HAlign::Left);
    hub.T_OFERTATIME =
        &caption(world, "T_OFERTATIME", &sale, {0.24f, 0.005f, 0}, {0.6f, 0.24f}, 0.14f, HAlign::Right);
    hub.T_OFERTA->order = hub.T_OFERTATIME->order = kTagOrder + 1;
    scene::node(world, "STORE_OFERTA", &sale).add<Collider2D>().size = {1.3f, 0.28f};
    sale.set_active(false);
    hub.SALE = &sale;

    // Wheel button: hidden (2 units down, switched off) until there are tickets. The lobby's touch
    // handling knows its touch target as "irarueda".
    GameObject& wheel = scene::node(world, "RULETA", &root, {0, -2, 0});
    GameObject& wheel_button = scene::node(world, "irarueda", &wheel, {2.43f, kStripY + 0.05f, 0});
    picture(wheel_button, "wheel_button", {0.5f, 0.5f}, kWheelOrder);
    wheel_button.add<Collider2D>().size = {0.5f, 0.5f};
    wheel.set_active(false);
    hub.RULETA = &wheel;

    // At rest the strip sits in view; until its start slides it in, it waits above the screen.
    {
        Vec3 v = root.transform().local_position();
        v.y = 2;
        root.transform().set_local_position(v);
    }
}

}  // namespace zel
