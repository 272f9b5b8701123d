// Object tree of "slot_all". Geometry of a wheel: eight cells on a circle about the wheel's
// horizontal axle, 45 degrees apart; the load sensor sits behind and above the axle, where a cell
// passes after leaving the row sensors and before it comes round into view; the three row sensors sit
// opposite the three window rows. Sensor and cell sizes keep at most one cell in a row sensor and
// let no cell cross a sensor without being seen, at the wheels' 10 degrees per frame.
#include "scenes/slot_scene.h"

#include <cmath>
#include <string>

#include "bonus/animar_cartel.h"
#include "bonus/bonus_9.h"
#include "bonus/bonus_hydra.h"
#include "bonus/creador_coins.h"
#include "display/hub_general.h"
#include "engine/collider.h"
#include "engine/render_components.h"
#include "lobby/lobby_general_slot.h"
#include "lobby/slot_all_view.h"
#include "popups/load_cartel.h"
#include "purchases/iapp_create.h"
#include "scenes/bonus9_scene.h"
#include "scenes/cabinet_scene.h"
#include "scenes/celebration_scene.h"
#include "scenes/client_scene.h"
#include "scenes/hud_scene.h"
#include "scenes/hydra_scene.h"
#include "scenes/lobby_scene.h"
#include "scenes/orientation_scene.h"
#include "scenes/popup_scene.h"
#include "scenes/purchase_scene.h"
#include "scenes/scene_kit.h"
#include "scenes/slot_styles.h"
#include "scenes/social_scene.h"
#include "scenes/torneo_scene.h"
#include "services/ads_media.h"
#include "services/comparte.h"
#include "services/one_signal_init.h"
#include "settings/idioma.h"
#include "settings/sonidos.h"
#include "slots/btn_c.h"
#include "slots/creator_slots.h"
#include "slots/frecuencia_slot.h"
#include "slots/premios_slot.h"
#include "slots/reel_cell_view.h"
#include "slots/slot_1.h"
#include "slots/slot_c.h"
#include "slots/slot_line.h"
#include "slots/slot_loadsymbol.h"
#include "slots/trazos.h"

