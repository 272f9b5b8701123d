// The lobby face of "slot_all". The camera rests at (0, 1) with a half height of 5 (the zoom into a
// card starts from there), so the portrait view spans y -4 to 6 and x -2.81 to 2.81. Top to bottom:
// the neon sign (5.0 to 5.9), the HUD strip (4.0 to 4.8), the tournament banner (3.6), the strip of
// machine cards (-0.6 to 3.3), the ticket and bonus buttons (-1.55) and the wheel entry (-3.12). A card fills
// the zoomed view (x -1.46 to 1.46, y -1.05 to 4.15), so the zoom ends on it before the machine comes up.
#include "scenes/lobby_scene.h"

#include <array>
#include <string>

#include "display/hub_general.h"
#include "engine/collider.h"
#include "engine/render_components.h"
#include "engine/styled_text.h"
#include "lobby/ambiente_fondo.h"
#include "lobby/cambios_scenas.h"
#include "lobby/girar.h"
#include "lobby/haloneon.h"
#include "lobby/lobby_general_slot.h"
#include "lobby/rules/lobby_rules.h"
#include "lobby/scroll_strip.h"
#include "scenes/scene_kit.h"
#include "scenes/text_style.h"
#include "settings/orientacion.h"
#include "slots/rules/machine_catalogue.h"

