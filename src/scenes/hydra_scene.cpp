// The hydra bonus screen: a black overlay over everything, the sea-cave background, the title, the
// three chests with their weapons, and the hydra panel with 14 heads, the sword, the flying value token
// and the amount, multiplier and hits counters (the token's two flight targets).
#include "scenes/hydra_scene.h"

#include <string>

#include "bonus/bonus_hydra.h"
#include "engine/collider.h"
#include "scenes/scene_kit.h"

namespace zel {
namespace {

constexpr const char* kSheet = "bonus7";
// The bonus is made at y 3.5; the screen's centre is 3.5 below its origin.
constexpr float kScreenCentre = -3.5f;

// Takes the parent by reference because each text here hangs on a panel or picture; `at` is
// therefore relative to that parent. Styles come from the table "slot".
TextBox& label(World& w, const std::string& name, GameObject& parent, Vec3 at, Vec2 box, float scale,
               int order) {
    return scene::text(w, "slot", name, &parent, at, box, scale, order);
}

}  // namespace

// Builds the bonus in its waiting state and stores in BONUS a pointer to each piece it has to
// animate. Pieces wait in one of three ways: switched off, scaled to zero or fully transparent. A
// new piece needs both its waiting state and its pointer set here.
GameObject& hydra_template(World& w) {
    // A later call returns the template already made, so its objects are not built twice.
    if (GameObject* t = w.find_template("bonus_hydra")) return *t;
    GameObject& bonus = w.create_template("bonus_hydra");
    auto& b = bonus.add<BONUS>();
    // All three curves rise from 0, overshoot and settle at 1: the title peaks at 1.12, the token
    // at 1.3 and the hydra at 1.05.
    b.CurvaTitulo = AnimationCurve{{0, 0, 0, 2}, {0.7f, 1.12f, 0, 0}, {1, 1, 0, 0}};
    b.CurvaNUMERAL = AnimationCurve{{0, 0, 0, 3}, {0.6f, 1.3f, 0, 0}, {1, 1, 0, 0}};
    b.Curvahydra = AnimationCurve{{0, 0, 0, 2}, {0.8f, 1.05f, 0, 0}, {1, 1, 0, 0}};

    // Hangs on the bonus itself, not on bonus_all, so it can be shown while the rest is switched
    // off. Order 70 is above every other piece, whose orders end at 52.
    GameObject& black = scene::node(w, "FONDONEGRO", &bonus, {0, kScreenCentre, -9.5f});
    b.FONDONEGRO = &scene::sprite(black, "slot_ui", "white", {6, 10}, 70);
    b.FONDONEGRO->color = {0, 0, 0, 0};

    GameObject& all = scene::node(w, "bonus_all", &bonus);
    all.set_active(false);
    b.bonus_all = &all;
    GameObject& back = scene::node(w, "FONDO", &all, {0, kScreenCentre, -5});
    scene::sprite(back, kSheet, "fondo", {5.4f, 9.6f}, 41);
    back.set_active(false);
    b.FONDO = &back;

    GameObject& title = scene::node(w, "G_TEXTO_TITULO", &all, {0, 0.55f, -6});
    scene::sprite(title, kSheet, "titulo", {4.6f, 0.9f}, 46);
    // Zero width and height keep the title and its text unseen until the scale is raised.
    title.transform().set_local_scale({0, 0, 1});
    b.G_TEXTO_TITULO = &title;
    b.TEXTO_TITULO = &label(w, "TEXTO_TITULO", title, {0, 0, -0.1f}, {4.2f, 0.8f}, 0.32f, 47);

    GameObject& step1 = scene::node(w, "BOX_PAS1", &all, {0, kScreenCentre + 0.9f, -6});
    scene::sprite(step1, kSheet, "panel_paso1", {5.0f, 3.0f}, 43);
    b.BOX_PAS1 = &step1;
    for (int k = 0; k < kHydraChests; ++k) {
        // On the panel art's three pedestals.
        const float x = -1.6f + 1.6f * static_cast<float>(k);
        // Object and picture names count from 1, while the arrays count from 0: k = 0 makes "BOX1"
        // at x -1.6, and k = 2 makes "BOX3" at x 1.6.
        GameObject& chest = scene::node(w, "BOX" + std::to_string(k + 1), &step1, {x, -0.18f, -0.1f});
        scene::sprite(chest, kSheet, "cofre", {1.4f, 1.2f}, 44);
        chest.add<Collider2D>().size = {1.4f, 1.2f};
        chest.transform().set_local_scale({0, 0, 1});
        b.BOX[static_cast<std::size_t>(k)] = &chest;
        // The weapon and its text are children of the panel, not of the chest, so the chest's zero
        // scale does not shrink them.
        GameObject& arm = scene::node(w, "ARMA" + std::to_string(k + 1), &step1, {x, -0.3f, -0.2f});
        b.SR_ARMAS[static_cast<std::size_t>(k)] =
            &scene::sprite(arm, kSheet, "arma_" + std::to_string(k + 1), {0.8f, 0.8f}, 45);
        b.SR_ARMAS[static_cast<std::size_t>(k)]->color = {1, 1, 1, 0};
        b.TX_ARMAS[static_cast<std::size_t>(k)] =
            &label(w, "TX_ARMAS" + std::to_string(k + 1), step1, {x, -1.12f, -0.2f}, {1.3f, 0.4f}, 0.3f, 46);
    }

    // The holder stays switched on and only the panel inside it is switched off, so showing the
    // second step takes just BOX_PAS2.
    GameObject& holder = scene::node(w, "PASO2", &all, {0, kScreenCentre + 0.3f, -6});
    GameObject& step2 = scene::node(w, "BOX_PAS2", &holder, {0, -0.5f, 0});
    scene::sprite(step2, kSheet, "panel_paso2", {5.2f, 5.6f}, 43);
    step2.set_active(false);
    b.BOX_PAS2 = &step2;
    // Head places on the panel art (its necks end there): rows of 5, 4 and 5.
    const float row_y[3] = {2.18f, 1.2f, 0.22f};
    const int per_row[3] = {5, 4, 5};
    // Runs on across the rows, so the 5 + 4 + 5 places fill HEADS and TX_NUM from 0 to 13 without
    // gaps.
    int n = 0;
    for (int row = 0; row < 3; ++row) {
        const float step = 0.95f;
        // Centres the row on x = 0. Five heads start at -0.95 * 4 / 2 = -1.9 and four at -1.425,
        // so the middle row falls halfway between the heads of the others.
        const float first = -step * static_cast<float>(per_row[row] - 1) / 2;
        for (int i = 0; i < per_row[row]; ++i, ++n) {
            const Vec3 at{first + step * static_cast<float>(i), row_y[row], -0.1f};
            GameObject& head = scene::node(w, "BOXF (" + std::to_string(n + 1) + ")", &step2, at);
            auto& idle = head.add<HEAD_HYDRA>();
            idle.head = &scene::sprite(head, kSheet, "cabeza_00", {0.8f, 0.8f}, 44);
            // Frames run from "cabeza_00" to "cabeza_10"; the prefix drops its zero at f = 10 to
            // keep two digits.
            for (int f = 0; f < 11; ++f)
                idle.heads[static_cast<std::size_t>(f)] = {
                    kSheet, (f < 10 ? "cabeza_0" : "cabeza_") + std::to_string(f)};
            head.add<Collider2D>().size = {0.8f, 0.8f};
            b.HEADS[static_cast<std::size_t>(n)] = &head;
            b.TX_NUM[static_cast<std::size_t>(n)] =
                &label(w, "TX_NUM" + std::to_string(n + 1), step2, {at.x, at.y - 0.45f, -0.2f}, {0.9f, 0.3f},
                       0.22f, 46);
        }
    }
    GameObject& sword = scene::node(w, "ESPADA", &step2, {2.2f, 2.3f, -4.351f});
    scene::sprite(sword, kSheet, "espada", {0.6f, 1.1f}, 50);
    b.ESPADA = &sword;
    // Orders 51 and 52 keep the token and its number above the sword (50), the heads (44) and the
    // counters (48).
    GameObject& token = scene::node(w, "NUMERAL", &step2, {0, 0, -6.25f});
    scene::sprite(token, kSheet, "numeral", {0.9f, 0.9f}, 51);
    token.transform().set_local_scale({0, 0, 1});
    b.NUMERAL = &token;
    b.TX_NUMERAL = &label(w, "TX_NUMERAL", token, {0, 0, -0.1f}, {0.9f, 0.5f}, 0.34f, 52);

    b.TEXTO_CASH = &label(w, "TEXTO_CASH", step2, {-1.9f, -2.25f, -0.2f}, {1.6f, 0.5f}, 0.34f, 48);
    // This counter and the hits counter take their places from BONUS's own targets, so moving a
    // target moves its counter too.
    b.TEXTO_MULTI = &label(w, "TEXTO_MULTI", step2, {b.multiplier_target.x, b.multiplier_target.y, -0.2f},
                           {1.2f, 0.5f}, 0.34f, 48);
    b.TEXTO_GOLPES =
        &label(w, "TEXTO_GOLPES", step2, {b.hits_target.x, b.hits_target.y, -0.2f}, {1.2f, 0.5f}, 0.34f, 48);
    // Captions over the three counters, so the player can tell the amount, the multiplier and the hits apart.
    const struct {
        const char* name;
        const char* text;
        Vec3 at;
    } captions[3] = {{"CAPTION_CASH", "WIN", {-1.9f, -1.92f, -0.2f}},
                     {"CAPTION_MULTI", "MULTIPLIER", {b.multiplier_target.x, -1.92f, -0.2f}},
                     {"CAPTION_GOLPES", "HITS", {b.hits_target.x, -1.92f, -0.2f}}};
    // Captions share their counters' x but have a fixed height of -1.92, so a change to a target's
    // y must be matched here by hand.
    for (const auto& c : captions) {
        label(w, c.name, step2, c.at, {1.6f, 0.3f}, 0.18f, 48).text =
            std::string("<bonus_texto>") + c.text + "</bonus_texto>";
    }
    return bonus;
}

}  // namespace zel
