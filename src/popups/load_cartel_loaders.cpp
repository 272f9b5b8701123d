// The popups' loaders: the texts each popup shows as it opens, from the language table and the
// player's store, and the timed pieces some of them run (the Facebook popup's loader, the ad button's
// countdown).
#include <cstdint>
#include <string>

#include "display/level_table.h"
#include "display/text_setters.h"
#include "engine/culture.h"
#include "engine/log.h"
#include "engine/world.h"
#include "popups/load_cartel.h"
#include "popups/rules/popup_rules.h"
#include "settings/idioma.h"
#include "settings/sonidos.h"
#include "state/balance.h"
#include "state/keys.h"
#include "state/pref_store.h"

namespace zel {
namespace {

// Searches depth first: each child is compared and then its whole subtree before the next sibling,
// so when a name occurs twice the first in that order wins. The root itself is not compared, and
// no match gives null.
GameObject* descendant(GameObject& root, std::string_view name) {
    for (GameObject* c : root.children()) {
        if (c->name() == name) return c;
        if (GameObject* d = descendant(*c, name)) return d;
    }
    return nullptr;
}

std::int64_t level_of(const PrefStore& s) {
    return s.get(keys::V003);
}

}  // namespace

// Null when the popup is absent, when nothing below it has the name, or when the named object
// carries no TextBox, so callers test the result.
TextBox* LOAD_CARTEL::box(int id, const char* name) const {
    GameObject* p = popup(id);
    GameObject* o = p ? descendant(*p, name) : nullptr;
    return o ? o->get<TextBox>() : nullptr;
}

// A missing box is logged and skipped, so one renamed object in the scene does not stop a loader
// from filling the rest of its texts.
void LOAD_CARTEL::set_text(int id, const char* name, const std::string& text, const char* style) {
    if (TextBox* b = box(id, name)) {
        SetTextos(*b, text, style);
    } else {
        log_line(std::string("popups: popup ") + std::to_string(id) + " has no text box " + name);
    }
}

// Popup 8 differs from the others: its loader is started as a sequence, so its texts are not yet
// written when LOAD returns.
void LOAD_CARTEL::LOAD(int id) {
    switch (id) {
        case 0:
            load_cartel_0();
            break;
        case 1:
            load_cartel_1();
            break;
        case 5:
            load_cartel_5();
            break;
        case 14:
            load_cartel_14();
            break;
        case 2:
            load_cartel_2();
            break;
        case 3:
            load_cartel_3();
            break;
        case 6:
            load_cartel_6();
            break;
        case 7:
            load_cartel_7();
            break;
        case 8:
            start_sequence(timed_facebook_loader());
            break;
        case 9:
            load_cartel_9();
            break;
        case 10:
            load_cartel_10();
            break;
        case 13:
            load_cartel_13();
            break;
        case 15:
            load_cartel_15();
            break;
        case 16:
            load_cartel_16();
            break;
        case 17:
            load_cartel_17();
            break;
        case 18:
            // A coupon request is used once. The reset makes the next opening of popup 18 take the
            // plain loader unless a new request has been stored by then.
            if (coupon_asked_) {
                load_cartel_18_b(coupon_asked_->first, coupon_asked_->second);
                coupon_asked_.reset();
            } else {
                load_cartel_18();
            }
            break;
        case 19:
            load_cartel_19();
            break;
        default:
            break;  // 4, 11, 12 and 20 show what the scene gave them
    }
}

void LOAD_CARTEL::load_cartel_2() {
    // The flag picks texts 61 and 62 for one opening only. Clearing it here brings back texts 12
    // and 13 the next time the popup loads.
    if (LEVEL_UP_BLOCK) {
        set_text(2, "TEXTOS_2_TITULO", texto(61), "neon_yellow");
        set_text(2, "TEXTOS_2_SUB", texto(62), "neon_yellow");
        LEVEL_UP_BLOCK = false;
    } else {
        set_text(2, "TEXTOS_2_TITULO", texto(12), "neon_yellow");
        set_text(2, "TEXTOS_2_SUB", texto(13), "neon_yellow");
    }
    set_text(2, "TEXTOS_2_X2", "x2", "neon_yellow");
    set_text(2, "TEXTOS_2_PRECIO", std::string("$") + INAPP_BASE_DOLAR[0] + " " + texto(11), "CARTEL_BLANCO");
    set_text(2, "TEXTOS_2_24H", texto(14) + " <coin>D</coin>", "CARTEL_BLANCO");
    set_text(2, "TEXTOS_2_BUY", texto(6), "CARTEL_BLANCO");
}

void LOAD_CARTEL::load_cartel_3() {
    // Counted before the checks below, so calls that find no panel or no store count too.
    ++level_panel_refreshes_;
    GameObject* p = popup(kLevelPanel);
    const PrefStore* s = store();
    if (!p || !s) return;
    const Culture& culture = culture_of(world());
    const std::int64_t level = level_of(*s);
    // The list objects carry a 4 in their names although this is loader 3. A line the scene lacks
    // is passed over without a log entry, unlike in set_text.
    auto line = [&](int k) -> TextBox* {
        const std::string name = "TEXTOS_4_LIST_" + std::to_string(k);
        GameObject* o = descendant(*p, name);
        return o ? o->get<TextBox>() : nullptr;
    };
    if (TextBox* b = line(0)) {
        // The line shows what is still lacking: with 500 needed and 120 stored it reads 380. A
        // level with no next threshold gives an empty optional, shown as 0.
        const std::optional<double> need = experience_for_next_level(level);
        const double left = need ? *need - static_cast<double>(s->get(keys::V002)) : 0;
        SetNUMBERMASTEXTO2(*b, static_cast<float>(left), "XP", "CARTEL_AMARILLO", culture);
    }
    if (TextBox* b = line(1)) SetTextos(*b, texto(15), "CARTEL_BLANCO");
    if (TextBox* b = line(2)) SetTextos(*b, texto(16) + " " + std::to_string(level + 1), "CARTEL_BLANCO");
    if (TextBox* b = line(3)) {
        const std::string coin(kCoinGlyph);
        // The second figure is this level's bonus plus a fixed 50, not a second lookup for the
        // next level: a bonus of 300 reads 300 > 350.
        SetTextos(*b,
                  texto(17) + "\n" + coin + std::to_string(two_hour_bonus(level)) + " > " + coin +
                      std::to_string(two_hour_bonus(level) + 50),
                  "CARTEL_BLANCO");
    }
    if (TextBox* b = line(5))
        SetTextos(*b, "<coin>C</coin>" + std::to_string(s->get(keys::V004)), "CARTEL_AMARILLO");
    if (TextBox* b = line(6)) SetTextos(*b, "", "CARTEL_BLANCO");
    if (TextBox* b = line(8)) SetTextos(*b, texto(18), "CARTEL_BLANCO");
    if (TextBox* b = line(9)) {
        // The difference is signed: a start of 1000 and a balance of 1500 give 500, while a
        // balance of 800 gives -200.
        const std::int64_t start = s->get(keys::V0012L);
        const std::int64_t now = read_balance(*s);
        Set_tx_conun_tx(*b, kCoinGlyph, now - start, "", "CARTEL_AMARILLO", culture);
    }
}

// The sound comes before the store is looked at, so it plays even without one; the level then
// counts as 0.
void LOAD_CARTEL::load_cartel_6() {
    sound(16);
    const PrefStore* s = store();
    const std::int64_t level = s ? level_of(*s) : 0;
    const Culture& culture = culture_of(world());
    set_text(6, "TEXTOS_6_TITULO", texto(22) + " " + std::to_string(level) + "!", "neon_yellow");
    set_text(6, "TEXTOS_6_WIN", texto(23), "CARTEL_BLANCO");
    // This box is written directly rather than through SetTextos, so the first visible character
    // is put back to 0 by hand. The figure comes from level_up_reward, the same function the
    // LEVEL_COLLECT control pays from; change both together or the popup promises another sum than
    // it pays.
    if (TextBox* b = box(6, "TEXTOS_6_COINS")) {
        b->first_visible_char = 0;
        b->text =
            std::string(kCoinGlyph) + style_span("CARTEL_AMARILLO", culture.grouped(level_up_reward(level)));
    }
    set_text(6, "TEXTOS_6_COLLECT", texto(3), "CARTEL_BLANCO");
}

void LOAD_CARTEL::load_cartel_7() {
    set_text(7, "TEXTOS_7_TITULO", texto(24), "neon_yellow");
    // maquinanew stores unlock_level_ before it opens this popup, because the picture is chosen
    // from it here. A level that unlocks nothing gives no index, and the sprite stays as it was.
    if (MAQ_7) {
        const std::optional<int> k = unlock_picture(unlock_level_);
        if (k) MAQ_7->sprite = MAQS[static_cast<std::size_t>(*k)];
    }
    set_text(7, "TEXTOS_7_NOW", texto(25), "CARTEL_BLANCO");
    set_text(7, "TEXTOS_7_LATER", "<neon_icono2>C</neon_icono2> " + texto(26), "neon_red");
}

// The connection state is read after the pause, so a login that lands within that tenth of a
// second is already reflected in the texts.
Sequence LOAD_CARTEL::timed_facebook_loader() {
    co_await wait(0.1);
    load_cartel_8();
}

void LOAD_CARTEL::load_cartel_8() {
    const PrefStore* s = store();
    // Without a store the state is taken as 0, which is not the connected value 1.
    const FacebookOffer offer = facebook_offer(s ? s->get(keys::V0010) : 0);
    if (EARN_GO) EARN_GO->set_active(offer.earn_shown);
    if (PRICES_GO) PRICES_GO->set_active(offer.prices_shown);
    set_text(8, "TEXTOS_8_LOGIN", texto(offer.first_text), "CARTEL_BLANCO");
    set_text(8, "TEXTOS_8_EXIT", texto(offer.second_text), "CARTEL_SIN");
}

void LOAD_CARTEL::load_cartel_9() {
    // Played before the store check: with no store the popup still sounds, but its texts keep what
    // they had.
    sound(15);
    const PrefStore* s = store();
    if (!s) return;
    const Culture& culture = culture_of(world());
    // A negative stored prize is shown as 0, and the halves below are taken from this limited
    // value.
    const std::int32_t prize = std::max<std::int32_t>(s->get(keys::V0031), 0);
    const std::string coin(kCoinGlyph);
    set_text(9, "TEXTOS_9_RANK", texto(32), "CARTEL_NEGRO");
    set_text(9, "TEXTOS_9_WIN", texto(23), "CARTEL_NEGRO");
    set_text(9, "TEXTOS_9_POS", "#" + std::to_string(s->get(keys::V0033)), "CARTEL_AMARILLO");
    // Connected and guest players get different halves of the popup. The two objects are always
    // set to opposite states, so a half left on by an earlier opening goes off, and only the texts
    // of the matching branch are written.
    const bool connected = s->get(keys::V0010) == 1;
    if (conface) conface->set_active(connected);
    if (sinface) sinface->set_active(!connected);
    if (connected) {
        set_text(9, "TEXTOS_9_PREMIO", coin + culture.grouped(prize), "CARTEL_AMARILLO");
        set_text(9, "TEXTOS_9_COLLECT", texto(3), "CARTEL_BLANCO");
        // Integer division drops the odd coin: a prize of 1001 shows 500.
        set_text(9, "TEXTOS_9_LINEA", coin + culture.grouped(prize / 2) + "<coin>B</coin>",
                 "CARTEL_AMARILLO");
    } else {
        set_text(9, "TEXTOS_9_LINEA_SF", coin + culture.grouped(prize / 2), "CARTEL_AMARILLO");
        set_text(9, "TEXTOS_9_COLLECT_SF", texto(3), "CARTEL_SIN");
        set_text(9, "TEXTOS_9_COLLECT_CF", texto(3) + "\n" + texto(33), "CARTEL_BLANCO");
    }
}

void LOAD_CARTEL::load_cartel_10() {
    // The server's texts show as they were sent: they cannot open a style or a glyph.
    set_text(10, "TEXTOS_10_TITULO", popup_server_text(MSG_TITULO, kServerTitleChars), "neon_yellow");
    set_text(10, "TEXTOS_10_MENSAJE", popup_server_text(MSG_MENSAJE, kServerMessageChars), "CARTEL_NEGRO");
    const std::string first = popup_server_text(MSG_BOTTON1, kServerButtonChars);
    const std::string second = popup_server_text(MSG_BOTTON2, kServerButtonChars);
    // The first button falls back to OK when the server sends no label, so the popup keeps a
    // readable button to close it with. An empty second label hides that button instead.
    set_text(10, "TEXTOS_10_BOTON_1", first.empty() ? "OK" : first, "CARTEL_BLANCO");
    set_text(10, "TEXTOS_10_BOTON_2", second, "CARTEL_BLANCO");
    if (GameObject* p = popup(kServerMessage)) {
        // Only direct children are examined. The state is set both ways, so a button hidden for
        // one message comes back when a later one has a second label.
        for (GameObject* c : p->children()) {
            if (c->name() == "MSG_BOTON_2") c->set_active(!second.empty());
        }
    }
}

void LOAD_CARTEL::load_cartel_13() {
    const PrefStore* s = store();
    const std::int64_t level = s ? level_of(*s) : 0;
    const Culture& culture = culture_of(world());
    const std::string coin(kCoinGlyph);
    set_text(13, "TEXTOS_13_TITULO", texto(34), "neon_yellow");
    set_text(13, "TEXTOS_13_COLLECT", texto(3), "CARTEL_BLANCO");
    set_text(13, "TEXTOS_13_COINS", coin + culture.grouped(two_hour_bonus(level)), "CARTEL_BLANCO");
    set_text(13, "TEXTOS_13_COINS2", coin + culture.grouped(two_hour_bonus_with_ad(level)),
             "CARTEL_AMARILLO");
    // The ad button's own text is left to the countdown, since it depends on whether a video is
    // ready.
    comprobarads();
}

// One countdown at a time: reopening the popup while one runs leaves it going, as two would write
// different seconds into the same box. Once it has ended, a new call starts over and asks again
// whether an ad is ready.
void LOAD_CARTEL::comprobarads() {
    if (ads_.running()) return;
    ads_ = start_sequence(ads_countdown());
}

// Asks for a video at once, after a five second countdown, and again after a two second pause,
// then repeats: at about 0, 5, 7, 12 and 14 seconds. It ends by itself only when a video is ready.
Sequence LOAD_CARTEL::ads_countdown() {
    // The service may be empty, and calling an empty std::function throws, so it is tested before
    // the call. On success the button text and loadads change together.
    auto ready = [this] {
        if (!services.video_loaded || !services.video_loaded()) return false;
        set_text(13, "TEXTOS_13_COLLECT2", texto(3) + "\n" + texto(35), "CARTEL_BLANCO");
        loadads = true;
        return true;
    };
    auto loading = [this](int n) {
        set_text(13, "TEXTOS_13_COLLECT2", texto(36) + "\n" + texto(37) + "(" + std::to_string(n) + ")",
                 "CARTEL_BLANCO");
    };
    while (true) {
        if (ready()) co_return;
        int n = 5;
        loading(n);
        while (true) {
            co_await wait(1);
            --n;
            // Leaves before 0 is shown: the player sees 5, 4, 3, 2, 1, each for a second.
            if (n < 1) break;
            loading(n);
        }
        if (ready()) co_return;
        set_text(13, "TEXTOS_13_COLLECT2", "WAIT...", "CARTEL_BLANCO");
        co_await wait(2);
    }
}

// No amount is written here; the WELCOME_COLLECT control passes a fixed 1000 to write_balance.
void LOAD_CARTEL::load_cartel_15() {
    sound(15);
    set_text(15, "TEXTOS_15_TITULO", texto(40), "CARTEL_NEGRO");
    set_text(15, "TEXTOS_15_COLLECT", texto(3), "CARTEL_BLANCO");
}

}  // namespace zel

namespace zel {

// The text is kept before the box is looked for, so the latest value is held even while popup 1 is
// absent. It uses box rather than set_text, which would log a missing box on every tick.
void LOAD_CARTEL::TIMER(const std::string& tiempo) {
    sale_countdown_ = tiempo;
    // Every second while a sale runs: the popup shows it when it is there to show it.
    if (TextBox* b = box(1, "TEXTOS_1_TIEMPO")) SetTextos(*b, tiempo, "neon_yellow");
}

}  // namespace zel