namespace zel {
namespace {

constexpr float kRadius = 1.9f;    // wheel radius, in wheel units
constexpr float kCellSize = 1.4f;  // a cell picture's side, in wheel units
constexpr float kCellCollider = 0.1f;
constexpr float kSensorRadius = 0.35f;
// The load sensor covers 72 to 128 degrees from the front (on the way up the back): wider than the
// 45-degree jump of a wheel snapping to its stop, so no cell skips it, and far enough above the view
// (62 degrees) that the 5-degree bounce never pulls a visible cell into it.
constexpr float kLoadAngle = 100.0f;
constexpr float kLoadRadius = 0.82f;
constexpr std::uint32_t kCells = 2, kSensors = 4;
constexpr float kPi = 3.14159265f;

// A point of the wheel's circle at `degrees` from the front (positive upwards).
Vec3 on_wheel(float degrees, float radius = kRadius) {
    const float a = degrees * kPi / 180.0f;
    return {0, radius * std::sin(a), -radius * std::cos(a)};
}

using scene::node;
using scene::sprite;

TextBox& text(World& w, const std::string& name, GameObject* parent, Vec3 at, Vec2 box, float scale,
              int order = 5) {
    return scene::text(w, "slot", name, parent, at, box, scale, order);
}

Collider3D& sphere(GameObject& o, float radius, bool trigger, std::uint32_t category, std::uint32_t mask) {
    auto& c = o.add<Collider3D>();
    c.shape = Shape3D::Sphere;
    c.radius = radius;
    c.is_trigger = trigger;
    c.category = category;
    c.mask = mask;
    return c;
}

// A banner template: its frame, bulbs, texts, flags and animation are the celebrations' scene data.
GameObject* banner_template(World& w, const char* name) {
    return win_banner_template(w, name);
}

struct Reel {
    GameObject* holder;
    GameObject* base;
    GameObject* front;
    GameObject* wheel;
    GameObject* sensors;
    SLOT_LOADSYMBOL* loader;
    std::array<SLOT_LINE*, 3> rows;
};

Reel build_reel(World& w, int r, GameObject* parent, FRECUENCIA_SLOT* frec, SLOT_1* slot) {
    Reel reel{};
    const std::string n = std::to_string(r + 1);
    reel.holder = &node(w, "REEL" + n, parent);
    reel.base = &node(w, "REEL_BASE" + n, reel.holder);
    sprite(*reel.base, "atlas_maquina_comun01", "reel01", {1.05f, 2.25f}, 0).color = {1, 0.87058824f,
                                                                                      0.72156864f, 1};
    reel.wheel = &node(w, "RUEDA" + n, reel.holder);
    reel.wheel->add<ReelCellView>();
    reel.sensors = &node(w, "SENSORES" + n, reel.holder);
    reel.front = &node(w, "REEL_REFLEJO" + n, reel.holder, {0, 0, -2});
    sprite(*reel.front, "atlas_maquina_comun01", "reel01_reflejo", {1.75f, 3.75f}, 3);

    GameObject& load = node(w, "LOAD" + n, reel.sensors, on_wheel(kLoadAngle));
    sphere(load, kLoadRadius, true, kSensors, kCells);
    reel.loader = &load.add<SLOT_LOADSYMBOL>();
    reel.loader->frecuencia = frec;
    reel.loader->SLOT = slot;
    reel.loader->wheel = reel.wheel;
    reel.loader->NUMBER_SLOTS = r;

    for (int k = 0; k < 8; ++k) {
        const float deg = 45.0f * static_cast<float>(k);
        GameObject& cell = node(w, std::to_string(k), reel.wheel, on_wheel(deg));
        cell.transform().set_local_euler({deg, 0, 0});
        reel.loader->symbol[static_cast<std::size_t>(k)] = &sprite(cell, "", "", {kCellSize, kCellSize}, 1);
        sphere(cell, kCellCollider, false, kCells, kSensors);
    }
    // Row 0 is the upper window row; each sensor sits opposite its window.
    const float row_angle[3] = {22.5f, 0.0f, -22.5f};
    for (int row = 0; row < 3; ++row) {
        GameObject& s =
            node(w, "LINE" + n + "_" + std::to_string(row), reel.sensors, on_wheel(row_angle[row] + 180.0f));
        sphere(s, kSensorRadius, true, kSensors, kCells);
        auto& line = s.add<SLOT_LINE>();
        line.loader = reel.loader;
        reel.rows[static_cast<std::size_t>(row)] = &line;
    }
    return reel;
}

// The payline boxes and connectors: box k of a reel covers row 2 - k, a connector joins two boxes.
void build_lines(World& w, GameObject* parent, TRAZOS& trazos) {
    const float reel_x[4] = {-1.639f, 0.035f, 1.705f, 2.9f};
    const float box_y[3] = {-0.56f, 0, 0.56f};
    for (int r = 0; r < 4; ++r) {
        GameObject& group = node(w, "BOXES" + std::to_string(r + 1), parent, {reel_x[r], 0, 0});
        trazos.ALL_BOX.push_back(&group);
        for (int k = 0; k < 3; ++k) {
            GameObject& box =
                node(w, "BOX" + std::to_string(r) + "_" + std::to_string(k), &group, {0, box_y[k], -3});
            sprite(box, "slot_ui", "line_box", {1.25f, 1.0f}, 4);
            box.set_active(false);
            trazos.BOX[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)] = &box;
        }
    }
    const int pieces[9][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {1, 2}, {2, 1}, {2, 2}, {0, 2}, {2, 0}};
    const float half = 0.24f;
    for (int j = 0; j < 3; ++j) {
        GameObject& group =
            node(w, "COLUMNS" + std::to_string(j + 1), parent, {(reel_x[j] + reel_x[j + 1]) / 2, 0, 0});
        trazos.ALL_COL[static_cast<std::size_t>(j)] = &group;
        for (int c = 0; c < 9; ++c) {
            const float y0 = box_y[pieces[c][0]], y1 = box_y[pieces[c][1]];
            GameObject& piece = node(w, "COL" + std::to_string(j + 1) + "_" + std::to_string(c), &group,
                                     {0, (y0 + y1) / 2, -3});
            const float len = std::sqrt(4 * half * half + (y1 - y0) * (y1 - y0));
            piece.transform().set_local_euler({0, 0, std::atan2(y1 - y0, 2 * half) * 180.0f / kPi});
            sprite(piece, "slot_ui", "line_link", {len + 0.06f, 0.09f}, 4);
            piece.set_active(false);
            trazos.Column[static_cast<std::size_t>(j)][static_cast<std::size_t>(c)] = &piece;
        }
    }
    trazos.COLORES = {Color{1, 0.85f, 0.2f, 1}, Color{0.3f, 0.9f, 1, 1}, Color{1, 0.35f, 0.6f, 1},
                      Color{0.5f, 1, 0.4f, 1},  Color{0.8f, 0.5f, 1, 1}, Color{1, 0.6f, 0.2f, 1},
                      Color{0.3f, 0.6f, 1, 1},  Color{1, 1, 1, 1},       Color{1, 0.3f, 0.3f, 1}};
}

// The control buttons under the reels: each a touch target named as the controller reads it, with its
// released, pressed and lit looks.
void build_buttons(World& w, BTN_C& btn) {
    struct Button {
        const char* name;
        const char* label;
        const char* suffix;
        Vec3 at;
        Vec2 size;
    };
    const Button buttons[4] = {{"SPIN", "SPIN", "", {1.75f, -3.75f, 0}, {1.7f, 0.95f}},
                               {"BETMAX", "MAX BET", "-02", {0.1f, -3.75f, 0}, {1.35f, 0.75f}},
                               {"BET+", "BET +", "-03", {-1.15f, -3.75f, 0}, {0.95f, 0.75f}},
                               {"BET-", "BET -", "-04", {-2.2f, -3.75f, 0}, {0.95f, 0.75f}}};
    for (std::size_t i = 0; i < 4; ++i) {
        const Button& b = buttons[i];
        GameObject& o = node(w, b.name, &btn.object(), b.at);
        o.add<Collider2D>().size = b.size;
        const std::string suffix = b.suffix;
        GameObject& light = node(w, std::string(b.name) + "_LUZ", &o, {0, 0, 0.1f});
        sprite(light, "atlas_maquina_comun01", "btn-on" + suffix, {b.size.x * 1.35f, b.size.y * 1.6f}, 6);
        light.set_active(false);
        GameObject& normal = node(w, std::string(b.name) + "_NORMAL", &o);
        sprite(normal, "atlas_maquina_comun01", "btn-off" + suffix, b.size, 7);
        GameObject& pressed = node(w, std::string(b.name) + "_PRESSED", &o);
        sprite(pressed, "atlas_maquina_comun01", "btn-pressed" + suffix, b.size, 7);
        pressed.set_active(false);
        text(w, std::string(b.name) + "_LABEL", &o, {0, 0.02f, 0}, b.size, i == 0 ? 0.38f : 0.24f, 8).text =
            std::string("<label>") + b.label + "</label>";
        btn.botones_NORMAL[i] = &normal;
        btn.botones[i] = &pressed;
        btn.botones_luz[i] = &light;
    }
}

}  // namespace

