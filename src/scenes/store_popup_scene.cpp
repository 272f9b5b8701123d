// The store's popups: six pack rows with their pictures, prices and buy buttons under the store's
// title, the sale with its coin art and countdown, the boost's picture and button, the wheel's three
// buy-and-spin rows and the promotion's three artworks. Every name here is one the popup manager
// fills or dispatches.
#include <string>

#include "engine/collider.h"
#include "popups/load_cartel.h"
#include "scenes/popup_kit.h"
#include "scenes/scene_kit.h"

namespace zel {
namespace {

using popup_kit::button;
using popup_kit::kArt;
using popup_kit::kButton;
using popup_kit::kFrame;
using popup_kit::kSheet;
using popup_kit::kText;
using popup_kit::label;
using scene::node;

// Searches direct children only and returns the first exact match, or null. The texts looked up
// this way are not created here, so they must already hang under the popup.
GameObject* child(GameObject& root, const std::string& name) {
    for (GameObject* c : root.children()) {
        if (c->name() == name) return c;
    }
    return nullptr;
}

// Accepts null, so the result of child() can be passed straight in and a text that is absent is
// simply skipped.
void place(GameObject* o, Vec3 at) {
    if (o) o->transform().set_local_position(at);
}

// Lays out popup 0 from the top down. The rows and both ribbons derive their heights from kTop and
// kStep, so changing either moves them together.
void build_store(World& w, LOAD_CARTEL& popups) {
    GameObject* p = popups.CARTELES[0];
    if (!p) return;
    place(child(*p, "TEXTOS_0_TITULO"), {0, 2.55f, -0.05f});
    constexpr float kTop = 1.62f, kStep = 0.78f;
    for (int k = 0; k < 6; ++k) {
        // Names count from 1 while k counts from 0: the first row holds PACK_1, TEXTOS_0_COINS_1
        // and INAPP_1. Renaming one breaks its link with the popup manager.
        const std::string n = std::to_string(k + 1);
        // Rows run from 1.62 down to 1.62 - 5 * 0.78 = -2.28. At 0.7 high, they leave a gap of
        // 0.08 between neighbours.
        const float y = kTop - kStep * static_cast<float>(k);
        GameObject& row = node(w, "PACK_" + n, p, {0, y, -0.02f});
        scene::sprite(row, kSheet, "pack_row", {4.4f, 0.7f}, kFrame);
        scene::sprite(node(w, "PACK_PIC_" + n, &row, {-1.72f, 0, -0.02f}), kSheet, "pack_" + n, {0.9f, 0.62f},
                      kArt);
        label(w, &row, "TEXTOS_0_COINS_" + n, {-0.47f, 0.02f, -0.03f}, {1.55f, 0.42f}, 0.24f);
        label(w, &row, "TEXTOS_0_PRECIO_" + n, {0.83f, 0.02f, -0.03f}, {0.9f, 0.4f}, 0.2f);
        button(w, &row, "INAPP_" + n, {1.7f, 0, -0.05f}, {0.76f, 0.5f}, "btn_buy", "TEXTOS_0_BUY_" + n, "",
               0.22f);
    }
    // The ribbons on the third (most popular) and the last (best value) packs.
    GameObject& popular = node(w, "RIBBON_POPULAR", p, {-1.55f, kTop - 2 * kStep + 0.36f, -0.1f});
    // The third row sits at 1.62 - 2 * 0.78 = 0.06 and its top edge at 0.41, so the ribbon's
    // centre at 0.42 straddles that edge.
    scene::sprite(popular, kSheet, "pack_ribbon", {1.3f, 0.3f}, kButton);
    // "MOST" ends and "POPULAR" starts a space apart about the ribbon's middle.
    label(w, &popular, "TEXTOS_0_MOST", {-0.4f, 0.01f, -0.01f}, {0.5f, 0.22f}, 0.12f, kButton + 1).halign =
        HAlign::Right;
    // The left box ends at -0.4 + 0.25 = -0.15 and this one starts at 0.26 - 0.35 = -0.09, which
    // makes the space 0.06 wide.
    label(w, &popular, "TEXTOS_0_POPULAR", {0.26f, 0.01f, -0.01f}, {0.7f, 0.22f}, 0.12f, kButton + 1).halign =
        HAlign::Left;
    GameObject& best = node(w, "RIBBON_BEST", p, {-1.55f, kTop - 5 * kStep + 0.36f, -0.1f});
    scene::sprite(best, kSheet, "pack_ribbon", {1.3f, 0.3f}, kButton);
    label(w, &best, "TEXTOS_0_BEST", {0, 0.01f, -0.01f}, {1.1f, 0.22f}, 0.12f, kButton + 1);
    // The offer's badges beside the title: the coin multiplier and the discount.
    GameObject& multi = node(w, "OFERTA_0_COIN", p, {-1.85f, 2.55f, -0.1f});
    // The manager gets the sprite renderer here, but the whole object for the discount below. Both
    // badges start hidden.
    popups.OFERTA_0_COIN = &scene::sprite(multi, kSheet, "badge_x2", {0.8f, 0.8f}, kButton);
    multi.set_active(false);
    GameObject& discount = node(w, "OFERTA_0_DINERO", p, {1.55f, 2.55f, -0.1f});
    scene::sprite(discount, kSheet, "discount_badge", {0.9f, 0.7f}, kButton);
    discount.set_active(false);
    popups.OFERTA_0_DINERO = &discount;
}

// Lays out popup 1 in two columns: the coin art and its multiplier on the left, the price texts
// and the buy button on the right.
void build_sale(World& w, LOAD_CARTEL& popups) {
    GameObject* p = popups.CARTELES[1];
    if (!p) return;
    scene::sprite(node(w, "SALE_RIBBON", p, {0, 1.55f, -0.02f}), kSheet, "sale_ribbon", {3.0f, 0.62f}, kArt);
    if (GameObject* title = child(*p, "TEXTOS_1_TITULO")) {
        place(title, {0, 1.02f, -0.05f});
        // Overrides the scale the title was built with; the text box is checked because the object
        // is found by name alone.
        if (TextBox* t = title->get<TextBox>()) t->text_scale = 0.19f;
    }
    place(child(*p, "TEXTOS_1_TIEMPO"), {0, 0.58f, -0.05f});
    GameObject& art = node(w, "OFERTA_1_COIN_S", p, {-1.2f, -0.5f, -0.03f});
    scene::sprite(art, kSheet, "sale_coins", {1.7f, 1.4f}, kArt);
    // The badge is a child of the art, so its offset adds to the art's position: -1.2 + 0.5 and
    // -0.5 + 0.42 put it at (-0.7, -0.08) in the popup.
    popups.OFERTA_1_COIN_S = &scene::sprite(node(w, "OFERTA_1_BADGE", &art, {0.5f, 0.42f, -0.02f}), kSheet,
                                            "badge_x2", {0.7f, 0.7f}, kArt + 1);
    label(w, p, "TEXTOS_1_X", {-1.2f, -1.35f, -0.05f}, {1.4f, 0.4f}, 0.3f);
    label(w, p, "TEXTOS_1_PRECIO", {0.85f, 0.1f, -0.05f}, {2.3f, 0.4f}, 0.24f);
    // Groups the old amount with its strike line, so moving or hiding this object affects both.
    GameObject& before = node(w, "ANTES", p, {0.85f, -0.28f, -0.05f});
    label(w, &before, "TEXTOS_1_ANTES", {0, 0, 0}, {2.3f, 0.36f}, 0.22f);
    // The old amount is struck through.
    scene::sprite(node(w, "ANTES_RAYA", &before, {0, 0, -0.01f}), kSheet, "strike", {1.5f, 0.1f}, kText + 1);
    label(w, p, "TEXTOS_1_AHORA", {0.85f, -0.72f, -0.05f}, {2.3f, 0.5f}, 0.36f);
    button(w, p, "INAPP_OFERTA", {0.85f, -1.3f, -0.1f}, {1.7f, 0.55f}, "btn_buy", "TEXTOS_1_BUY", "", 0.3f);
}

void build_boost(World& w, LOAD_CARTEL& popups) {
    GameObject* p = popups.CARTELES[2];
    if (!p) return;
    scene::sprite(node(w, "XP_PICTURE", p, {-1.1f, -0.5f, -0.02f}), kSheet, "xp_boost", {1.6f, 1.3f}, kArt);
    // Shares the picture's x and y, with a nearer z so that the text lies in front of it.
    place(child(*p, "TEXTOS_2_X2"), {-1.1f, -0.5f, -0.05f});
    if (GameObject* sub = child(*p, "TEXTOS_2_SUB")) {
        if (TextBox* t = sub->get<TextBox>()) t->text_scale = 0.135f;
    }
    place(child(*p, "TEXTOS_2_PRECIO"), {0.85f, -0.05f, -0.05f});
    place(child(*p, "TEXTOS_2_24H"), {0.85f, -0.5f, -0.05f});
    button(w, p, "INAPP_XP", {0.85f, -1.2f, -0.1f}, {1.7f, 0.55f}, "btn_buy", "TEXTOS_2_BUY", "", 0.3f);
}

// Builds popup 5 as three rows under one parent. The manager receives that parent and, separately,
// the third row, which shares instead of buying.
void build_spin_offer(World& w, LOAD_CARTEL& popups) {
    GameObject* p = popups.CARTELES[5];
    if (!p) return;
    place(child(*p, "TEXTOS_5_TITULO"), {0, 2.35f, -0.05f});
    // Indexed by row from the top; the r == 2 tests below depend on SHARE_SPIN staying last.
    const char* buttons[3] = {"INAPP_SPIN2", "INAPP_SPIN1", "SHARE_SPIN"};
    GameObject& rows = node(w, "SPIN_ROWS", p);
    popups.SPIN_ROWS = &rows;
    for (int r = 0; r < 3; ++r) {
        const std::string n = std::to_string(r + 1);
        // Row centres fall at 1.1, -0.4 and -1.9; with a height of 1.32 that leaves 0.18 between
        // rows.
        GameObject& row = node(w, "SPIN_ROW_" + n, &rows, {0, 1.1f - 1.5f * static_cast<float>(r), -0.02f});
        scene::sprite(row, kSheet, "pack_row", {4.4f, 1.32f}, kFrame);
        GameObject& wheel = node(w, "SPIN_WHEEL_" + n, &row, {-1.55f, 0, -0.02f});
        scene::sprite(wheel, kSheet, "mini_wheel", {1.15f, 1.15f}, kArt);
        label(w, &wheel, "TEXTOS_5_RULETA_" + n, {0, -0.02f, -0.02f}, {0.9f, 0.32f}, 0.2f, kText + 1);
        label(w, &row, "TEXTOS_5_COINS_" + n, {0.05f, 0.02f, -0.03f}, {1.7f, 0.8f}, 0.22f);
        label(w, &row, "TEXTOS_5_PRECIO_" + n, {1.45f, 0.3f, -0.03f}, {1.3f, 0.36f}, 0.24f);
        button(w, &row, buttons[r], {1.45f, -0.22f, -0.05f}, {1.35f, 0.5f},
               r == 2 ? "btn_facebook" : "btn_buy", "TEXTOS_5_BUY_" + n, "", 0.17f);
        if (r == 2) popups.SPIN_ROW_3 = &row;
    }
}

// Stacks three artworks in the same place in popup 14, above one shared text and button, so only
// one artwork should be active at a time.
void build_promotion(World& w, LOAD_CARTEL& popups) {
    GameObject* p = popups.CARTELES[14];
    if (!p) return;
    // Its one text says what the artwork offers; the frame's own title would say it twice.
    if (GameObject* t = child(*p, "TEXTOS_14_TITULO")) t->set_active(false);
    const char* art[3] = {"promo_multi", "promo_discount", "promo_both"};
    for (std::size_t k = 0; k < 3; ++k) {
        GameObject& o = node(w, "OFERTA_14_" + std::to_string(k), p, {0, 0.55f, -0.02f});
        scene::sprite(o, kSheet, art[k], {3.4f, 1.7f}, kArt);
        // The multiplier artwork is the one active at the start.
        o.set_active(k == 0);
        popups.OFERTA_14[k] = &o;
    }
    // The multiplier badge sits on the coins of the multiplier artwork and of the combined one.
    GameObject& b0 = node(w, "OFERTA_14_2_0", popups.OFERTA_14[0], {-0.5f, 0.3f, -0.02f});
    popups.OFERTA_14_2[0] = &scene::sprite(b0, kSheet, "badge_x2", {0.95f, 0.95f}, kArt + 1);
    GameObject& b1 = node(w, "OFERTA_14_2_1", popups.OFERTA_14[2], {-0.5f, 0.3f, -0.02f});
    popups.OFERTA_14_2[1] = &scene::sprite(b1, kSheet, "badge_x2", {0.95f, 0.95f}, kArt + 1);
    label(w, p, "TEXTOS_14_TEXTO", {0, -0.55f, -0.05f}, {4.0f, 0.45f}, 0.24f);
    button(w, p, "OFERT_BUYCOIN", {0, -1.2f, -0.1f}, {2.4f, 0.62f}, "btn_collect", "TEXTOS_14_BUY", "",
           0.32f);
}

}  // namespace

// Expects the popup objects in CARTELES to exist already; each builder returns without building
// anything when its own entry is null.
void build_store_popups(World& w, LOAD_CARTEL& popups) {
    for (int m = 2; m <= 10; ++m) {
        // The index is the multiplier itself, so descon[4] names "badge_x4". Entries 0 and 1 are
        // not set here.
        popups.descon[static_cast<std::size_t>(m)] = {kSheet, "badge_x" + std::to_string(m)};
    }
    build_store(w, popups);
    build_sale(w, popups);
    build_boost(w, popups);
    build_spin_offer(w, popups);
    build_promotion(w, popups);
}

}  // namespace zel
