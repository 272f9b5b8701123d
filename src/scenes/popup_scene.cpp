// The popups' objects. Every popup rests 7 units right of its place, hidden, under one holder in front
// of the whole screen (z = -8, nearer the camera than anything but the HUD's two side-panel buttons),
// so its controls and the backdrop behind it take every touch while it is up. Draw orders: the
// backdrop 28, the popups 30 to 35, the menu 36 to 39, the side-panel buttons 40.
#include "scenes/popup_scene.h"

#include <string>

#include "engine/collider.h"
#include "engine/render_components.h"
#include "engine/styled_text.h"
#include "popups/load_cartel.h"
#include "scenes/gift_popup_scene.h"
#include "scenes/popup_kit.h"
#include "scenes/scene_kit.h"
#include "scenes/social_scene.h"
#include "scenes/text_style.h"
#include "settings/idioma.h"
#include "settings/web_addresses.h"

namespace zel {
namespace {

using scene::node;

// The constants from here to kNarrow that popup_kit.h also has carry the same values there. Change
// both together, or popups built through the kit will differ from those built here in sheet,
// layering or size.
constexpr const char* kSheet = "popups";
constexpr const char* kStyles = "popups";
constexpr float kHolderZ = -8;
constexpr int kBackdrop = 28, kFrame = 30, kArt = 31, kText = 32, kButton = 33, kButtonText = 34;
// The menu's parts use 36 up to 38, under the side-panel buttons at 40; its close mark takes
// kSideButton + 1 to cover the menu button.
constexpr int kMenuOrder = 36, kSideButton = 40;
constexpr Vec2 kBig{4.9f, 6.2f}, kSmall{4.7f, 3.6f};
constexpr Vec2 kWide{2.6f, 0.82f}, kNarrow{2.0f, 0.7f};

using scene::style;

// The names set here are the tags that span() writes into a text, so renaming one means changing
// every text that uses it.
void fill_popup_styles(StyleTable& t) {
    const Color night{0.08f, 0.02f, 0.14f, 1};
    t.set("default", style({1, 1, 1, 1}, night, 0.06f));
    t.set("CARTEL_BLANCO", style({1, 1, 1, 1}, night, 0.08f));
    t.set("CARTEL_AMARILLO", style({1, 0.86f, 0.25f, 1}, {0.3f, 0.1f, 0, 1}, 0.08f));
    t.set("CARTEL_NEGRO", style({1, 0.95f, 0.85f, 1}, {0.2f, 0.05f, 0.3f, 1}, 0.06f));
    t.set("CARTEL_ROJO", style({1, 0.35f, 0.3f, 1}, {0.2f, 0, 0, 1}, 0.06f));
    t.set("CARTEL_SIN", style({0.85f, 0.8f, 0.95f, 1}, {0, 0, 0, 0}, 0, false));
    t.set("CARTEL_APAGADO", style({0.55f, 0.5f, 0.6f, 1}, night, 0.05f));
    t.set("CARTEL_BORDEBLANCO", style({0.15f, 0.05f, 0.3f, 1}, {1, 1, 1, 1}, 0.07f));
    t.set("CARTEL_BORDENEGRO", style({1, 1, 1, 1}, {0, 0, 0, 1}, 0.08f));
    TextStyle yellow = style({1, 0.92f, 0.35f, 1}, {0.3f, 0.1f, 0, 1}, 0.06f);
    yellow.glow = {1, 0.55f, 0.05f, 0.5f};
    yellow.glow_width = 0.12f;
    t.set("neon_yellow", yellow);
    // Only the glow's colour is set; its width stays as style() left it, unlike the yellow above.
    TextStyle red = style({1, 0.4f, 0.45f, 1}, {0.25f, 0, 0.05f, 1}, 0.06f);
    red.glow = {1, 0.1f, 0.2f, 0.45f};
    t.set("neon_red", red);
    // The game's glyphs, drawn with marks the fonts have: a coin, a Facebook-doubled mark, a wheel
    // ticket, the experience boost, and the close cross.
    TextStyle coin = style({1, 0.8f, 0.15f, 1}, {0.45f, 0.25f, 0, 1}, 0.05f);
    // Inside such a style a capital stands for a mark, and the same letter differs between styles:
    // C is a diamond here and a cross in "neon_icono2". Ordinary words do not belong in either.
    coin.glyphs = {{"A", "\u25CF"}, {"B", " x2"}, {"C", "\u25C6"}, {"D", "\u26A1"}};
    t.set("coin", coin);
    TextStyle cross = style({1, 0.4f, 0.45f, 1}, {0.25f, 0, 0.05f, 1}, 0.06f);
    cross.glyphs = {{"C", "\u2715"}};
    t.set("neon_icono2", cross);
    // The gift and coupon popups add to this same table, so their style names must not clash with
    // the ones above.
    fill_gift_coupon_styles(t);
}

// The labels of this file are made here and so read the popups' style table. The box is returned
// so that a caller can set its text at once; many leave it blank at this stage.
TextBox& label(World& w, GameObject* parent, const std::string& name, Vec3 at, Vec2 box, float scale,
               int order = kText) {
    return scene::text(w, kStyles, name, parent, at, box, scale, order);
}

GameObject& button(World& w, GameObject* parent, const std::string& name, Vec3 at, Vec2 size, const char* art,
                   const std::string& text_name, const std::string& text, float scale) {
    // The touch area and the picture get the same size, so what is seen is what can be pressed.
    GameObject& b = node(w, name, parent, at);
    b.add<Collider2D>().size = size;
    scene::sprite(b, kSheet, art, size, kButton);
    // The caption is a child, drawn one order above the picture and kept inside its edges: on a
    // kWide button of 2.6 by 0.82 it gets 2.34 by 0.656.
    TextBox& t =
        label(w, &b, text_name, {0, 0.03f, -0.01f}, {size.x * 0.9f, size.y * 0.8f}, scale, kButtonText);
    t.text = text;
    return b;
}

GameObject& close_mark(World& w, GameObject* parent, const std::string& name, Vec3 at) {
    GameObject& c = node(w, name, parent, at);
    c.add<Collider2D>().size = {0.6f, 0.6f};
    scene::sprite(c, kSheet, "btn_close", {0.6f, 0.6f}, kButton);
    return c;
}

// A popup's frame, hidden off screen right; its close mark in the top right corner when it has one.
GameObject& frame(World& w, GameObject& holder, LOAD_CARTEL& popups, int id, Vec2 size,
                  const char* closer = "EXIT_C") {
    // The object starts at the slide's starting x, not at its resting place, so showing it without
    // the slide leaves it off to the side.
    GameObject& p = node(w, "CARTEL_" + std::to_string(id), &holder, {LOAD_CARTEL::kSlideFrom, 0, 0});
    // The picture is picked by width alone. The exact comparison works because callers pass kBig
    // itself; any other width gets the small frame stretched to `size`.
    scene::sprite(p, kSheet, size.x == kBig.x ? "frame_big" : "frame_small", size, kFrame);
    // On a big frame the mark's centre is at 2.45 - 0.32 = 2.13 across and 3.1 - 0.32 = 2.78 up.
    // Being 0.6 wide, it ends 0.02 inside the frame's edges.
    if (closer) close_mark(w, &p, closer, {size.x / 2 - 0.32f, size.y / 2 - 0.32f, -0.1f});
    p.set_active(false);
    // The id is the index in the manager's list, so it must lie within that list, and using one
    // twice would replace the earlier popup's pointer.
    popups.CARTELES[static_cast<std::size_t>(id)] = &p;
    return p;
}

// The text goes in as it is, without escaping, so it can itself contain tags. `style` must not be
// null.
std::string span(const char* style, const std::string& text) {
    return std::string("<") + style + ">" + text + "</" + style + ">";
}

// The popups whose content comes with their later work: a frame, a title and a close control.
void build_frames(World& w, GameObject& holder, LOAD_CARTEL& popups) {
    struct Frame {
        int id;
        bool big;
        const char* closer;
        std::string title;
    };
    // Each row has its own closer name because the close controls are told apart by object name.
    // The titles are read through texto() once, while the frames are built.
    const Frame frames[] = {{0, true, "EXIT_C", texto(39)},
                            {1, false, "EXIT_OFERTA", texto(10)},
                            {5, true, "EXIT_ruleta", texto(21)},
                            {14, false, "SALIR_OFERT", texto(38)}};
    for (const Frame& f : frames) {
        const Vec2 size = f.big ? kBig : kSmall;
        GameObject& p = frame(w, holder, popups, f.id, size, f.closer);
        const std::string n = std::to_string(f.id);
        // Measured from the top edge, so it fits both sizes: y is 2.25 on a big frame and 0.95 on
        // a small one.
        label(w, &p, "TEXTOS_" + n + "_TITULO", {0, size.y / 2 - 0.85f, -0.05f}, {size.x - 0.9f, 0.9f}, 0.24f)
            .text = span("neon_yellow", f.title);
    }
    // Taken back from the list, so the loop above must already have framed popup 1.
    GameObject* sale = popups.CARTELES[1];
    label(w, sale, "TEXTOS_1_TIEMPO", {0, 0, -0.05f}, {3, 0.6f}, 0.4f).text = span("CARTEL_BLANCO", "00:00");
}

void build_xp_boost(World& w, GameObject& holder, LOAD_CARTEL& popups) {
    // This frame has to exist before build_store_popups runs, which adds the boost's picture and
    // button to it.
    GameObject& p = frame(w, holder, popups, 2, kSmall, "EXIT_X2");
    label(w, &p, "TEXTOS_2_TITULO", {0, 1.05f, -0.05f}, {3.9f, 0.6f}, 0.3f);
    label(w, &p, "TEXTOS_2_SUB", {0, 0.45f, -0.05f}, {4.1f, 0.7f}, 0.15f);
    label(w, &p, "TEXTOS_2_X2", {-1.1f, -0.45f, -0.05f}, {1.4f, 1.0f}, 0.8f);
    label(w, &p, "TEXTOS_2_24H", {0.75f, -0.25f, -0.05f}, {2.2f, 0.5f}, 0.3f);
    label(w, &p, "TEXTOS_2_PRECIO", {0.75f, -0.75f, -0.05f}, {2.2f, 0.5f}, 0.3f);
}

void build_level_up(World& w, GameObject& holder, LOAD_CARTEL& popups) {
    // No close mark: the popup pays on its collect.
    GameObject& p = frame(w, holder, popups, LOAD_CARTEL::kLevelUp, kSmall, nullptr);
    label(w, &p, "TEXTOS_6_TITULO", {0, 1.0f, -0.05f}, {4.0f, 0.7f}, 0.31f);
    label(w, &p, "TEXTOS_6_WIN", {0, 0.35f, -0.05f}, {3.6f, 0.5f}, 0.3f);
    label(w, &p, "TEXTOS_6_COINS", {0, -0.3f, -0.05f}, {3.8f, 0.7f}, 0.5f);
    button(w, &p, "LEVEL_COLLECT", {0, -1.15f, -0.1f}, kWide, "btn_collect", "TEXTOS_6_COLLECT", "", 0.36f);
}

void build_new_machine(World& w, GameObject& holder, LOAD_CARTEL& popups) {
    GameObject& p = frame(w, holder, popups, LOAD_CARTEL::kNewMachine, kBig);
    label(w, &p, "TEXTOS_7_TITULO", {0, 2.35f, -0.05f}, {4.0f, 0.8f}, 0.38f);
    GameObject& pic = node(w, "MAQ_7", &p, {0, 0.55f, -0.05f});
    popups.MAQ_7 = &scene::sprite(pic, "", "", {4.0f, 1.28f}, kArt);
    // Slot k of MAQS shows the sign of machine unlock_order[k]: slot 0 is machine 5 and slot 3 is
    // machine 1; machine 4 is not in the list. The loop runs to the size of MAQS, so that size
    // must not exceed the eight numbers here.
    const int unlock_order[8] = {5, 2, 3, 1, 6, 7, 8, 9};
    for (std::size_t k = 0; k < popups.MAQS.size(); ++k) {
        popups.MAQS[k] = {"atlas_maquina0" + std::to_string(unlock_order[k]) + "-02", "letrero"};
    }
    // Set only now because MAQS is filled by the loop above; until then the picture has no sprite
    // of its own.
    popups.MAQ_7->sprite = popups.MAQS[0];
    button(w, &p, "NEWMAQ_NOW", {0, -1.2f, -0.1f}, kWide, "btn_collect", "TEXTOS_7_NOW", "", 0.36f);
    // A control made of words alone: the collider sits on the parent and the label has the same
    // size, so the whole text area can be pressed.
    GameObject& later = node(w, "NEWMAQ_LATER", &p, {0, -2.2f, -0.1f});
    later.add<Collider2D>().size = {2.2f, 0.6f};
    label(w, &later, "TEXTOS_7_LATER", {0, 0, 0}, {2.2f, 0.6f}, 0.3f, kButtonText);
}

void build_facebook(World& w, GameObject& holder, LOAD_CARTEL& popups) {
    GameObject& p = frame(w, holder, popups, LOAD_CARTEL::kFacebook, kBig);
    label(w, &p, "TEXTOS_8_TITULO", {0, 2.35f, -0.05f}, {4.0f, 0.8f}, 0.42f).text =
        span("neon_yellow", "FACEBOOK");
    GameObject& earn = node(w, "EARN_GO", &p, {0, 0.9f, -0.05f});
    scene::sprite(earn, kSheet, "coins_pile", {2.6f, 1.56f}, kArt);
    popups.EARN_GO = &earn;
    // Shares its place with the coins above, so only one of the two should be active. The popup
    // starts with the coins, and both pointers go to the manager.
    GameObject& prices = node(w, "PRICES_GO", &p, {0, 0.9f, -0.05f});
    scene::sprite(prices, kSheet, "trophy", {1.6f, 1.6f}, kArt);
    prices.set_active(false);
    popups.PRICES_GO = &prices;
    button(w, &p, "FB_LOGIN", {0, -0.55f, -0.1f}, {3.9f, 0.85f}, "btn_facebook", "TEXTOS_8_LOGIN", "", 0.24f);
    GameObject& guest = node(w, "FB_EXIT", &p, {0, -1.5f, -0.1f});
    guest.add<Collider2D>().size = {3.2f, 0.6f};
    label(w, &guest, "TEXTOS_8_EXIT", {0, 0, 0}, {3.2f, 0.6f}, 0.26f, kButtonText);
    // This notice and the title get their words here, while the login and guest captions are left
    // blank.
    label(w, &p, "TEXTOS_8_AVISO", {0, -2.4f, -0.05f}, {4.2f, 0.5f}, 0.13f).text =
        span("CARTEL_SIN", texto(69));
}

void build_tournament_prize(World& w, GameObject& holder, LOAD_CARTEL& popups) {
    GameObject& p = frame(w, holder, popups, LOAD_CARTEL::kTournamentPrize, kBig);
    GameObject& cup = node(w, "TROFEO_9", &p, {0, 1.9f, -0.05f});
    scene::sprite(cup, kSheet, "trophy", {1.3f, 1.3f}, kArt);
    label(w, &p, "TEXTOS_9_RANK", {-0.9f, 0.8f, -0.05f}, {1.9f, 0.5f}, 0.3f);
    label(w, &p, "TEXTOS_9_POS", {0.9f, 0.8f, -0.05f}, {1.9f, 0.6f}, 0.5f);
    label(w, &p, "TEXTOS_9_WIN", {0, 0.2f, -0.05f}, {3.6f, 0.5f}, 0.3f);

    // This group and `sinface` below lie over one another at the popup's origin, and both are left
    // active here. The code that opens the popup has to show one and hide the other, or their
    // texts and buttons overlap.
    GameObject& with = node(w, "conface", &p, {0, 0, 0});
    popups.conface = &with;
    label(w, &with, "TEXTOS_9_PREMIO", {0, -0.45f, -0.05f}, {3.8f, 0.7f}, 0.5f);
    label(w, &with, "TEXTOS_9_LINEA", {0, -1.05f, -0.05f}, {3.8f, 0.5f}, 0.28f);
    button(w, &with, "COLLECT_T", {0, -1.95f, -0.1f}, kWide, "btn_collect", "TEXTOS_9_COLLECT", "", 0.36f);

    // The counterpart of `conface`: its line of text takes the height of the other group's prize,
    // and it offers two ways to collect instead of one.
    GameObject& without = node(w, "sinface", &p, {0, 0, 0});
    popups.sinface = &without;
    label(w, &without, "TEXTOS_9_LINEA_SF", {0, -0.45f, -0.05f}, {3.8f, 0.7f}, 0.5f);
    button(w, &without, "TORNEO_C_F", {0, -1.35f, -0.1f}, {3.2f, 0.95f}, "btn_facebook",
           "TEXTOS_9_COLLECT_CF", "", 0.26f);
    GameObject& plain = node(w, "TORNEO_S_F", &without, {0, -2.3f, -0.1f});
    plain.add<Collider2D>().size = {2.2f, 0.55f};
    label(w, &plain, "TEXTOS_9_COLLECT_SF", {0, 0, 0}, {2.2f, 0.55f}, 0.26f, kButtonText);
}

void build_server_message(World& w, GameObject& holder, LOAD_CARTEL& popups) {
    GameObject& p = frame(w, holder, popups, LOAD_CARTEL::kServerMessage, kSmall);
    label(w, &p, "TEXTOS_10_TITULO", {0, 1.1f, -0.05f}, {3.8f, 0.6f}, 0.3f);
    label(w, &p, "TEXTOS_10_MENSAJE", {0, 0.15f, -0.05f}, {4.0f, 1.3f}, 0.18f);
    // The narrow buttons are 2.0 wide and centred 1.05 to each side, which leaves a gap of 0.1
    // between them.
    button(w, &p, "MSG_BOTON_1", {-1.05f, -1.15f, -0.1f}, kNarrow, "btn_ok", "TEXTOS_10_BOTON_1", "", 0.28f);
    button(w, &p, "MSG_BOTON_2", {1.05f, -1.15f, -0.1f}, kNarrow, "btn_plain", "TEXTOS_10_BOTON_2", "",
           0.28f);
}

void build_two_hour_bonus(World& w, GameObject& holder, LOAD_CARTEL& popups) {
    GameObject& p = frame(w, holder, popups, LOAD_CARTEL::kTwoHourBonus, kSmall);
    label(w, &p, "TEXTOS_13_TITULO", {0, 0.95f, -0.05f}, {4.0f, 0.8f}, 0.22f);
    // Taller than the shared button sizes because it carries two lines: the amount above and the
    // caption below.
    GameObject& basic = button(w, &p, "COLLECT_BASIC", {-1.1f, -0.75f, -0.1f}, {2.0f, 1.3f}, "btn_ok",
                               "TEXTOS_13_COLLECT", "", 0.26f);
    // Moves the caption from the button's middle to its lower half. This comes before the amount's
    // label is added, while the caption is the button's only text box; afterwards the search could
    // find the wrong one. The result is used unchecked, which holds because button() always adds a
    // caption.
    basic.get_in_children<TextBox>(true)->object().transform().set_local_position({0, -0.3f, -0.01f});
    label(w, &basic, "TEXTOS_13_COINS", {0, 0.22f, -0.01f}, {1.8f, 0.5f}, 0.28f, kButtonText);
    GameObject& ads = button(w, &p, "COLLECT_ADS", {1.1f, -0.75f, -0.1f}, {2.0f, 1.3f}, "btn_collect",
                             "TEXTOS_13_COLLECT2", "", 0.18f);
    // The same move as for the basic button, and for the same reason it stays ahead of the second
    // amount.
    ads.get_in_children<TextBox>(true)->object().transform().set_local_position({0, -0.27f, -0.01f});
    label(w, &ads, "TEXTOS_13_COINS2", {0, 0.25f, -0.01f}, {1.8f, 0.5f}, 0.28f, kButtonText);
}

void build_welcome(World& w, GameObject& holder, LOAD_CARTEL& popups) {
    // Without a closer, the collect button is the only control on this popup.
    GameObject& p = frame(w, holder, popups, LOAD_CARTEL::kWelcome, kSmall, nullptr);
    GameObject& pile = node(w, "MONEDAS_15", &p, {0, 0.75f, -0.05f});
    scene::sprite(pile, kSheet, "coins_pile", {1.8f, 1.08f}, kArt);
    label(w, &p, "TEXTOS_15_TITULO", {0, -0.25f, -0.05f}, {4.0f, 0.6f}, 0.23f);
    button(w, &p, "WELCOME_COLLECT", {0, -1.1f, -0.1f}, kWide, "btn_collect", "TEXTOS_15_COLLECT", "", 0.36f);
}

void build_privacy(World& w, GameObject& holder, LOAD_CARTEL& popups) {
    // No close mark here either: the player can open the two texts or accept, but the frame offers
    // no other way out.
    GameObject& p = frame(w, holder, popups, LOAD_CARTEL::kPrivacy, kSmall, nullptr);
    label(w, &p, "TEXTOS_20_TITULO", {0, 1.15f, -0.05f}, {4.0f, 0.6f}, 0.3f).text =
        span("neon_yellow", "PRIVACY AND TERMS");
    label(w, &p, "TEXTOS_20_TEXTO", {0, 0.45f, -0.05f}, {4.1f, 0.8f}, 0.16f).text =
        span("CARTEL_NEGRO", "Please read and accept our privacy policy\nand our terms of use to play.");
    button(w, &p, "LEERPOLITICAS", {-1.05f, -0.35f, -0.1f}, kNarrow, "btn_plain", "TEXTOS_20_POLITICAS",
           span("CARTEL_BLANCO", "PRIVACY"), 0.24f);
    button(w, &p, "LEERTERMINOS", {1.05f, -0.35f, -0.1f}, kNarrow, "btn_plain", "TEXTOS_20_TERMINOS",
           span("CARTEL_BLANCO", "TERMS"), 0.24f);
    button(w, &p, "ACEPTARPOLITICAS", {0, -1.2f, -0.1f}, kWide, "btn_collect", "TEXTOS_20_ACEPTAR",
           span("CARTEL_BLANCO", "ACCEPT"), 0.36f);
}

// The menu: seven entries that slide out from the left edge one after another.
void build_menu(World& w, GameObject& holder, LOAD_CARTEL& popups) {
    // Not built by frame(): the menu has no frame picture, stays by the left edge, and sits 0.5 in
    // front of the other popups in the same holder.
    GameObject& menu = node(w, "CARTEL_4", &holder, {-2.75f, 3.63f, -0.5f});
    // frame() would have done this; here the menu has to be listed by hand.
    popups.CARTELES[LOAD_CARTEL::kMenu] = &menu;
    struct Entry {
        const char* name;
        const char* caption;
    };
    // The order is binding. The code below picks entries by index to attach their extras: 0 for
    // sound, 1 for vibration, 2 for rotation and 4 for gifts, so moving a row means changing those
    // indices too.
    const Entry entries[LOAD_CARTEL::kMenuEntries] = {
        {"SONIDO", "SOUND"}, {"VIBRATE", "VIBRATION"}, {"ORI", "ROTATION"},      {"FACE", "FACEBOOK"},
        {"GIFT", "GIFTS"},   {"EMAIL", "SUPPORT"},     {"URL_FACE", "FOLLOW US"}};
    constexpr Vec2 kEntry{1.9f, 0.42f};
    for (int k = 0; k < LOAD_CARTEL::kMenuEntries; ++k) {
        const Entry& e = entries[k];
        // Entries hang below the menu's origin, the first at -0.45 and the seventh at -3.15. With
        // a height of 0.42 they leave 0.03 between them.
        GameObject& o = node(w, e.name, &menu, {-0.5f, -0.45f * static_cast<float>(k + 1), 0});
        o.add<Collider2D>().size = kEntry;
        scene::sprite(o, kSheet, "menu_entry", kEntry, kMenuOrder);
        // Set left of the entry's middle to leave the right end for a toggle or the gift badge,
        // both at 0.62.
        TextBox& t = label(w, &o, std::string("TEXTOS_MENU_") + e.name, {-0.22f, 0.01f, -0.01f},
                           {1.2f, 0.36f}, 0.15f, kMenuOrder + 1);
        t.halign = HAlign::Left;
        t.text = span("CARTEL_BLANCO", e.caption);
        popups.MENUDIVER[static_cast<std::size_t>(k)] = &o;
    }
    constexpr Vec2 kToggle{0.5f, 0.25f};
    const Vec3 toggle_at{0.62f, 0, -0.01f};
    // Sound uses two stacked pictures: "off" stays underneath, and `sonido`, nearer and one order
    // higher, covers it. Hiding `sonido` is enough to show the switch as off.
    GameObject* sound = popups.MENUDIVER[0];
    scene::sprite(node(w, "sonido_off", sound, toggle_at), kSheet, "toggle_off", kToggle, kMenuOrder + 1);
    GameObject& on = node(w, "sonido", sound, {toggle_at.x, toggle_at.y, -0.02f});
    scene::sprite(on, kSheet, "toggle_on", kToggle, kMenuOrder + 2);
    popups.sonido = &on;
    // Vibration and rotation work differently from sound: each has a single picture whose sprite
    // is swapped, with the pair kept as on first, off second.
    popups.VIBRATE = &scene::sprite(node(w, "VIBRATE_s", popups.MENUDIVER[1], toggle_at), kSheet, "toggle_on",
                                    kToggle, kMenuOrder + 1);
    popups.VIBRATE_s = {SpriteRef{kSheet, "toggle_on"}, SpriteRef{kSheet, "toggle_off"}};
    popups.ORI = &scene::sprite(node(w, "ORI_s", popups.MENUDIVER[2], toggle_at), kSheet, "toggle_on",
                                kToggle, kMenuOrder + 1);
    popups.ORI_s = popups.VIBRATE_s;
    GameObject& badge = node(w, "GIFT_NUMBER", popups.MENUDIVER[4], {0.62f, 0, -0.01f});
    scene::sprite(badge, kSheet, "badge", {0.34f, 0.34f}, kMenuOrder + 1);
    popups.TEXTOS_MENU_GIFT =
        &label(w, &badge, "TEXTOS_MENU_GIFT", {0, 0.01f, -0.01f}, {0.34f, 0.3f}, 0.16f, kMenuOrder + 2);
    // Hidden with its number inside it, so an unfilled badge never shows by default.
    badge.set_active(false);
    popups.GIFT_NUMBER = &badge;
    // Closes the menu from where the menu button is, above it.
    GameObject& close = node(w, "EXIT_menu", &menu, {0.33f, -0.03f, -1.2f});
    // Lands exactly on the menu button: -2.75 + 0.33 = -2.42 and 3.63 - 0.03 = 3.6, the place
    // given to "MENU" in build_side_buttons. Its depth adds up to -9.7 against -9, so it lies in
    // front and takes the touch. This holds while the holder's parent and the HUD are at the
    // origin; move one button and the other must follow.
    close.add<Collider2D>().size = {0.48f, 0.48f};
    scene::sprite(close, kSheet, "btn_close", {0.48f, 0.48f}, kSideButton + 1);
    // Last, once all the parts are in place; hiding the parent hides the whole menu.
    menu.set_active(false);
}

// The level panel's texts in the information panel's frame, which the slot screen's layout moves.
void build_level_panel(World& w, GameObject& panel, LOAD_CARTEL& popups) {
    // The panel is not under the popups' holder, yet it is listed like a popup so that the manager
    // reaches it the same way.
    popups.CARTELES[LOAD_CARTEL::kLevelPanel] = &panel;
    GameObject& face = node(w, "PANEL_NIVEL", &panel, {0, -1.22f, 0});
    scene::sprite(face, kSheet, "level_panel", {1.36f, 2.62f}, kFrame);
    struct Line {
        int k;
        float y;
        float scale;
        float height;
    };
    // `k` is the number in the label's object name, not the row's position: 4 and 7 are skipped.
    // Heights run down from the panel's origin and must stay on the face, which spans from 0.09 to
    // -2.53.
    const Line lines[] = {{0, -0.28f, 0.17f, 0.3f}, {1, -0.52f, 0.13f, 0.22f}, {2, -0.72f, 0.15f, 0.24f},
                          {3, -1.1f, 0.12f, 0.4f},  {5, -1.55f, 0.17f, 0.3f},  {6, -1.75f, 0.1f, 0.1f},
                          {8, -2.0f, 0.12f, 0.22f}, {9, -2.25f, 0.17f, 0.3f}};
    for (const Line& l : lines) {
        label(w, &panel, "TEXTOS_4_LIST_" + std::to_string(l.k), {0, l.y, -0.05f}, {1.26f, l.height},
              l.scale);
    }
    GameObject& close = node(w, "EXIT_NIVEL", &panel, {0.58f, -0.02f, -0.1f});
    close.add<Collider2D>().size = {0.34f, 0.34f};
    scene::sprite(close, kSheet, "btn_close", {0.34f, 0.34f}, kButton);
    // The same height and depth as INFO's upright placement in orientation_scene.cpp, but with x
    // at 4 instead of 1.948, so the panel waits to the right. Its scale is left alone.
    panel.transform().set_local_position({4, 3.774f, -1.6f});
    panel.set_active(false);
}

// The two buttons on the HUD's strip: the menu under its left end, the level panel over the badge.
void build_side_buttons(World& w, GameObject& hud) {
    // The depth of -9 puts it in front of the popups' holder at -8. Position and size match the
    // menu's close mark, which covers it while the menu is open.
    GameObject& menu = node(w, "MENU", &hud, {-2.42f, 3.6f, -9});
    menu.add<Collider2D>().size = {0.48f, 0.48f};
    scene::sprite(menu, kSheet, "menu_button", {0.48f, 0.48f}, kSideButton);
    // Over the level badge and the level caption beside it: a touch area with no picture of its own.
    GameObject& level = node(w, "INFO_NIVEL", &hud, {-2.0f, 4.47f, -9});
    level.add<Collider2D>().size = {1.3f, 0.5f};
}

}  // namespace

namespace popup_kit {

// The kit's functions forward to the ones above. The ::zel:: prefix is needed: a plain frame(...)
// in this namespace would find this very function and call itself without end. The others are
// qualified for the same reason.
GameObject& frame(World& w, GameObject& holder, LOAD_CARTEL& popups, int id, Vec2 size, const char* closer) {
    return ::zel::frame(w, holder, popups, id, size, closer);
}
TextBox& label(World& w, GameObject* parent, const std::string& name, Vec3 at, Vec2 box, float scale,
               int order) {
    return ::zel::label(w, parent, name, at, box, scale, order);
}

GameObject& button(World& w, GameObject* parent, const std::string& name, Vec3 at, Vec2 size, const char* art,
                   const std::string& text_name, const std::string& text, float scale) {
    return ::zel::button(w, parent, name, at, size, art, text_name, text, scale);
}

std::string span(const char* style, const std::string& text) {
    return ::zel::span(style, text);
}

}  // namespace popup_kit

// Can be called before build_popups by code that needs the table earlier; fill_once keeps a second
// call from filling it again.
void set_popup_styles() {
    style_library().fill_once(kStyles, fill_popup_styles);
}

// `level_panel` and `hud` may be null: a missing panel is replaced by a new object, and a missing
// HUD leaves out the side buttons. The main camera should already be in place, since the
// backdrop's depth is worked out from it.
void build_popups(World& w, LOAD_CARTEL& popups, GameObject* level_panel, GameObject* hud) {
    set_popup_styles();
    GameObject& holder = node(w, "CARTELES", &popups.object(), {0, 0, kHolderZ});

    // The backdrop dims the screen behind a popup and takes the touches meant for what is behind it.
    // On the camera, scaled to cover its whole view whichever way the screen is turned, just behind
    // the popups.
    GameObject* cam = w.find("Main Camera");
    // The backdrop should end up at z = -7.95, just behind the holder. As a child of a camera at z
    // = -10 it needs -8 + 0.05 + 10 = 2.05; without a camera it hangs on the holder, where 0.05
    // gives the same depth.
    const float behind_popups = cam ? kHolderZ + 0.05f - cam->transform().position().z : 0.05f;
    GameObject& backdrop = node(w, "go_STORE", cam ? cam : &holder, {0, 0, behind_popups});
    backdrop.add<Collider2D>().size = {1, 1};
    popups.BLUR_MATERIAL = &scene::sprite(backdrop, kSheet, "backdrop", {1, 1}, kBackdrop);
    // Starts fully transparent, so activating the backdrop does not darken the screen until its
    // alpha is raised.
    popups.BLUR_MATERIAL->color = {1, 1, 1, 0};
    // Collider and picture are both unit squares, so this one scale sizes the dimmed area and the
    // touch area together.
    backdrop.transform().set_local_scale({12, 18, 1});
    backdrop.set_active(false);
    popups.go_STORE = &backdrop;
    // The slides ease out: quick off the mark, settling into place.
    popups.curva = AnimationCurve{{0, 0, 0, 2.2f}, {1, 1, 0, 0}};

    // This and build_xp_boost come before build_store_popups, which fills frames 0, 1, 2, 5 and 14
    // and finds them only through the manager's list.
    build_frames(w, holder, popups);
    build_xp_boost(w, holder, popups);
    build_store_popups(w, popups);
    build_level_up(w, holder, popups);
    build_new_machine(w, holder, popups);
    build_facebook(w, holder, popups);
    build_tournament_prize(w, holder, popups);
    build_server_message(w, holder, popups);
    build_two_hour_bonus(w, holder, popups);
    build_welcome(w, holder, popups);
    build_privacy(w, holder, popups);
    build_gift_coupon_popups(w, holder, popups);
    build_menu(w, holder, popups);
    build_menu_picture(w, popups);
    // With no panel given, an "INFO" object without a parent takes its place, so the level panel's
    // slot in the list is filled either way.
    build_level_panel(w, level_panel ? *level_panel : node(w, "INFO", nullptr), popups);
    if (hud) build_side_buttons(w, *hud);

    popups.URL_POLITICAS = "https://zelvano.example/privacy";
    popups.URL_TERMINOS = "https://zelvano.example/terms";
    popups.URL_GPLAY = std::string(web_addresses::kStoreGooglePlay);
    popups.URL_AMAZON = std::string(web_addresses::kStoreAmazon);
    popups.URL_FACE = "https://www.facebook.com/zelvano";
    popups.URL_TWIT = "https://twitter.com/zelvano";
}

}  // namespace zel
