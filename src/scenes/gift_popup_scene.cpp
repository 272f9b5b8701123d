// The gift, coupon and rate-us popups' objects. Popup 19's frame sits high on the screen, where the code
// field (placed in screen pixels) comes up, with its button below the field.
#include "scenes/gift_popup_scene.h"

#include <string>

#include "engine/collider.h"
#include "engine/render_components.h"
#include "engine/styled_text.h"
#include "popups/coupon_field.h"
#include "popups/gift_box.h"
#include "popups/load_cartel.h"
#include "scenes/celebration_scene.h"
#include "scenes/popup_kit.h"
#include "scenes/scene_kit.h"
#include "scenes/text_style.h"
#include "settings/idioma.h"
#include "settings/web_addresses.h"

namespace zel {
namespace {

using namespace popup_kit;
using scene::node;

void build_gifts(World& w, GameObject& holder, LOAD_CARTEL& popups) {
    GameObject& p = frame(w, holder, popups, LOAD_CARTEL::kGifts, kBig, "EXIT_C");
    label(w, &p, "TEXTOS_17_TITULO", {0, 2.4f, -0.05f}, {4.1f, 0.9f}, 0.2f);

    GameObject& box = node(w, "ANIME_GIFT", &p, {0, 0.55f, -0.05f});
    auto& gift = box.add<GiftBox>();
    gift.picture = &scene::sprite(box, kSheet, "gift_closed", {2.3f, 2.3f}, kArt);
    gift.pictures = {SpriteRef{kSheet, "gift_closed"}, SpriteRef{kSheet, "gift_opening"},
                     SpriteRef{kSheet, "gift_open"}};
    popups.ANIME_GIFT = &gift;
    // The value rides above the box, in front of it.
    label(w, &p, "TEXTOS_17_VALOR", {0, 0.9f, -0.12f}, {3.6f, 0.8f}, 0.5f, kButtonText);

    // Who sent it, at the top left; how many wait, at the top right.
    GameObject& face = node(w, "CARA_GIFT", &p, {-1.55f, 1.5f, -0.06f});
    popups.cara_gift = &scene::sprite(face, kSheet, "gift_sender", {0.9f, 0.9f}, kArt);
    popups.cara_gift_default = {kSheet, "gift_sender"};
    GameObject& ring = node(w, "CARA_GIFT_FRAME", &face, {0, 0, -0.01f});
    scene::sprite(ring, kSheet, "gift_sender_ring", {1.04f, 1.04f}, kText);
    GameObject& count = node(w, "GIFT_COUNT", &p, {1.55f, 1.5f, -0.06f});
    scene::sprite(count, kSheet, "badge", {0.8f, 0.8f}, kArt);
    label(w, &count, "TEXTOS_17_NUMERO", {0, 0.02f, -0.01f}, {0.7f, 0.5f}, 0.3f);

    popups.BOTONGIFT[0] =
        &button(w, &p, "OPEN_GIFT", {0, -1.3f, -0.1f}, kWide, "btn_collect", "TEXTOS_17_OPEN", "", 0.3f);
    popups.BOTONGIFT[1] = &button(w, &p, "SEND_GIFTS", {0, -2.3f, -0.1f}, {3.7f, 0.75f}, "btn_facebook",
                                  "TEXTOS_17_SEND", "", 0.22f);
}

void build_coupon_result(World& w, GameObject& holder, LOAD_CARTEL& popups) {
    // Closed by its collect (or Back): a paying result stays owed until collected.
    GameObject& p = frame(w, holder, popups, LOAD_CARTEL::kCouponResult, kSmall, nullptr);
    GameObject& ticket = node(w, "ICONO_18", &p, {0, 1.3f, -0.05f});
    popups.ICONO_18 = &scene::sprite(ticket, kSheet, "coupon_ticket", {1.5f, 0.82f}, kArt);
    popups.ICONO_18_s = {SpriteRef{kSheet, "coupon_ticket"}, SpriteRef{kSheet, "trophy_wide"}};
    TextBox& title = label(w, &p, "TEXTOS_18_TITULO", {0, 0.2f, -0.05f}, {4.2f, 1.6f}, 0.33f);
    title.clip = true;
    button(w, &p, "COLLECT_REINAPP", {0, -1.2f, -0.1f}, {2.8f, 0.95f}, "btn_collect", "TEXTOS_18_COLLECT", "",
           0.3f);
}

void build_coupon_entry(World& w, GameObject& holder, LOAD_CARTEL& popups) {
    // The frame carries no picture of its own: its face is raised to hold the field where it appears.
    GameObject& p = node(w, "CARTEL_19", &holder, {LOAD_CARTEL::kSlideFrom, 0, 0});
    p.set_active(false);
    popups.CARTELES[19] = &p;
    // The face follows the field (see CouponField), whose place is fixed on the screen.
    constexpr Vec2 kFace{4.7f, 5.0f};
    GameObject& face = node(w, "FRAME_19", &p, {0, 1.2f, 0});
    scene::sprite(face, kSheet, "frame_small", kFace, kFrame);
    GameObject& close = node(w, "EXIT_CUPON", &face, {kFace.x / 2 - 0.32f, kFace.y / 2 - 0.32f, -0.1f});
    close.add<Collider2D>().size = {0.6f, 0.6f};
    scene::sprite(close, kSheet, "btn_close", {0.6f, 0.6f}, kButton);
    label(w, &face, "TEXTOS_19_TITULO", {0, 2.05f, -0.05f}, {3.6f, 0.45f}, 0.28f).text =
        span("neon_yellow", "COUPON CODE");
    label(w, &face, "TEXTOS_19_AYUDA", {0, -0.3f, -0.05f}, {4.0f, 0.5f}, 0.15f).text =
        span("CARTEL_NEGRO", "Type your code and get your reward!");
    button(w, &face, "VALIDATE", {0, -1.45f, -0.1f}, kWide, "btn_collect", "TEXTOS_19_VALIDATE",
           span("CARTEL_BLANCO", "VALIDATE"), 0.3f);

    // The code field: placed and sized in screen pixels by its own behaviour once the popup is up.
    GameObject& field = node(w, "txb_cupon", &p, {0, 1.75f, -0.12f});
    auto& f = field.add<CouponField>();
    f.owner = &popups;
    f.face = &face;
    f.face_below = 1.25f;
    f.max_width = 3.8f;
    f.area = &field.add<Collider2D>();
    f.area->size = {3.7f, 1.0f};
    f.area->enabled = false;
    f.frame = &scene::sprite(field, kSheet, "coupon_field", {3.7f, 1.0f}, kButton);
    f.frame->color.a = 0;
    TextBox& t = label(w, &field, "TEXTOS_19_CODIGO", {0, 0, -0.01f}, {3.3f, 0.8f}, 0.3f, kButtonText);
    f.text = &t;
    popups.txb_field = &f;
}

void build_rate_us(World& w, GameObject& holder, LOAD_CARTEL& popups) {
    GameObject& p = frame(w, holder, popups, LOAD_CARTEL::kRateUs, {4.7f, 4.2f}, "EXIT_VALORAR");
    GameObject& pic = node(w, "TITLULO_VALORANOS", &p, {0, 1.25f, -0.05f});
    popups.TITLULO_VALORANOS = &scene::sprite(pic, kSheet, "rate_stars", {2.6f, 1.2f}, kArt);
    popups.descon[0] = {kSheet, "rate_letter"};
    popups.descon[1] = {kSheet, "rate_stars"};
    label(w, &p, "TEXTOS_16_TITULO", {0, 0.0f, -0.05f}, {4.1f, 1.1f}, 0.22f);

    GameObject& ask = node(w, "VALORAR_0", &p, {0, 0, 0});
    button(w, &ask, "VALORA_SI", {-1.05f, -1.35f, -0.1f}, kNarrow, "btn_yes", "TEXTOS_16_SI", "", 0.3f);
    button(w, &ask, "VALORA_NO", {1.05f, -1.35f, -0.1f}, kNarrow, "btn_no", "TEXTOS_16_NO", "", 0.3f);
    GameObject& mail = node(w, "VALORAR_1", &p, {0, 0, 0});
    button(w, &mail, "VALORA_EMAIL", {0, -1.35f, -0.1f}, kWide, "btn_collect", "TEXTOS_16_EMAIL", "", 0.3f);
    GameObject& rate = node(w, "VALORAR_2", &p, {0, 0, 0});
    button(w, &rate, "VALORA_IR", {0, -1.35f, -0.1f}, {2.8f, 1.0f}, "btn_collect", "TEXTOS_16_IR", "", 0.22f);
    popups.VALORAR = {&ask, &mail, &rate};
    mail.set_active(false);
    rate.set_active(false);
}

// The coupon button: on the screen's left edge, under the menu, shown once the server has coupons.
void dress_coupon_button(World& w, LOAD_CARTEL& popups) {
    GameObject* coupon = w.find_any("COUPON");
    if (!coupon) return;
    coupon->set_parent(&popups.object());
    coupon->transform().set_local_position({-2.2f, 2.3f, -7.5f});
    coupon->add<Collider2D>().size = {0.9f, 0.56f};
    scene::sprite(*coupon, kSheet, "coupon_button", {0.9f, 0.56f}, kFrame - 3);
}

}  // namespace

void fill_gift_coupon_styles(StyleTable& t) {
    TextStyle blue = scene::style({0.55f, 0.9f, 1, 1}, {0, 0.12f, 0.3f, 1}, 0.06f);
    blue.glow = {0.2f, 0.6f, 1, 0.5f};
    blue.glow_width = 0.12f;
    t.set("neon_blue", blue);
    TextStyle win = scene::style({1, 0.9f, 0.3f, 1}, {0.35f, 0.12f, 0, 1}, 0.1f);
    win.glow = {1, 0.6f, 0.1f, 0.55f};
    win.bold = true;
    t.set("win", win);
}

void build_gift_coupon_popups(World& w, GameObject& holder, LOAD_CARTEL& popups) {
    build_rate_us(w, holder, popups);
    build_gifts(w, holder, popups);
    build_coupon_result(w, holder, popups);
    build_coupon_entry(w, holder, popups);
    dress_coupon_button(w, popups);
    popups.MINIWIN = win_banner_template(w, "MINIWIN");
    popups.SUPPORT_EMAIL = std::string(web_addresses::kSupportEmail);
}

}  // namespace zel