void build_slot_scene(World& w) {
    set_slot_styles();

    GameObject& cam = node(w, "Main Camera", nullptr, {0, 0, -10});
    auto& c = cam.add<Camera>();
    c.size = 4.8f;
    c.background = {0.05f, 0.02f, 0.1f, 1};

    auto& lobby = node(w, "LOBBY_GENERAL", nullptr).add<LOBBY_GENERAL_SLOT>();
    auto& sound = node(w, "SONIDO", nullptr).add<SONIDOS>();
    build_purchase_controller(w);
    node(w, "ADS", nullptr).add<ADS_MEDIA>();
    node(w, "PUSH", nullptr).add<ONE_signal_init>();  // kept across loads; a later copy gives way to it
    auto& hub = node(w, "HUB_GENERAL", nullptr).add<HUB_GENERAL>();
    build_hud(w, hub);
    auto& popups = node(w, "LOAD_CARTEL", nullptr).add<LOAD_CARTEL>();
    popups.SONIDO = &sound;
    popups.purchases = store_purchases(w);
    hub.LOAD_CARTEL = &popups;
    build_game_server_client(w, &popups, &sound);
    build_facebook_controller(w, &popups);
    auto& coins = build_coin_creator(w);
    lobby.HUB_GENERAL = &hub;
    lobby.LOAD_CARTEL = &popups;
    lobby.SONIDO = &sound;
    lobby.TIRARCOINS = &coins;
    popups.TIRARCOINS = &coins;
    // The scene comes up on the lobby or on a machine, never both: a machine is only built when played.
    if (slot_all_face(w) == SlotAllView::Face::Lobby) {
        build_lobby(w, lobby, cam);
        build_popups(w, popups, nullptr, &hub.object());
        return;
    }
    build_lobby_button(w, hub.object());
    auto& share = build_share_button(w);

    GameObject& machine = node(w, "MAQUINA", nullptr, {0, 0.6f, 0});

    auto& frec = node(w, "FRECUENCIA", nullptr).add<FRECUENCIA_SLOT>();
    auto& premios = node(w, "PREMIOS", nullptr).add<PREMIOS_SLOT>();
    auto& slot = node(w, "SLOT", nullptr).add<SLOT_1>();
    auto& creator = node(w, "CREATOR_SLOTS", nullptr).add<CREATOR_SLOTS>();
    auto& slotc = node(w, "SLOTS", nullptr).add<SLOT_C>();
    GameObject& lines_root = node(w, "TRAZOS", &machine, {0, 0.24f, 0});
    auto& trazos = lines_root.add<TRAZOS>();

    GameObject& reels = node(w, "REELS", &machine);
    for (int r = 0; r < 4; ++r) {
        Reel reel = build_reel(w, r, &reels, &frec, &slot);
        const auto i = static_cast<std::size_t>(r);
        creator.holders[i] = reel.holder;
        creator.fronts[i] = reel.front;
        creator.wheels[i] = reel.wheel;
        creator.sensor_frames[i] = reel.sensors;
        slot.rueda[i] = reel.wheel;
        slot.ruedabase[i] = reel.base;
        slot.REEL_BASE[i] = reel.base->get<SpriteRenderer>();
        slot.REEL_REFLEJO[i] = reel.front->get<SpriteRenderer>();
        slot.loaders[i] = reel.loader;
        for (std::size_t row = 0; row < 3; ++row) {
            slot.SLOT_L[3 * i + row] = reel.rows[row];
            trazos.SYMBOL[i][2 - row] = reel.rows[row];
        }
    }
    build_lines(w, &lines_root, trazos);
    slot.spritereel = {{"atlas_maquina_comun01", "reel01"},
                       {"atlas_maquina_comun01", "reel01"},
                       {"atlas_maquina_comun01", "reel02"},
                       {"atlas_maquina_comun01", "reel02"}};
    creator.SLOT = &slot;

    slot.frecuencia = &frec;
    slot.premios = &premios;
    slot.trazos = &trazos;
    slot.SLOTC = &slotc;
    slot.SONIDO = &sound;
    slot.comparte = &share;
    slot.creator = &creator;
    slot.botones_luz = &node(w, "botones_luz", &machine, {0, -3.4f, 0});
    slot.T_Debug = &text(w, "T_Debug", nullptr, {0, -4.55f, 0}, {5.2f, 0.3f}, 0.22f);
    build_cabinet(w, machine, slot);
    if (slot.pay.empty()) {
        // Until the cabinet places them over its paytable art: two columns above the reels.
        for (int k = 0; k < 12; ++k) {
            const float x = k < 6 ? -1.3f : 1.3f;
            const float y = 4.2f - 0.3f * static_cast<float>(k % 6);
            slot.pay.push_back(&text(w, "PAY" + std::to_string(k), nullptr, {x, y, 0}, {2.4f, 0.3f}, 0.24f));
        }
    }

    premios.SLOT = &slot;
    premios.SLOTC = &slotc;
    premios.trazos = &trazos;
    premios.SONIDO = &sound;

    slotc.SLOT = &slot;
    slotc.HUB = &hub;
    slotc.CARTELES = &popups;
    slotc.comparte = &share;
    slotc.TIRARCOINS = &coins;
    slotc.SONIDO = &sound;
    // The bounce: out 5 degrees and back, settled before the last step.
    slotc.CURVA = AnimationCurve{{0, 0, 0, 6}, {0.3f, 1, 0, 0}, {0.85f, 0, 0, 0}, {1, 0, 0, 0}};
    slotc.T_DENOM = &text(w, "T_DENOM", nullptr, {-1.4f, -2.85f, 0}, {2.4f, 0.6f}, 0.4f);
    slotc.T_WIN = &text(w, "T_WIN", nullptr, {1.4f, -2.85f, 0}, {2.4f, 0.6f}, 0.4f);
    text(w, "T_DENOM_LABEL", nullptr, {-1.4f, -2.45f, 0}, {2.4f, 0.3f}, 0.22f).text = "<label>BET</label>";
    text(w, "T_WIN_LABEL", nullptr, {1.4f, -2.45f, 0}, {2.4f, 0.3f}, 0.22f).text = "<label>WIN</label>";

    build_orientation(w, slotc);
    build_torneo(w, popups, slotc);
    auto& btn = node(w, "BUTTON_M", nullptr).add<BTN_C>();
    btn.SLOTC = &slotc;
    btn.SONIDO = &sound;
    build_buttons(w, btn);

    build_popups(w, popups, slotc.INFO, &hub.object());
    popups.SLOT_C.portrait = [&slotc] { return slotc.POSICION_VERTICAL; };
    popups.SLOT_C.spinning = [&slotc] { return slotc.SPIN_BOO; };
    popups.SLOT_C.busy = [&slotc] { return slotc.ENBONUS || slotc.girandopantalla; };
    popups.SLOT_C.release_spin_hold = [&slotc, &btn] {
        slotc.SPIN_HOLD = false;
        btn.ocultarspin();
    };

    slotc.BIGWIN = banner_template(w, "BIGWIN");
    slotc.MEGAWIN = banner_template(w, "MEGAWIN");
    slotc.MINIWIN = banner_template(w, "MINIWIN");
    slotc.FREESPIN = banner_template(w, "FREESPIN");
    slotc.FREESPIN_maq8 = banner_template(w, "FREESPIN_maq8");
    slotc.RESPIN = banner_template(w, "RESPIN");
    slotc.REBONUS = banner_template(w, "REBONUS");

    slotc.PF_BONUS = {&hydra_template(w), &bonus9_template(w)};
    // Leaving the machine (for the lobby or the wheel) waits while a spin or a bonus game would be lost.
    lobby.machine_busy = [&slotc] { return slotc.SPIN_BOO || slotc.ENBONUS; };
}

}  // namespace zel
