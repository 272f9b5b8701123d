// Object tree of "ruleta". The wheel stands in the lower part of the portrait view, under the HUD strip,
// the title and the ticket counter: the turning part carries the segment art, the 22 labels written
// down their segments, the 22 segment pins (invisible, just inside the rim) and the 22 pegs on the rim;
// above the wheel hangs the pointer, whose sensor the pins pass and whose flapper the pegs strike. The
// hub in the middle is the SPIN button; the way back sits under the wheel.
//
// Pins, pegs and their sensors stay in collision groups of their own, so a pin never ticks the flapper
// and a peg never names a prize.
#include "scenes/ruleta_scene.h"

#include <cmath>
#include <string>

#include "bonus/creador_coins.h"
#include "display/hub_general.h"
#include "engine/collider.h"
#include "engine/render_components.h"
#include "lobby/cambios_scenas.h"
#include "popups/load_cartel.h"
#include "scenes/celebration_scene.h"
#include "scenes/client_scene.h"
#include "scenes/hud_scene.h"
#include "scenes/popup_scene.h"
#include "scenes/purchase_scene.h"
#include "scenes/ruleta_styles.h"
#include "scenes/scene_kit.h"
#include "scenes/slot_styles.h"
#include "scenes/social_scene.h"
#include "settings/sonidos.h"
#include "wheel/rules/wheel_geometry.h"
#include "wheel/ruleta.h"
#include "wheel/ruleta_marcador.h"
#include "wheel/ruleta_marco.h"

