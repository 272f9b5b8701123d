// The tournament panel of the slot screen and its folded tab. The panel is drawn upright, 5 x 6.4
// units around its centre: the marquee with the tournament's name, the players and the countdown, the
// top prize, then one of three views (the ranking lines, the count toward the entry points, the
// finished notice) and the fold arrow. The tab is a strip of 3.4 x 1.02 over the lower left of the
// machine's sign: the name, the countdown, the top prize, the three places with their pictures.
#include "scenes/torneo_scene.h"

#include <string>

#include "display/text_setters.h"
#include "engine/collider.h"
#include "engine/render_components.h"
#include "popups/load_cartel.h"
#include "scenes/scene_kit.h"
#include "scenes/torneo_styles.h"
#include "settings/idioma.h"
#include "slots/slot_c.h"
#include "tournament/torneo_ranking.h"

namespace zel {
namespace {

using scene::node;

constexpr const char* kSheet = "torneo";
// Above the machine and its banners' frames, below the popups (30 and up).
constexpr int kBack = 20, kPlate = 21, kIcon = 22, kText = 24;
constexpr int kTextLoading = 36;
constexpr int kTextTournament = 51;
constexpr int kTextFirstWins = 53;
// Where the panel's centre sits on the floating panel object, which the slot controller places.
constexpr Vec3 kPanelOffset{0.2f, 0, -5};
// The tab, over the lower left of the machine's sign, upright; the right of the sign stays clear for
// the controls some machines put there (machine 8's paylines button).
constexpr Vec3 kTabAt{-0.8f, -1.76f, -4.5f};

SpriteRenderer& picture(GameObject& o, const std::string& name, Vec2 size, int order,
                        const char* sheet = kSheet) {
    return scene::sprite(o, sheet, name, size, order);
}

TextBox& text(World& w, const std::string& name, GameObject* parent, Vec3 at, Vec2 box, float scale,
              HAlign align = HAlign::Center) {
    TextBox& t = scene::text(w, "torneo", name, parent, at, box, scale, kText);
    t.halign = align;
    return t;
}

// An amount after the coin glyph: the box starts at `left`, and the coin picture covers the glyph's
// room at its left end.
TextBox& prize(World& w, const std::string& name, GameObject* parent, float left, float y, float width,
               float scale) {
    TextBox& t = text(w, name, parent, {left + width / 2, y, 0}, {width, scale * 1.6f}, scale, HAlign::Left);
    const float coin = scale * 0.85f;
    picture(node(w, name + "_moneda", parent, {left + scale * 0.45f, y, -0.01f}), "coin", {coin, coin}, kIcon,
            "hud");
    return t;
}

void build_lines(World& w, GameObject& view, TORNEO_RANKING& t) {
    for (std::size_t j = 0; j < TORNEO_RANKING::kLines; ++j) {
        const std::string n = std::to_string(j);
        const float y = 0.02f - 0.92f * static_cast<float>(j);
        GameObject& line = node(w, "LINE_" + n, &view, {0, y, 0});
        t.line_plates[j] = &picture(line, "line_plate", {4.6f, 0.84f}, kPlate);
        GameObject& badge = node(w, "BADGE_" + n, &line, {-1.86f, 0, -0.01f});
        t.line_badges[j] = &picture(badge, "badge_n", {0.7f, 0.7f}, kIcon);
        t.T_RANKING_POS[j] = &text(w, "T_RANKING_POS_" + n, &badge, {0, 0.01f, -0.01f}, {0.66f, 0.4f}, 0.2f);
        GameObject& icon = node(w, "ICON_RANKING_" + n, &line, {-1.1f, 0, -0.01f});
        t.ICON_RANKING[j] = &picture(icon, "avatar_other", {0.6f, 0.6f}, kIcon);
        picture(node(w, "ICON_RING_" + n, &icon, {0, 0, -0.01f}), "avatar_ring", {0.7f, 0.7f}, kIcon + 1);
        t.T_RANKING_NAME[j] = &text(w, "T_RANKING_NAME_" + n, &line, {0.22f, 0.15f, -0.01f}, {1.8f, 0.34f},
                                    0.22f, HAlign::Left);
        t.T_RANKING_PUNTOS[j] = &text(w, "T_RANKING_PUNTOS_" + n, &line, {0.22f, -0.17f, -0.01f},
                                      {1.8f, 0.3f}, 0.17f, HAlign::Left);
        t.T_RANKING_COINS[j] = &prize(w, "T_RANKING_COINS_" + n, &line, 1.1f, 0, 1.15f, 0.2f);
    }
}

void build_panel(World& w, GameObject& floating, TORNEO_RANKING& t) {
    GameObject& panel = node(w, "TORNEO_PANEL", &floating, kPanelOffset);
    picture(panel, "panel_frame", {5.0f, 6.4f}, kBack);
    // A tap anywhere on the panel folds it back into the tab (upright only); the arrow says so.
    node(w, "FLOAT_TORNEO", &panel, {0, 0, -0.03f}).add<Collider2D>().size = {5.0f, 6.4f};
    picture(node(w, "FOLD_ARROW", &panel, {0, -2.93f, -0.02f}), "fold_arrow", {0.9f, 0.3f}, kIcon);

    t.T_INFO[1] = &text(w, "T_INFO_1", &panel, {0, 2.74f, -0.01f}, {4.2f, 0.5f}, 0.34f);
    t.T_INFO[2] = &text(w, "T_INFO_2", &panel, {-1.05f, 2.08f, -0.01f}, {2.4f, 0.4f}, 0.2f);
    GameObject& crono = node(w, "CRONO2", &panel, {1.3f, 2.08f, -0.01f});
    t.CRONO2 = &crono;
    picture(crono, "crono_plate", {1.7f, 0.52f}, kPlate);
    picture(node(w, "CRONO2_ICON", &crono, {-0.58f, 0, -0.01f}), "clock", {0.4f, 0.4f}, kIcon);
    t.T_INFO[0] = &text(w, "T_INFO_0", &crono, {0.17f, 0, -0.01f}, {1.2f, 0.45f}, 0.3f);
    t.T_INFO[3] = &text(w, "T_INFO_3", &panel, {0, 1.5f, -0.01f}, {3.6f, 0.3f}, 0.2f);
    t.T_INFO[4] = &prize(w, "T_INFO_4", &panel, -1.15f, 1.1f, 2.6f, 0.42f);
    t.T_INFO[5] = &text(w, "T_INFO_5", &panel, {0, 0.71f, -0.01f}, {3.6f, 0.3f}, 0.19f);
    // Until the server's first standings arrive.
    t.T_INFO[1]->text = style_span("neon_red", texto(kTextTournament));
    t.T_INFO[3]->text = style_span("CARTEL_SIN", texto(kTextFirstWins));
    t.T_INFO[4]->text = std::string(kCoinGlyph) + style_span("CARTEL_AMARILLO", "???");
    t.T_INFO[5]->text = style_span("CARTEL_SIN", texto(kTextLoading));

    GameObject& ranking = node(w, "RANKING", &panel, {0, -0.15f, -0.02f});
    t.RANKING = &ranking;
    build_lines(w, ranking, t);

    GameObject& outside = node(w, "OUTRANKING", &panel, {0, 0, -0.02f});
    t.OUTRANKING = &outside;
    t.T_OUT[0] = &text(w, "T_OUT_0", &outside, {0, -0.05f, 0}, {4.6f, 0.4f}, 0.145f);
    picture(node(w, "OUT_PICTURE", &outside, {0, -1.85f, 0}), "outside_art", {2.2f, 1.1f}, kPlate);
    GameObject& bar = node(w, "OUT_BAR", &outside, {0, -0.8f, 0});
    picture(bar, "progress_frame", {4.0f, 0.5f}, kPlate);
    GameObject& fill = node(w, "OUT_BAR_FILL", &bar, {0, 0, -0.01f});
    picture(fill, "progress_fill", {3.84f, 0.36f}, kIcon);
    t.progress_fill = &fill;
    t.progress_width = 3.84f;
    t.T_OUT[1] = &text(w, "T_OUT_1", &bar, {0, 0.01f, -0.02f}, {3.8f, 0.45f}, 0.3f);

    GameObject& finish = node(w, "FINISH", &panel, {0, 0, -0.02f});
    t.FINISH = &finish;
    picture(node(w, "FINISH_ART", &finish, {0, -0.55f, 0}), "finish_art", {3.2f, 1.6f}, kPlate);
    t.T_OUT[2] = &text(w, "T_OUT_2", &finish, {0, -2.05f, 0}, {4.6f, 0.7f}, 0.15f);
}

void build_tab(World& w, GameObject& root, TORNEO_RANKING& t, LOAD_CARTEL& popups) {
    GameObject& tab = node(w, "TORNEO_TAB", &root, kTabAt);
    popups.CARTELES[11] = &tab;
    picture(tab, "tab_frame", {3.4f, 1.02f}, kBack);
    GameObject& press = node(w, "BOTTON_TORNEO", &tab, {0, 0, -0.03f});
    press.add<Collider2D>().size = {3.4f, 1.02f};

    // Top row: the name (or the maintenance notice, smaller, on two lines).
    t.T_BOTTON[0] = &text(w, "T_BOTTON_0", &tab, {0, 0.33f, -0.01f}, {3.2f, 0.26f}, 0.12f);
    t.T_BOTTON[0]->text = style_span("neon_red", texto(kTextTournament));
    t.tab_name_scale = 0.12f;
    t.tab_notice_scale = 0.066f;
    // Middle row: the trophy, the countdown, the top prize.
    picture(node(w, "TAB_TROPHY", &tab, {-1.42f, 0.02f, -0.01f}), "trophy", {0.48f, 0.48f}, kIcon);
    GameObject& crono = node(w, "CRONO", &tab, {-0.72f, 0.04f, -0.01f});
    t.CRONO = &crono;
    picture(crono, "crono_plate", {0.92f, 0.36f}, kPlate);
    t.T_BOTTON[1] = &text(w, "T_BOTTON_1", &crono, {0.02f, 0, -0.01f}, {0.9f, 0.34f}, 0.21f);
    t.T_BOTTON[2] = &text(w, "T_BOTTON_2", &tab, {0.9f, 0.15f, -0.01f}, {1.4f, 0.14f}, 0.085f);
    t.T_BOTTON[2]->text = style_span("CARTEL_SIN", texto(kTextFirstWins));
    t.T_BOTTON[3] = &prize(w, "T_BOTTON_3", &tab, 0.3f, -0.02f, 1.3f, 0.15f);
    t.T_BOTTON[3]->text = std::string(kCoinGlyph) + style_span("CARTEL_AMARILLO", "???");
    // Bottom row: the three places with their pictures, and the paid places; or the count toward the
    // entry points; or the finished notice.
    GameObject& ranking = node(w, "BOTTON_RANKING", &tab, {0, -0.3f, -0.01f});
    t.BOTTON_RANKING = &ranking;
    for (std::size_t j = 0; j < TORNEO_RANKING::kLines; ++j) {
        const std::string n = std::to_string(j);
        const float x = -1.42f + 0.66f * static_cast<float>(j);
        GameObject& icon = node(w, "ICON_BOTTON_" + n, &ranking, {x, 0, 0});
        t.ICON_BOTTON[j] = &picture(icon, "avatar_other", {0.3f, 0.3f}, kIcon);
        picture(node(w, "ICON_BOTTON_RING_" + n, &icon, {0, 0, -0.01f}), "avatar_ring", {0.35f, 0.35f},
                kIcon + 1);
        t.T_BOTTON_POS[j] =
            &text(w, "T_BOTTON_POS_" + n, &ranking, {x + 0.33f, 0, -0.01f}, {0.36f, 0.24f}, 0.11f);
    }
    t.T_BOTTON[4] = &text(w, "T_BOTTON_4", &tab, {1.02f, -0.3f, -0.01f}, {1.2f, 0.14f}, 0.075f);
    t.T_BOTTON[4]->text = style_span("CARTEL_SIN", texto(kTextLoading));
    GameObject& outside = node(w, "BOTTON_OUTRANKING", &tab, {0, -0.3f, -0.01f});
    t.BOTTON_OUTRANKING = &outside;
    t.T_OUT[5] = &text(w, "T_OUT_5", &outside, {-1.15f, 0, 0}, {0.9f, 0.26f}, 0.15f);
    t.T_OUT[4] = &text(w, "T_OUT_4", &outside, {-0.05f, 0, 0}, {1.3f, 0.2f}, 0.045f);
    GameObject& finish = node(w, "BOTTON_FINISH", &tab, {-0.6f, -0.3f, -0.01f});
    t.BOTTON_FINISH = &finish;
    t.T_OUT[3] = &text(w, "T_OUT_3", &finish, {0, 0, 0}, {2.0f, 0.3f}, 0.055f);
}

}  // namespace

TORNEO_RANKING& build_torneo(World& w, LOAD_CARTEL& popups, SLOT_C& slotc) {
    set_torneo_styles();
    GameObject& root = node(w, "TORNEO", nullptr);
    auto& t = root.add<TORNEO_RANKING>();
    t.LOAD_CARTEL = &popups;
    t.youdefault = {kSheet, "avatar_you"};
    t.alldefault = {kSheet, "avatar_other"};
    t.plate_you = {kSheet, "line_plate_you"};
    t.plate_other = {kSheet, "line_plate"};
    t.badges = {SpriteRef{kSheet, "badge_1"}, SpriteRef{kSheet, "badge_2"}, SpriteRef{kSheet, "badge_3"},
                SpriteRef{kSheet, "badge_n"}};

    build_tab(w, root, t, popups);
    // The floating panel object is the one the slot controller moves with the orientation; it is
    // popup object 12, folded (hidden) while the screen stands upright.
    GameObject* floating = slotc.torneo_float;
    if (!floating) floating = &node(w, "torneo_float", nullptr);
    build_panel(w, *floating, t);
    popups.CARTELES[12] = floating;
    floating->set_active(false);
    // Every view waits for the server's first standings.
    for (GameObject* view : {t.RANKING, t.OUTRANKING, t.FINISH, t.BOTTON_RANKING, t.BOTTON_OUTRANKING,
                             t.BOTTON_FINISH, t.CRONO, t.CRONO2})
        view->set_active(false);
    popups.slot_upright = [&slotc] { return slotc.POSICION_VERTICAL; };
    return t;
}

}  // namespace zel