namespace zel {
namespace {

constexpr const char* kSheet = "lobby";
constexpr float kCardW = 2.9f, kCardH = 3.9f;
constexpr float kContentY = 1.82f;  // cards sit 0.47 below the content

using scene::node;

SpriteRenderer& picture(GameObject& o, const std::string& name, Vec2 size, int order) {
    return scene::sprite(o, kSheet, name, size, order);
}

TextBox& caption(World& w, const std::string& name, GameObject* parent, Vec3 at, Vec2 box, float scale,
                 int order) {
    return scene::text(w, "lobby", name, parent, at, box, scale, order);
}

using scene::style;

void fill_lobby_styles(StyleTable& t) {
    const Color dark{0.08f, 0.02f, 0.12f, 1};
    t.set("default", style({1, 1, 1, 1}, 1, dark, 0.05f));
    TextStyle yellow = style({1, 0.92f, 0.35f, 1}, 0.8f, {0.3f, 0.1f, 0, 1}, 0.06f);
    yellow.glow = {1, 0.6f, 0.05f, 0.45f};
    yellow.glow_width = 0.12f;
    t.set("neon_yellow", yellow);
    TextStyle red = style({1, 0.45f, 0.5f, 1}, 0.8f, {0.25f, 0, 0.05f, 1}, 0.06f);
    red.glow = {1, 0.1f, 0.3f, 0.4f};
    t.set("neon_red", red);
    // The glyph font of the buttons: their pictures carry the ticket and the coin, so its letters keep
    // their line and draw nothing.
    t.set("neon_icono", style({0, 0, 0, 0}, 0.35f, {0, 0, 0, 0}, 0));
    t.set("CARTEL_AMARILLO", style({1, 0.85f, 0.2f, 1}, 0.8f, {0.2f, 0.08f, 0, 1}, 0.08f));
    t.set("label", style({1, 1, 1, 1}, 0.7f, dark, 0.05f));
}

// A tappable object with a picture.
GameObject& button(World& w, const std::string& name, GameObject* parent, Vec3 at, const std::string& art,
                   Vec2 size, int order) {
    GameObject& o = node(w, name, parent, at);
    o.add<Collider2D>().size = size;
    picture(o, art, size, order);
    return o;
}

std::string two_digits(int k) {
    return (k < 10 ? "0" : "") + std::to_string(k);
}

// Where the slot screen puts each machine's wheels (x, y in machine units), how large a wheel's holder
// is, and how its cells and glass are scaled inside it.
struct MiniReels {
    int count;
    std::array<float, 4> x;
    float y;
    float scale;
    Vec2 cells;
    Vec2 glass;
};

const MiniReels& mini_reels(int k) {
    static const MiniReels three{3, {-1.639f, 0.035f, 1.705f, 0}, 0.24f, 1.281f, {0.6f, 0.6f}, {0.6f, 0.6f}};
    static const MiniReels five{4, {-1.86f, -0.48f, 0.88f, 2.06f}, 0.245f, 1.05f, {0.6f, 0.6f}, {0.6f, 0.6f}};
    static const MiniReels eight{
        4, {-1.82f, -0.592f, 0.636f, 1.872f}, 0.245f, 1.05f, {0.55f, 0.85f}, {0.55f, 0.7f}};
    return k == 5 ? five : k == 8 ? eight : three;
}

// Machine k's card: its frame in the machine's colours, the machine's own sign, three of its symbols
// in a window and a PLAY badge; over it, for a machine that needs a level, the lock.
GameObject& build_card(World& w, LOBBY_GENERAL_SLOT& lobby, GameObject& content, int k) {
    GameObject& card = node(w, "previa_" + std::to_string(k), &content, {0.1f, -0.47f, 0});
    card.add<Collider2D>().size = {kCardW, kCardH};
    picture(card, "card" + two_digits(k), {kCardW, kCardH}, 0);
    // A small copy of the machine itself: its frame with its title, over the drums and a window of
    // its symbols, at half size (the wheels' places and scales are the slot screen's).
    GameObject& mini = node(w, "mini_" + std::to_string(k), &card, {0, 0.42f, 0});
    mini.transform().set_local_scale({0.5f, 0.5f, 1});
    scene::sprite(node(w, "marco_" + std::to_string(k), &mini, {0, -0.56f, 0}), machine_sheet_name(k),
                  "marco", {5.4f, 4.6f}, 5);
    const MiniReels& reels = mini_reels(k);
    const int symbols = machine_info(k).n_symbol;
    for (int r = 0; r < reels.count; ++r) {
        const std::string id_text = std::to_string(k) + "_" + std::to_string(r);
        GameObject& drum =
            node(w, "tambor_" + id_text, &mini, {reels.x[static_cast<std::size_t>(r)], reels.y, 0});
        drum.transform().set_local_scale({reels.scale, reels.scale, 1});
        scene::sprite(drum, "atlas_maquina_comun01", r < 2 ? "reel01" : "reel02", {1.05f, 2.25f}, 1).color = {
            1, 0.87058824f, 0.72156864f, 1};
        GameObject& wheel = node(w, "rueda_" + id_text, &drum);
        wheel.transform().set_local_scale({reels.cells.x, reels.cells.y, 1});
        for (int row = 0; row < 3; ++row) {
            // A different symbol on each cell, the best ones on the middle row; the cells above and
            // below sit 45 degrees round the drum, so they lean away.
            const int id = 1 + (symbols - 1 - ((r + 2 * row) % symbols) + symbols) % symbols;
            GameObject& cell = node(w, "celda_" + id_text + "_" + std::to_string(row), &wheel,
                                    {0, 1.343f * static_cast<float>(1 - row), 0});
            const float lean = row == 1 ? 1.0f : 0.707f;
            scene::sprite(cell, machine_sheet_name(k), symbol_sprite_name(id), {1.4f, 1.4f * lean}, 2);
        }
        GameObject& glass = node(w, "reflejo_" + id_text, &drum);
        glass.transform().set_local_scale({reels.glass.x, reels.glass.y, 1});
        scene::sprite(glass, "atlas_maquina_comun01", "reel01_reflejo", {1.75f, 3.75f}, 3);
    }
    GameObject& play = node(w, "play_" + std::to_string(k), &card, {0, -1.35f, 0});
    picture(play, "play_badge", {1.6f, 0.6f}, 2);
    caption(w, "T_PLAY_" + std::to_string(k), &play, {0, 0.01f, 0}, {1.4f, 0.5f}, 0.3f, 3).text =
        "<label>PLAY</label>";

    const auto i = static_cast<std::size_t>(k - 1);
    lobby.Previazoom[i] = &card;
    if (lobby::unlock_level(k) > 0) {
        GameObject& lock = node(w, "BLOCK", &card, {0, 0, -0.2f});
        lock.add<Collider2D>().size = {kCardW, kCardH};
        picture(lock, "lock", {kCardW, kCardH}, 8);
        lobby.block[i] = &lock;
        lobby.tx_level[i] =
            &caption(w, "tx_level_" + std::to_string(k), &lock, {0, -1.36f, 0}, {2.0f, 0.5f}, 0.32f, 9);
    }
    return card;
}

}  // namespace

void build_lobby(World& w, LOBBY_GENERAL_SLOT& lobby, GameObject& camera_object) {
    style_library().fill_once("lobby", fill_lobby_styles);

    camera_object.transform().set_local_position({0, 1, -10});
    if (auto* cam = camera_object.get<Camera>()) cam->size = 5;
    lobby.Camara = &camera_object;
    // An ease-in-out over 0..1 for every lobby animation.
    lobby.curva = AnimationCurve{{0, 0, 0, 0}, {1, 1, 0, 0}};

    GameObject& root = node(w, "LOBBY", nullptr);
    GameObject& fondo = node(w, "FONDO", &root, {0, 1, 2});
    picture(fondo, "fondo", {5.8f, 10.4f}, -40);
    GameObject& rays = node(w, "rayos", &fondo, {0, 0.45f, -0.1f});
    picture(rays, "rayos", {7.6f, 7.6f}, -39).color = {1, 1, 1, 0.5f};
    auto& turn = rays.add<girar>();
    turn.lapsus = 0.02f;
    turn.velocidad = 0.15f;

    // The neon sign: frame, glow, letters, the letters' shine and the stars, each its own sprite so the
    // blink can colour them apart.
    GameObject& sign = node(w, "LOGO", &root, {0, 5.42f, 0});
    auto& neon = sign.add<haloneon>();
    neon.colores[3] = &picture(node(w, "logo_marco", &sign), "logo_frame", {4.4f, 0.96f}, -20);
    neon.colores[0] = &picture(node(w, "logo_halo", &sign), "logo_glow", {4.4f, 0.96f}, -19);
    picture(node(w, "logo_letras", &sign), "logo_letters", {4.4f, 0.96f}, -18);
    neon.colores[1] = &picture(node(w, "logo_brillo", &sign), "logo_shine", {4.4f, 0.96f}, -17);
    neon.colores[2] = &picture(node(w, "logo_estrellas", &sign), "logo_stars", {4.4f, 0.96f}, -16);
    neon.color1 = {1, 0.35f, 0.75f, 1};
    neon.color2 = {0.35f, 0.85f, 1, 1};

    // Tournament announcements, hidden until the game server names one.
    GameObject& torneo = node(w, "TORNEO_LOBBY", &root, {0, 3.6f, 0});
    GameObject& next = node(w, "TORNEO_NEXT", &torneo, {0, 0, 0});
    picture(next, "banner_torneo", {5.2f, 0.56f}, 6);
    lobby.TITULO_TORNEO = &caption(w, "TITULO_TORNEO", &next, {-0.55f, 0, 0}, {3.8f, 0.5f}, 0.17f, 7);
    lobby.TIME_TORNEO = &caption(w, "TIME_TORNEO", &next, {1.85f, 0, 0}, {1.2f, 0.4f}, 0.22f, 7);
    next.set_active(false);
    lobby.TORNEO_NEXT = &next;
    GameObject& now = node(w, "TORNEO_NOW", &torneo, {0, 0, 0});
    picture(now, "banner_torneo", {5.2f, 0.56f}, 6);
    lobby.TITULO_TORNEO_NOW = &caption(w, "TITULO_TORNEO_NOW", &now, {0, 0, 0}, {4.8f, 0.5f}, 0.17f, 7);
    now.set_active(false);
    lobby.TORNEO_NOW = &now;

    // The strip: the content's x is the scroll offset; each card is laid out by its place.
    GameObject& strip = node(w, "SCROLL", &root);
    auto& scroll = strip.add<ScrollStrip>();
    GameObject& content = node(w, "Content", &strip, {0, kContentY, 0});
    scroll.content = &content;
    scroll.top = kContentY - 0.47f + kCardH / 2;
    scroll.bottom = kContentY - 0.47f - kCardH / 2;
    lobby.SCROLL = &scroll;
    lobby.Content = &content;
    for (int k = 1; k <= LOBBY_GENERAL_SLOT::kMachines; ++k) build_card(w, lobby, content, k);
    // The backdrop leans a little as the strip scrolls.
    auto& lean = fondo.add<ambiente_fondo>();
    lean.rect = &content;
    lean.numero = 0.3f;

    // Timed rewards.
    GameObject& ticket = button(w, "24H", &root, {-1.4f, -1.55f, 0}, "btn_ticket", {2.6f, 1.3f}, 8);
    lobby.T_24H = &caption(w, "T_24H", &ticket, {0.42f, 0, 0}, {1.6f, 1.1f}, 0.2f, 9);
    lobby.T_24H->text = "<neon_yellow>24H</neon_yellow>";
    GameObject& bonus = button(w, "1H", &root, {1.4f, -1.55f, 0}, "btn_bonus", {2.6f, 1.3f}, 8);
    lobby.T_1H = &caption(w, "T_1H", &bonus, {0.42f, 0, 0}, {1.6f, 1.1f}, 0.22f, 9);
    lobby.T_1H->text = "<neon_yellow>2H</neon_yellow>";

    // The wheel entry (the menu and the level panel open from the HUD, as on a machine).
    GameObject& wheel = button(w, "irarueda", &root, {0, -3.12f, 0}, "wheel_entry", {2.3f, 1.15f}, 8);
    caption(w, "T_RUEDA", &wheel, {0.5f, 0.17f, 0}, {1.1f, 0.4f}, 0.24f, 9).text =
        "<neon_yellow>WHEEL</neon_yellow>";
    lobby.T_TICKETS = &caption(w, "T_TICKETS", &wheel, {0.5f, -0.2f, 0}, {1.1f, 0.4f}, 0.26f, 9);

    // The fade over everything (the lobby fades in from it and out through it into the wheel).
    GameObject& fade = node(w, "FADE_LOBBY", nullptr, {0, 1, -9.5f});
    lobby.FADE = &picture(fade, "fade", {6.0f, 10.6f}, 100);
    lobby.FADE->color = {0, 0, 0, 0};
    fade.set_active(false);

    // The picture follows the device upright and upside down (the lobby has no landscape layout).
    node(w, "accelerometro", nullptr).add<ORIENTACION>().curva = AnimationCurve::ease_in_out(0, 0, 1, 1);

    auto& groups = node(w, "CAMBIOS_SCENAS", nullptr).add<cambios_scenas>();
    groups.object().add<CS_SCENES>();
    groups.LOBBY = &root;
    groups.TORNEO = &torneo;
    groups.FONDO = &fondo;
}

void build_lobby_button(World& w, GameObject& hud) {
    // Hangs under the left end of the HUD strip, as the sale tag does under the right one.
    GameObject& back = button(w, "IR_LOBBY", &hud, {-1.9f, 4.05f, -0.1f}, "btn_lobby", {1.0f, 0.3f}, 16);
    caption(w, "T_IR_LOBBY", &back, {0.08f, 0.005f, 0}, {0.8f, 0.26f}, 0.15f, 17).text =
        "<label>LOBBY</label>";
}

}  // namespace zel