namespace zel {
namespace {

using scene::node;
using scene::sprite;

constexpr const char* kSheet = "ruleta";
constexpr float kPi = 3.14159265f;

// Wheel units: the art's disc has its segments out to 2.0 and its gold rim out to 2.2.
// Low enough that the win banner, which stands at 2.5, leaves the pointer and the paid segment in view.
constexpr Vec3 kCentre{0, -0.72f, 0};
constexpr float kDiscRadius = 2.2f;
constexpr float kFrameRadius = 2.58f;
constexpr float kPinRadius = 1.9f;    // where the segment pins run
constexpr float kPinSize = 0.03f;     // a pin's collider radius
constexpr float kSensorHalf = 0.02f;  // half the width of the pointer's sensor
constexpr float kPegRadius = 2.09f;   // where the pegs stand on the rim (the art draws them there)
constexpr float kPegSize = 0.04f;
constexpr float kPointerAxle = 2.64f;  // the flapper's axle above the centre
constexpr float kLabelRadius = 1.36f;

constexpr std::uint32_t kPinGroup = 0x10, kPegGroup = 0x20;

// Draw orders: background, frame, disc, labels, pointer; then the HUD (10 to 18), coins (18), banners
// (20 to 22), popups (30) and the fade over everything.
constexpr int kBackOrder = -20, kFrameOrder = -2, kDiscOrder = 0, kLabelOrder = 2, kHubOrder = 4;
constexpr int kPointerOrder = 6, kPanelOrder = 3, kFadeOrder = 100;

Vec3 on_circle(float degrees, float radius) {
    const float a = degrees * kPi / 180.0f;
    return {-radius * std::sin(a), radius * std::cos(a), 0};
}

Collider2D& circle(GameObject& o, float radius, bool trigger, std::uint32_t group) {
    auto& c = o.add<Collider2D>();
    c.shape = Shape2D::Circle;
    c.radius = radius;
    c.is_trigger = trigger;
    c.category = group;
    c.mask = group;
    return c;
}

TextBox& text(World& w, const std::string& name, GameObject* parent, Vec3 at, Vec2 box, float scale,
              int order) {
    return scene::text(w, kSheet, name, parent, at, box, scale, order);
}

void build_turning_part(World& w, RULETA& wheel, GameObject& root) {
    GameObject& disc = node(w, "Ruleta_movil", &root);
    sprite(disc, kSheet, "rueda", {2 * kDiscRadius, 2 * kDiscRadius}, kDiscOrder);
    wheel.Ruleta_movil = &disc;

    const float meeting = wheel::meeting_angle(kPinRadius, kSensorHalf, kPinSize);
    for (int i = 0; i < RULETA::kSegments; ++i) {
        const std::string n = std::to_string(i);
        // The label reads from the rim inwards, its top towards the rim.
        const float middle = wheel::segment_middle(i);
        GameObject& label = node(w, "TR" + n, &disc, on_circle(middle, kLabelRadius));
        label.transform().set_local_euler({0, 0, middle});
        auto& tb = label.add<TextBox>();
        tb.styles = kSheet;
        tb.box = {0.4f, 1.3f};
        tb.text_scale = 0.245f;
        tb.order = kLabelOrder;
        wheel.TR[static_cast<std::size_t>(i)] = &tb;

        GameObject& pin = node(w, n, &disc, on_circle(wheel::pin_angle(i, meeting), kPinRadius));
        pin.tag = "pivote";
        circle(pin, kPinSize, false, kPinGroup);

        GameObject& peg = node(w, n, &disc, on_circle(wheel::peg_angle(i), kPegRadius));
        peg.tag = "pivote2";
        circle(peg, kPegSize, false, kPegGroup);
    }
}

RULETA& build_pointer(World& w, GameObject& root, SONIDOS& sound) {
    GameObject& axle = node(w, "EJE (1)", &root, {0, kPointerAxle, -0.2f});
    GameObject& pointer = node(w, "MARCADOR", &axle);
    sprite(pointer, kSheet, "puntero_base", {0.62f, 0.46f}, kPointerOrder + 1);

    // The controller on the pointer's sensor, which reaches down over the pins' path.
    GameObject& script = node(w, "SCRIPT", &pointer, {0, kPinRadius - kPointerAxle, 0});
    auto& sensor = script.add<Collider2D>();
    sensor.size = {2 * kSensorHalf, 0.3f};
    sensor.is_trigger = true;
    sensor.category = kPinGroup;
    sensor.mask = kPinGroup;
    auto& wheel = script.add<RULETA>();

    GameObject& flapper = node(w, "FLAPPER", &pointer);
    auto& flap = sprite(flapper, kSheet, "puntero", {0.42f, 0.7f}, kPointerOrder);
    flap.pivot = {0.5f, 0.86f};  // turns about its axle near the top of the picture
    auto& strike = flapper.add<Collider2D>();
    // Longer than the picture: tilted right out by the last strike, it still reaches the next peg.
    strike.offset = {0, -0.38f};
    strike.size = {0.08f, 0.56f};
    strike.is_trigger = true;
    strike.category = kPegGroup;
    strike.mask = kPegGroup;
    auto& marcador = flapper.add<ruleta_marcador>();
    marcador.RULETA = &wheel;
    marcador.SONIDOS = &sound;
    return wheel;
}

void build_frame(World& w, GameObject& root) {
    GameObject& frame = node(w, "MARCO", &root, {0, 0, 0.1f});
    sprite(frame, kSheet, "marco", {2 * kFrameRadius, 2 * kFrameRadius}, kFrameOrder);
    GameObject& lights = node(w, "MARCO_LUCES", &root, {0, 0, 0.05f});
    auto& bulbs =
        sprite(lights, kSheet, "marco_luces", {2 * kFrameRadius, 2 * kFrameRadius}, kFrameOrder + 1);
    bulbs.material = "glow";
    auto& marco = lights.add<ruleta_marco>();
    marco.render = &bulbs;
}

// The hub: the SPIN button, which pulses when pressed.
GameObject& build_hub(World& w, GameObject& root) {
    GameObject& hub = node(w, "SPIN", &root, {0, 0, -0.3f});
    sprite(hub, kSheet, "centro", {1.2f, 1.2f}, kHubOrder);
    circle(hub, 0.58f, false, 1);
    text(w, "SPIN_LABEL", &hub, {0, -0.02f, 0}, {1.0f, 0.4f}, 0.3f, kHubOrder + 1).text =
        "<ruleta_spin>SPIN</ruleta_spin>";
    return hub;
}

void build_panel(World& w, RULETA& wheel) {
    GameObject& panel = node(w, "TICKETS", nullptr, {0, 2.58f, 0});
    sprite(panel, kSheet, "panel_tickets", {2.6f, 0.62f}, kPanelOrder);
    sprite(node(w, "TICKET_ICONO", &panel, {-0.78f, 0, 0}), kSheet, "ticket", {0.5f, 0.34f}, kPanelOrder + 1);
    TextBox& count = text(w, "tx_ticket", &panel, {0.1f, 0, 0}, {1.9f, 0.5f}, 0.34f, kPanelOrder + 2);
    count.halign = HAlign::Left;
    wheel.tx_ticket = &count;
    text(w, "TICKETS_LABEL", &panel, {0.55f, 0, 0}, {1.0f, 0.4f}, 0.2f, kPanelOrder + 2).text =
        "<ruleta_boton>SPINS</ruleta_boton>";

    GameObject& exit = node(w, "EXIT", nullptr, {-1.75f, -4.08f, -0.3f});
    sprite(exit, kSheet, "boton_salir", {1.5f, 0.62f}, kPanelOrder);
    exit.add<Collider2D>().size = {1.5f, 0.62f};
    text(w, "EXIT_LABEL", &exit, {0.16f, 0, 0}, {1.1f, 0.5f}, 0.24f, kPanelOrder + 1).text =
        "<ruleta_boton>LOBBY</ruleta_boton>";
}

}  // namespace

void build_ruleta_scene(World& w) {
    set_slot_styles();
    set_ruleta_styles();

    GameObject& cam = node(w, "Main Camera", nullptr, {0, 0, -10});
    auto& c = cam.add<Camera>();
    c.size = 4.8f;
    c.background = {0.08f, 0.02f, 0.14f, 1};

    // Found by name by those who sound; made first so that name finds the sound player.
    auto& sound = node(w, "SONIDO", nullptr).add<SONIDOS>();
    node(w, "EstoyEnRuleta", nullptr);

    GameObject& back = node(w, "FONDO", nullptr, {0, 0, 5});
    // Wide enough for a 2:1 screen on its side; an upright phone sees its middle.
    sprite(back, kSheet, "fondo", {19.2f, 9.6f}, kBackOrder);
    text(w, "TITULO", nullptr, {0, 3.5f, 0}, {5, 0.7f}, 0.5f, kPanelOrder).text =
        "<ruleta_titulo>BONUS WHEEL</ruleta_titulo>";

    auto& hud = node(w, "HUB_GENERAL", nullptr).add<HUB_GENERAL>();
    build_hud(w, hud);
    // The wheel sells spins: a run that comes straight here has its purchase controller too.
    build_purchase_controller(w);
    auto& popups = node(w, "LOAD_CARTEL", nullptr).add<LOAD_CARTEL>();
    popups.SONIDO = &sound;
    popups.purchases = store_purchases(w);
    hud.LOAD_CARTEL = &popups;
    build_game_server_client(w, &popups);
    build_facebook_controller(w, &popups);
    auto& coins = build_coin_creator(w);

    GameObject& root = node(w, "RULETA", nullptr, kCentre);
    build_frame(w, root);
    RULETA& wheel = build_pointer(w, root, sound);
    build_turning_part(w, wheel, root);
    wheel.centro_r = &build_hub(w, root);
    build_panel(w, wheel);

    GameObject& fade = node(w, "FADE", nullptr, {0, 0, -9});
    auto& black = sprite(fade, "carteles", "fondo_negro", {30, 30}, kFadeOrder);
    black.color = {0, 0, 0, 0.95f};
    wheel.FADE = &black;

    // The scene-group switch: in the wheel only its fade and background are shown.
    auto& groups = node(w, "CAMBIOS_SCENAS", nullptr).add<cambios_scenas>();
    groups.FADE = &fade;
    groups.FONDO = &back;

    wheel.HUB_GENERAL = &hud;
    wheel.TIRARCOINS = &coins;
    popups.TIRARCOINS = &coins;
    wheel.CARTEL_L = &popups;
    wheel.SONIDO = &sound;
    // The wheel's popups (the offer of more spins when the tickets run out, and what the start asks
    // for) over the wheel.
    build_popups(w, popups, nullptr, &hud.object());
    wheel.MINIWIN = win_banner_template(w, "MINIWIN");
    // The hub swells by a fifth and settles back.
    wheel.curva = AnimationCurve{{0, 1, 0, 0}, {0.35f, 1.2f, 0, 0}, {1, 1, 0, 0}};
}

}  // namespace zel
