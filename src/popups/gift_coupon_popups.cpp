// The popup manager's gift box (17), coupon entry (19), coupon result and tournament message (18) and
// rate-us (16): their loaders, their controls and the timed pieces they run.
//
// Rewards are granted in the step that uses up what pays them: an opened gift is counted as opened and
// credited together, and a coupon result the server already used is kept in the profile from its
// answer until its collect pays it, all inside one frame's commit, so a kill can neither lose nor
// double either.
#include <algorithm>
#include <string>

#include "bonus/animar_cartel.h"
#include "bonus/creador_coins.h"
#include "display/text_setters.h"
#include "engine/collider.h"
#include "engine/culture.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/url_opener.h"
#include "engine/wall_clock.h"
#include "engine/world.h"
#include "popups/control_owner.h"
#include "popups/coupon_field.h"
#include "popups/gift_box.h"
#include "popups/load_cartel.h"
#include "popups/rules/gift_coupon_rules.h"
#include "popups/rules/popup_rules.h"
#include "settings/idioma.h"
#include "settings/sonidos.h"
#include "state/balance.h"
#include "state/keys.h"
#include "state/pref_store.h"
#include "tournament/picture_source.h"
#include "tournament/rules/ranking_texts.h"

namespace zel {
namespace {

constexpr int kCouponEntry = 19;
constexpr std::size_t kAddressesKept = 16;

// Runs `change` as one commit of the store: inside a frame it already is one; outside (a driver
// command, a test) it is made one here.
template <class F>
void in_one_commit(PrefStore& s, F&& change) {
    // When a batch is already open, its owner commits: this neither begins a second one nor closes
    // that one early.
    const bool own = !s.batch_open();
    if (own) s.begin_batch();
    change();
    if (own) s.commit();
}

void show(GameObject* o, bool on) {
    if (o) o->set_active(on);
}

// A null object or one without a sprite is passed over. The object stays active when faded to 0,
// so its collider must be switched off separately.
void set_alpha(GameObject* o, float a) {
    if (!o) return;
    if (auto* r = o->get<SpriteRenderer>()) r->color.a = a;
}

}  // namespace

// Returns a reference because callers also set the page through it. With a PopupsRun service in
// the world the page is shared through that; otherwise this manager's own copy serves.
int& LOAD_CARTEL::POSVALOR() {
    PopupsRun* run = world().service<PopupsRun>();
    return run ? run->POSVALOR : own_run_.POSVALOR;
}

// The services hook goes before the world's UrlOpener; with neither, the address is only logged
// and remembered. The list keeps the latest 16, dropping the oldest first.
void LOAD_CARTEL::open_address(const std::string& address) {
    opened_.push_back(address);
    if (opened_.size() > kAddressesKept) opened_.erase(opened_.begin());
    log_line("popups: opening " + address);
    if (services.open_url) {
        services.open_url(address);
    } else if (UrlOpener* opener = world().service<UrlOpener>()) {
        opener->open(address);
    }
}

void LOAD_CARTEL::show_gift_count() {
    const PrefStore* s = store();
    if (!s) return;
    // Subtracted in 64 bits so extreme stored values cannot overflow, and never shown below zero:
    // a total of 5 with 7 opened gives 0.
    const std::int64_t waiting =
        std::max<std::int64_t>(std::int64_t{s->get(keys::GIFT_TOTAL)} - s->get(keys::GIFT_OPEN), 0);
    set_text(kGifts, "TEXTOS_17_NUMERO", std::to_string(waiting), "neon_blue");
}

void LOAD_CARTEL::close_menu_for_popup() {
    // A menu entry that opens a popup puts the menu away, so the popup is not drawn under it.
    if (!EN_MENU || !exit_menu) return;
    // Cleared before the menu goes, so another call does nothing until the flag is set again.
    exit_menu = false;
    go_info(0, kMenu);
}

// ---- Gifts ----------------------------------------------------------------------------------------

void LOAD_CARTEL::load_cartel_17() {
    // Fills the gift popup from the store alone, so it can be run again at any time to refresh it;
    // gift_sequence() and gifts_sent_refill() both do so.
    const PrefStore* s = store();
    if (!s) return;
    const std::int32_t open = s->get(keys::GIFT_OPEN);
    const std::int32_t total = s->get(keys::GIFT_TOTAL);
    // GIFT_OPEN counts the opened gifts and is also the index of the next one: with 3 opened of 5,
    // gift 3 is next. GIFT() applies the same test before paying.
    const bool waiting = open >= 0 && open < total;
    set_text(17, "TEXTOS_17_TITULO", wrap_words(texto(63), 28), "neon_yellow");
    show_gift_count();
    // Without a gift the open button is not there to press, only its "no gifts" line.
    set_text(17, "TEXTOS_17_OPEN", texto(waiting ? 64 : 67), "CARTEL_BLANCO");
    if (GameObject* b = BOTONGIFT[0]) {
        set_alpha(b, waiting ? 1.0f : 0.0f);
        if (auto* c = b->get<Collider2D>()) c->enabled = waiting;
    }
    cargarimagen2();
    const bool sent = s->get(keys::V0037) != 0;
    set_text(17, "TEXTOS_17_SEND", texto(sent ? 66 : 65), "CARTEL_BLANCO");
    if (GameObject* b = BOTONGIFT[1]) {
        set_alpha(b, sent ? 0.0f : 1.0f);
        if (auto* c = b->get<Collider2D>()) c->enabled = !sent;
    }
    // While a gift is being opened the box and its value are left alone, so a refill in the middle
    // does not cut the animation short.
    if (!abriendo) {
        if (ANIME_GIFT) ANIME_GIFT->set_state(0);
        set_text(17, "TEXTOS_17_VALOR", "", "win");
    }
}

void LOAD_CARTEL::cargarimagen2() {
    const PrefStore* s = store();
    if (!s || !cara_gift) return;
    // The sender is stored under the index of the next gift to open. An index without a key, or a
    // key with nothing stored, gets the default picture.
    const std::optional<StringKey> key = keys::gift_sender(s->get(keys::GIFT_OPEN));
    ++picture_epoch_;  // an answer for an earlier gift no longer belongs on the box
    if (!key || !s->has(*key)) {
        cara_gift->sprite = cara_gift_default;
        return;
    }
    const std::string id = s->get(*key);
    // The id comes from stored text, so it is checked before it goes to the picture source, and is
    // shortened for the log.
    if (!is_facebook_id(id)) {
        log_line("popups: the gift's sender \"" + popup_server_text(id, 32) + "\" is not a Facebook id");
        cara_gift->sprite = cara_gift_default;
        return;
    }
    PictureSource* source = world().service<PictureSource>();
    if (!source) return;
    // The answer may arrive after this manager is gone. The callback therefore tests this weak
    // reference first, before it reads any member, and then whether the box still shows the same
    // gift.
    std::weak_ptr<int> alive = alive_;
    const std::uint64_t epoch = picture_epoch_;
    source->fetch_picture(id, [this, alive, epoch](std::optional<SpriteRef> picture) {
        // A failed fetch leaves the picture shown.
        if (alive.expired() || epoch != picture_epoch_ || !picture || picture->empty() || !cara_gift) return;
        cara_gift->sprite = *picture;
    });
}

// Pays the gift at the tap; the sequence started at the end only shows it. Closing the popup
// during the animation therefore loses no coins.
void LOAD_CARTEL::GIFT() {
    // Stays set until gift_sequence() ends, three seconds later, so quick taps cannot open several
    // gifts at once.
    if (abriendo) return;
    PrefStore* s = store();
    if (!s) return;
    const std::int32_t open = s->get(keys::GIFT_OPEN);
    if (open < 0 || open >= s->get(keys::GIFT_TOTAL)) {
        log_line("popups: no gift is waiting");
        return;
    }
    abriendo = true;
    const int tier = gift_tier(world().random().range_int(0, 100));
    const std::int64_t value = gift_value(tier, s->get(keys::V003));
    // Sender, count and balance change together. For gift 3 this erases sender 3, sets GIFT_OPEN
    // to 4 and adds the value; the next refill then looks for sender 4.
    in_one_commit(*s, [&] {
        if (const std::optional<StringKey> key = keys::gift_sender(open)) s->erase(*key);
        s->set(keys::GIFT_OPEN, open + 1);
        add_to_balance(*s, value);
    });
    // Both read the store, so they must follow the commit to show the new count.
    refresh_gift_badge();
    show_gift_count();
    if (TIRARCOINS) TIRARCOINS->tirarmonedas2(gift_shower_coins(tier));
    if (ANIME_GIFT) ANIME_GIFT->set_state(1);
    set_text(17, "TEXTOS_17_VALOR", culture_of(world()).grouped(value), "win");
    log_line("popups: gift " + std::to_string(open) + " (tier " + std::to_string(tier) + ") pays " +
             std::to_string(value));
    gift_.stop();
    gift_ = start_sequence(gift_sequence(value));
}

// Timed from the tap: the sound at 0.5 s, the open box at 1.5 s, and the next gift allowed at 3 s.
Sequence LOAD_CARTEL::gift_sequence(std::int64_t /*value*/) {
    co_await wait(0.5);
    sound(5);
    co_await wait(1.0);
    if (ANIME_GIFT) ANIME_GIFT->set_state(2);
    co_await wait(1.5);
    // Must come before the refill, because load_cartel_17() closes the box and clears the value
    // only when no opening is running.
    abriendo = false;
    // Another popup may have been loaded during the waits; it is not overwritten.
    if (cargado == kGifts) load_cartel_17();
}

// Records the gifts as sent and shows it at once. The button is only faded here; its collider goes
// off with the refill a second later, and until then gift_coupon_control() ignores a press because
// V0037 is set.
void LOAD_CARTEL::LOAD2() {
    if (PrefStore* s = store()) s->set(keys::V0037, 1);
    set_text(17, "TEXTOS_17_SEND", texto(66), "CARTEL_BLANCO");
    set_alpha(BOTONGIFT[1], 0.0f);
    gifts_sent_.stop();
    gifts_sent_ = start_sequence(gifts_sent_refill());
}

Sequence LOAD_CARTEL::gifts_sent_refill() {
    co_await wait(1.0);
    if (cargado == kGifts) load_cartel_17();
}

// ---- Coupon entry ---------------------------------------------------------------------------------

void LOAD_CARTEL::load_cartel_19() {
    // Each opening starts with an empty code and no focus.
    txb_cupon.clear();
    if (txb_field) txb_field->set_focus(false);
    // A loader left from an earlier opening would otherwise show the field before this opening's
    // own wait is over.
    coupon_field_.stop();
    coupon_field_ = start_sequence(coupon_field_loader());
}

Sequence LOAD_CARTEL::coupon_field_loader() {
    co_await wait(0.3);
    if (!control_live(kCouponEntry)) co_return;  // closed meanwhile: no field over the next popup
    // A screen 1022 pixels wide gives 2.0.
    valorgui = world().screen_size().x / 511.0f;
    // CouponField::update() draws the field and takes taps only while this is set; before that it
    // keeps dropping the focus.
    MOSTRAR_CUPON = true;
}

// ---- Coupon result and tournament message ---------------------------------------------------------

void LOAD_CARTEL::load_cartel_18() {
    const PrefStore* s = store();
    if (!s) return;
    // -1 marks the tournament message, apart from the coupon kinds, which start at 0.
    // collect_popup_18() then pays V0031 straight from the store, so the amount kept here stays 0.
    CARTEL_18 = -1;
    CARTEL_18_valor = 0;
    if (ICONO_18) ICONO_18->sprite = ICONO_18_s[1];
    // The server's text is cut to kServerMessageChars before wrapping; when nothing is left of it,
    // the game's own text 23 stands in.
    const std::string message = wrap_words(popup_server_text(s->get(keys::V0038), kServerMessageChars), 34);
    if (TextBox* b = box(kCouponResult, "TEXTOS_18_TITULO")) {
        b->text_scale = 0.18f;
        SetTextos(*b, message.empty() ? texto(23) : message, "CARTEL_BLANCO");
    }
    // The same clamp as in collect_popup_18(), so the button shows what the collect will pay.
    const std::int32_t prize = std::max<std::int32_t>(s->get(keys::V0031), 0);
    if (TextBox* b = box(kCouponResult, "TEXTOS_18_COLLECT")) {
        b->first_visible_char = 0;
        b->text = std::string(kCoinGlyph) +
                  style_span("CARTEL_AMARILLO", culture_of(world()).grouped(prize)) + "\n" +
                  style_span("CARTEL_BLANCO", texto(3));
    }
}

void LOAD_CARTEL::load_cartel_18_b(int modo, int cantidad) {
    // Passed through coupon_amount() just as recibir_cupon() does before storing, since the
    // collect looks for the exact pair of kind and amount among the coupons owed.
    const std::int32_t amount = coupon_amount(modo, cantidad);
    const std::optional<CouponResultTexts> texts = coupon_result_texts(modo, amount, texto(3), "EXIT");
    // Tested before anything is changed: an unknown kind leaves the popup's texts and the reward
    // to collect as they were.
    if (!texts) {
        log_line("popups: coupon result " + std::to_string(modo) + " is not one the game knows");
        return;
    }
    CARTEL_18 = modo;
    CARTEL_18_valor = amount;
    if (ICONO_18) ICONO_18->sprite = ICONO_18_s[0];
    if (TextBox* b = box(kCouponResult, "TEXTOS_18_TITULO")) {
        b->text_scale = 0.33f;
        b->first_visible_char = 0;
        b->text = texts->title;
    }
    if (TextBox* b = box(kCouponResult, "TEXTOS_18_COLLECT")) {
        b->first_visible_char = 0;
        b->text = texts->button;
    }
}

void LOAD_CARTEL::recibir_cupon(int modo, int valor) {
    if (!coupon_kind_known(modo)) {
        log_line("popups: coupon result " + std::to_string(modo) + " ignored: results are 0 to 5");
        return;
    }
    const std::int32_t amount = coupon_amount(modo, valor);
    // Only paying kinds are kept in the profile; the others have nothing to lose and are just
    // shown.
    if (coupon_kind_pays(modo)) {
        if (PrefStore* s = store()) {
            std::vector<PendingCoupon> owed = decode_pending_coupons(s->get(keys::CUPON_PENDIENTE));
            // Added at the end, so coupons are paid in the order they came, and two equal ones
            // stay two entries.
            owed.push_back({modo, amount});
            s->set(keys::CUPON_PENDIENTE, encode_pending_coupons(owed));
        }
    }
    go_CARTELES_3(1, modo, amount);
}

// Pays whatever load_cartel_18() or load_cartel_18_b() last put on the popup: kind -1 is the
// tournament prize, the paying coupon kinds are looked up among those owed, and the rest merely
// close.
void LOAD_CARTEL::collect_popup_18() {
    PrefStore* s = store();
    if (!s) return;
    // Closed first because the steps below may open popup 18 again for the next coupon; closing
    // last would shut that one.
    go_CARTELES(0, kCouponResult);
    const int kind = CARTEL_18;
    const std::int32_t amount = CARTEL_18_valor;
    CARTEL_18 = 0;  // paid: a second tap finds nothing to pay
    if (kind == -1) {
        sound(17);
        add_to_balance(*s, std::max<std::int32_t>(s->get(keys::V0031), 0));
        // Emptied along with the payment, so the prize cannot be collected again and
        // start_gift_coupon() no longer holds coupons back for it.
        s->set(keys::V0031, 0);
        // V0015 is set once the rating reward has been paid, so the question, page 0, comes up
        // only before that.
        if (s->get(keys::V0015) == 0) {
            POSVALOR() = 0;
            go_CARTELES(1, kRateUs);
        }
        // Coupons that waited behind the tournament message come on now. Nothing is paid for them
        // here; the first is shown and its own collect pays it.
        const std::vector<PendingCoupon> owed = decode_pending_coupons(s->get(keys::CUPON_PENDIENTE));
        if (!owed.empty()) go_CARTELES_3(1, owed.front().kind, owed.front().amount);
        return;
    }
    if (!coupon_kind_pays(kind)) return;
    std::vector<PendingCoupon> owed = decode_pending_coupons(s->get(keys::CUPON_PENDIENTE));
    // The stored list decides, not the popup: a pair no longer in it pays nothing. Only the first
    // match is removed, so an equal second coupon keeps its own payment.
    const auto it = std::find(owed.begin(), owed.end(), PendingCoupon{kind, amount});
    if (it == owed.end()) {
        log_line("popups: that coupon was paid already");
        return;
    }
    const WallClock* clock = world().service<WallClock>();
    // Tested before the entry is erased, so leaving here keeps the coupon in the profile.
    if (kind == kCouponBoost && !clock) {
        log_line("popups: no clock to start the boost by; the coupon waits for the next start");
        return;
    }
    owed.erase(it);
    if (kind == kCouponCoins) {
        // The shower is 50 whatever the coupon is worth; the balance gets the amount itself.
        if (TIRARCOINS) TIRARCOINS->RULETAmonedas(50);
        add_to_balance(*s, amount);
        sound(6);
        if (MINIWIN) {
            GameObject& b = world().instantiate(*MINIWIN);
            b.transform().set_local_position({0, 2.5f, -7});
            if (auto* a = b.get<ANIMAR_CARTEL>()) a->ganas = amount;
        }
    } else if (kind == kCouponSpins) {
        sound(20);
        s->add_saturating(keys::V004, amount);
    } else {
        sound(6);
        // From the end of the boost that runs, or from now when none runs (an end already past, or one
        // that does not read as a date, counts from now).
        const Culture& culture = culture_of(world());
        const DateTime now = clock->now();
        const std::optional<DateTime> current = culture.parse_date_time(s->get(keys::V0013));
        const DateTime from = current && *current > now ? *current : now;
        // The amount is in minutes. With 30 at 12:00, a boost ending at 12:10 now ends at 12:40,
        // while one that ended at 11:50 gives 12:30.
        s->set(keys::V0013, culture.format_date_time(from.plus_seconds(std::int64_t{amount} * 60)));
    }
    if (owed.empty()) {
        s->erase(keys::CUPON_PENDIENTE);
    } else {
        s->set(keys::CUPON_PENDIENTE, encode_pending_coupons(owed));
        go_CARTELES_3(1, owed.front().kind, owed.front().amount);  // the next one owed follows
    }
}

// ---- Rate us --------------------------------------------------------------------------------------

void LOAD_CARTEL::load_cartel_16() {
    // Page 0 asks, page 1 offers the e-mail and page 2 the store with its reward. The clamped page
    // is written back, and it indexes the titles below.
    const int page = std::clamp(POSVALOR(), 0, 2);
    POSVALOR() = page;
    if (TITLULO_VALORANOS) TITLULO_VALORANOS->sprite = descon[page == 1 ? 0 : 1];
    for (int k = 0; k < 3; ++k) show(VALORAR[static_cast<std::size_t>(k)], k == page);
    static constexpr int kTitles[3] = {41, 44, 46};
    set_text(kRateUs, "TEXTOS_16_TITULO", wrap_words(texto(kTitles[page]), 24), "neon_yellow");
    if (page == 0) {
        set_text(kRateUs, "TEXTOS_16_SI", texto(42), "CARTEL_BLANCO");
        set_text(kRateUs, "TEXTOS_16_NO", texto(43), "CARTEL_SIN");
    } else if (page == 1) {
        set_text(kRateUs, "TEXTOS_16_EMAIL", texto(45), "CARTEL_BLANCO");
    } else {
        const PrefStore* s = store();
        // Worked out from V003 as VALORA_IR does when it pays, so the button promises the same sum
        // while V003 stays the same.
        const std::int64_t reward = rate_reward(s ? s->get(keys::V003) : 0);
        set_text(kRateUs, "TEXTOS_16_IR",
                 texto(47) + "\n" + std::string(kCoinGlyph) + culture_of(world()).grouped(reward),
                 "CARTEL_BLANCO");
    }
}

void LOAD_CARTEL::SendEmail() {
    const PrefStore* s = store();
    if (!s) return;
    open_address(
        support_mail_link(SUPPORT_EMAIL, texto(59), s->get(keys::V0018), s->get(keys::ONESIGNAL), texto(60)));
}

// ---- Controls -------------------------------------------------------------------------------------

bool LOAD_CARTEL::gift_coupon_control(const std::string& name) {
    static constexpr ControlOwner kOwned[] = {{"OPEN_GIFT", kGifts},
                                              {"SEND_GIFTS", kGifts},
                                              {"VALIDATE", kCouponEntry},
                                              {"txb_cupon", kCouponEntry},
                                              {"COLLECT_REINAPP", kCouponResult},
                                              {"VALORA_SI", kRateUs},
                                              {"VALORA_NO", kRateUs},
                                              {"VALORA_IR", kRateUs},
                                              {"VALORA_EMAIL", kRateUs}};
    // Handled ahead of the table because this control opens a popup and so needs none to be
    // showing.
    if (name == "COUPON") {
        go_CARTELES(1, kCouponEntry);
        return true;
    }
    const int owner = owner_of(name, kOwned);
    // False tells the caller that the name is not one of these controls.
    if (owner == -1) return false;
    PrefStore* s = store();
    // A press on a popup that is not live still counts as handled, but does nothing.
    if (!control_live(owner) || !s) return true;
    if (name == "OPEN_GIFT") {
        GIFT();
    } else if (name == "SEND_GIFTS") {
        // Gifts already sent are not sent again. This branch does not mark them as sent; LOAD2()
        // does.
        if (s->get(keys::V0037) != 0) return true;
        if (services.send_gifts) {
            services.send_gifts();
        } else {
            log_line("popups: no social layer to send gifts through");
        }
    } else if (name == "VALIDATE") {
        // The popup stays open here, so the player can still type a code.
        if (txb_cupon.empty()) {
            log_line("popups: no coupon code typed; nothing sent");
            return true;
        }
        if (services.validate_coupon) {
            services.validate_coupon(txb_cupon);
        } else {
            log_line("popups: no game server to check the coupon with");
        }
        // Closes without waiting for the answer; a result that arrives later opens popup 18
        // through recibir_cupon().
        go_CARTELES(0, kCouponEntry);
    } else if (name == "COLLECT_REINAPP") {
        collect_popup_18();
    } else if (name == "VALORA_SI" || name == "VALORA_NO") {
        // Only the page changes: the same popup is filled again without closing.
        POSVALOR() = name == "VALORA_SI" ? 2 : 1;
        load_cartel_16();
    } else if (name == "VALORA_IR") {
        // Paid once for good: a second way here (another start, another prize) only opens the store.
        if (s->get(keys::V0015) == 0) {
            // Credit and flag go in together, so a kill between them cannot leave the reward paid
            // but still claimable.
            in_one_commit(*s, [&] {
                add_to_balance(*s, rate_reward(s->get(keys::V003)));
                s->set(keys::V0015, 1);
            });
            sound(17);
        }
        go_CARTELES(0, kRateUs);
        open_address(URL_MARKET);
    } else if (name == "VALORA_EMAIL") {
        SendEmail();
        go_CARTELES(0, kRateUs);
    }
    return true;
}

// Brings back a coupon reward that an earlier run received but did not collect.
void LOAD_CARTEL::start_gift_coupon() {
    PrefStore* s = store();
    if (!s) return;
    refresh_gift_badge();
    // The raw text is kept beside the decoded list to tell a profile with nothing owed from one
    // whose entry cannot be read.
    const std::string owed_text = s->get(keys::CUPON_PENDIENTE);
    const std::vector<PendingCoupon> owed = decode_pending_coupons(owed_text);
    if (owed.empty()) {
        if (!owed_text.empty()) log_line("popups: the kept coupon reward does not read; left as it is");
        return;
    }
    // A tournament message already takes popup 18; its collect brings the coupon on.
    if (s->get(keys::V0031) > 0 && s->get(keys::V0033) == 0) return;
    // Only the first is shown; each collect then brings on the next.
    go_CARTELES_3(1, owed.front().kind, owed.front().amount);
}

}  // namespace zel
