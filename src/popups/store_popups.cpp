// The store's popups: the coin store (0), the sale (1), the wheel's buy-and-spin offer (5) and the
// promotion (14); the offer the game server sets, the sale it may start, and the store's controls,
// which hand what the player taps to the purchase controller with the level read at the tap.
#include <string>

#include "display/text_setters.h"
#include "engine/culture.h"
#include "engine/date_time.h"
#include "engine/log.h"
#include "engine/wall_clock.h"
#include "engine/world.h"
#include "popups/load_cartel.h"
#include "settings/idioma.h"
#include "state/keys.h"
#include "state/pref_store.h"

namespace zel {
namespace {

// The popup numbers that go_CARTELES opens and closes and set_text writes into; each loader's name
// ends in the number of its popup.
constexpr int kStore = 0, kSale = 1, kBoost = 2, kSpinOffer = 5, kPromotion = 14;
constexpr double kOfferFollowUp = 0.01;

// Without a store the level reads as 0, so the loaders can still fill their texts.
std::int64_t level_of(const PrefStore* s) {
    return s ? s->get(keys::V003) : 0;
}

std::string dollars(const char* price) {
    return std::string("$") + price;
}

}  // namespace

// The offer lives in the world's OfferState service when there is one, so it is shared through the
// world; otherwise this object's own copy serves. Callers get a reference, and writing through it
// changes the offer in effect.
store::OfferState& LOAD_CARTEL::offer_state() {
    if (auto* run = world().service<store::OfferState>()) return *run;
    return own_offer_;
}

// Must look in the same place and order as offer_state(), or the promotion and the controls would
// read another offer than the one the loaders write.
const store::OfferState& LOAD_CARTEL::offer() const {
    if (auto* run = world().service<store::OfferState>()) return *run;
    return own_offer_;
}

// ---- The offer and the sale ------------------------------------------------------------------------

void LOAD_CARTEL::ofertavigente() {
    // Takes in the stored offer: reads the three values, lets apply_offer correct them, writes the
    // corrections back, puts the result into effect, shows the promotion if it is due and
    // schedules the follow-up.
    PrefStore* s = store();
    if (!s) return;
    store::StoredOffer stored;
    // has() keeps a missing value apart from a stored one. Both end up corrected below, but only a
    // stored bad multiplier is logged.
    if (s->has(keys::TIPO_OFERTA)) stored.tipo = s->get(keys::TIPO_OFERTA);
    if (s->has(keys::DESCUENTO_OFERTA)) stored.descuento = s->get(keys::DESCUENTO_OFERTA);
    stored.sale_pack = s->get(keys::V005);
    store::OfferState& state = offer_state();
    // The current state goes in as the previous one, so promotion_shown survives the assignment
    // further down.
    const store::AppliedOffer applied = store::apply_offer(stored, state);
    // Only values that differ are written. A stored type of 7 becomes 1 and is saved, while a
    // stored 3 is left untouched.
    if (!stored.tipo || *stored.tipo != applied.tipo) {
        if (stored.tipo)
            log_line("store: offer type " + std::to_string(*stored.tipo) + " is not 1 to 5; 1 is used");
        s->set(keys::TIPO_OFERTA, applied.tipo);
    }
    if (!stored.descuento || *stored.descuento != applied.descuento)
        s->set(keys::DESCUENTO_OFERTA, applied.descuento);
    if (stored.sale_pack != applied.sale_pack) s->set(keys::V005, applied.sale_pack);
    // In place before the promotion opens, because that popup's loader reads the offer through
    // offer().
    state = applied.state;
    if (applied.promotion && !state.promotion_shown) {
        // Set before the popup is asked for, so later offer answers with the same state do not
        // bring the promotion up again.
        state.promotion_shown = true;
        go_CARTELES(1, kPromotion);
    }
    // A second answer within the wait replaces the first one's follow-up, so the sale check and
    // the reloads do not run twice.
    offer_follow_up_.stop();
    offer_follow_up_ = start_sequence(offer_follow_up());
}

Sequence LOAD_CARTEL::offer_follow_up() {
    co_await wait(kOfferFollowUp);
    // Runs before the loaders because it may pick a new pack and store it in V005, which
    // load_cartel_1 reads for the sale's coins and price.
    crear_oferta_sale();
    load_cartel_0();
    load_cartel_1();
}

// Starts a sale when the last one ended long enough ago: picks a pack, stores its end and opens
// the sale popup. Without a store or a clock nothing happens.
void LOAD_CARTEL::crear_oferta_sale() {
    PrefStore* s = store();
    const WallClock* clock = world().service<WallClock>();
    if (!s || !clock) return;
    const Culture& culture = culture_of(world());
    const DateTime now = clock->now();
    std::optional<std::int64_t> to_end;
    // The end is kept as text in the culture's date format. A missing end and an unreadable one
    // both leave to_end empty, which lets a sale start; only the unreadable one is logged.
    if (std::optional<DateTime> end = culture.parse_date_time(s->get(keys::V0006))) {
        to_end = end->seconds_since(now);
    } else if (s->has(keys::V0006)) {
        log_line("store: the last sale's end does not read as a date; a new sale may start");
    }
    if (!store::new_sale_due(to_end)) return;
    const store::PackRange range = store::sale_pack_range(s->get(keys::V0040));
    const int pack = world().random().range_int(range.first, range.last);
    // The pack goes into the store and into the offer in effect, since load_cartel_1 reads it from
    // V005 while sale_pack uses TIERSALE.
    s->set(keys::V005, pack);
    offer_state().TIERSALE = pack;
    // The STORE_OFERTA control opens the sale popup only while this is 1.
    s->set(keys::V0020, 1);
    // A sale started at 12:00:00 is stored as ending at 12:20:00, so the next one can start only
    // after 12:40:00.
    s->set(keys::V0006, culture.format_date_time(now.plus_seconds(store::kSaleSeconds)));
    go_CARTELES(1, kSale);
}

// ---- Loaders -----------------------------------------------------------------------------------------

void LOAD_CARTEL::load_cartel_0() {
    store::OfferState& state = offer_state();
    // The fallback is written into the offer in effect, not into a copy, so a multiplier of 0 is 1
    // from here on.
    state = store::with_fallback(state);
    const std::int64_t level = level_of(store());
    const Culture& culture = culture_of(world());
    for (int k = 0; k < store::kPacks; ++k) {
        const store::Pack p = store::pack(state, k, level);
        // Packs count from 0 in the rules but from 1 in the names of the text objects.
        const std::string n = std::to_string(k + 1);
        set_text(kStore, ("TEXTOS_0_COINS_" + n).c_str(), culture.grouped(p.coins), "CARTEL_BLANCO");
        set_text(kStore, ("TEXTOS_0_PRECIO_" + n).c_str(), dollars(p.price), "CARTEL_BLANCO");
        set_text(kStore, ("TEXTOS_0_BUY_" + n).c_str(), texto(6), "CARTEL_BLANCO");
    }
    set_text(kStore, "TEXTOS_0_MOST", texto(7), "CARTEL_AMARILLO");
    set_text(kStore, "TEXTOS_0_POPULAR", texto(8), "CARTEL_AMARILLO");
    set_text(kStore, "TEXTOS_0_BEST", texto(9), "CARTEL_AMARILLO");
    if (OFERTA_0_COIN) {
        // A multiplier of 1 has no badge, so the object is hidden and its sprite is left alone;
        // descon is indexed by the multiplier itself.
        const std::optional<int> badge = store::badge_index(state.multimonedas);
        OFERTA_0_COIN->object().set_active(state.multimonedas != 1 && badge);
        if (badge) OFERTA_0_COIN->sprite = descon[static_cast<std::size_t>(*badge)];
    }
    if (OFERTA_0_DINERO) OFERTA_0_DINERO->set_active(state.ofert == 1);
}

void LOAD_CARTEL::load_cartel_1() {
    PrefStore* s = store();
    store::OfferState& state = offer_state();
    state = store::with_fallback(state);
    if (s) {
        const std::int32_t stored = s->get(keys::V005);
        // The stored pack is repaired first and then copied into the state, so V005 wins over
        // whatever TIERSALE held.
        if (stored < 0 || stored > 4) s->set(keys::V005, 0);
        state.TIERSALE = s->get(keys::V005);
    }
    const store::SalePack sale = store::sale_pack(state, level_of(s));
    const Culture& culture = culture_of(world());
    set_text(kSale, "TEXTOS_1_TITULO", texto(10), "neon_yellow");
    set_text(kSale, "TEXTOS_1_X", "x" + std::to_string(state.multiSALE), "neon_yellow");
    set_text(kSale, "TEXTOS_1_PRECIO", dollars(sale.price) + " " + texto(11) + " ", "CARTEL_BLANCO");
    if (OFERTA_1_COIN_S) {
        // The badge shows the sale's doubled multiplier, not the packs': an offer of x3 gives
        // index 6.
        const std::optional<int> badge = store::badge_index(state.multiSALE);
        if (badge) OFERTA_1_COIN_S->sprite = descon[static_cast<std::size_t>(*badge)];
    }
    set_text(kSale, "TEXTOS_1_ANTES", std::string(kCoinGlyph) + culture.grouped(sale.regular_coins),
             "CARTEL_APAGADO");
    set_text(kSale, "TEXTOS_1_AHORA", culture.grouped(sale.coins), "CARTEL_BLANCO");
    set_text(kSale, "TEXTOS_1_BUY", texto(6), "CARTEL_BLANCO");
    // An empty countdown leaves the text object as it is instead of blanking it.
    if (!sale_countdown_.empty()) set_text(kSale, "TEXTOS_1_TIEMPO", sale_countdown_, "neon_yellow");
}

void LOAD_CARTEL::load_cartel_5() {
    const PrefStore* s = store();
    const std::int64_t level = level_of(s);
    // The share row is offered only while V_FB is 0, and never without a store.
    const bool share_row = s && s->get(keys::V_FB) == 0;
    const Culture& culture = culture_of(world());
    set_text(kSpinOffer, "TEXTOS_5_TITULO", texto(19), "neon_yellow");
    for (int r = 1; r <= 3; ++r) {
        if (r == 3 && !share_row) break;
        // Text rows 1 and 3 both use rule row 0 (x25) and text row 2 uses rule row 1 (x10), so
        // sharing shows the same coins as the first row.
        const store::SpinRow row = store::spin_row(r == 2 ? 1 : 0, level);
        const std::string n = std::to_string(r);
        set_text(kSpinOffer, ("TEXTOS_5_COINS_" + n).c_str(),
                 std::string(kCoinGlyph) + culture.grouped(row.coins) + " " + "\n+ " + texto(20) + " x" +
                     std::to_string(row.multiplier),
                 "CARTEL_BLANCO");
        // The share row costs nothing: it shows no price.
        set_text(kSpinOffer, ("TEXTOS_5_PRECIO_" + n).c_str(), r == 3 ? "" : dollars(row.price),
                 "CARTEL_BLANCO");
        set_text(kSpinOffer, ("TEXTOS_5_BUY_" + n).c_str(), r == 3 ? std::string("SHARE & SPIN") : texto(21),
                 "CARTEL_BLANCO");
        set_text(kSpinOffer, ("TEXTOS_5_RULETA_" + n).c_str(), shortlong(row.wheel_value), "CARTEL_ROJO");
    }
    // Hiding the object also covers the row's texts, which the loop did not set when it stopped
    // early.
    if (SPIN_ROW_3) SPIN_ROW_3->set_active(share_row);
    // Two rows sit where three would be centred.
    if (SPIN_ROWS) SPIN_ROWS->transform().set_local_position({0, share_row ? 0.0f : -0.75f, 0});
}

void LOAD_CARTEL::load_cartel_14() {
    sound(18);
    // Works on a copy, so opening the promotion does not change the offer in effect.
    const store::OfferState state = store::with_fallback(offer());
    set_text(kPromotion, "TEXTOS_14_TEXTO", texto(38), "CARTEL_NEGRO");
    set_text(kPromotion, "TEXTOS_14_BUY", texto(39), "CARTEL_BLANCO");
    const store::PromotionArt art = store::promotion_art(state);
    for (std::size_t k = 0; k < OFERTA_14.size(); ++k) {
        // Exactly the artwork whose index matches is active; the others are switched off in case
        // an earlier offer had shown them.
        if (OFERTA_14[k]) OFERTA_14[k]->set_active(static_cast<int>(k) == art.artwork);
    }
    const std::optional<int> badge = store::badge_index(state.multimonedas);
    // Artworks 0 and 2 each have their own badge holder. The discount-only artwork 1 has none, so
    // there is nothing to set.
    SpriteRenderer* holder = art.artwork == 2 ? OFERTA_14_2[1] : art.artwork == 0 ? OFERTA_14_2[0] : nullptr;
    if (holder) {
        holder->object().set_active(art.badge && badge.has_value());
        if (badge) holder->sprite = descon[static_cast<std::size_t>(*badge)];
    }
}

// ---- Controls ----------------------------------------------------------------------------------------

// The store's controls; false when the name is not one. The openers act whenever they are hit; a buy
// acts only while its popup is up and not leaving, and closes it, so a double tap buys once.
bool LOAD_CARTEL::store_control(const std::string& name) {
    PrefStore* s = store();
    if (name == "STORE") {
        go_CARTELES(1, kStore);
        return true;
    }
    if (name == "STORE_OFERTA") {
        // With no sale on, the tap does nothing, yet the name still counts as handled.
        if (s && s->get(keys::V0020) == 1) go_CARTELES(1, kSale);
        return true;
    }
    if (name == "STORE_X2") {
        go_CARTELES(1, kBoost);
        return true;
    }
    // The popup each buying control belongs to. It decides whether the tap counts, which popup
    // closes and which purchase runs; -1 means the name is not a store control.
    int owner = -1;
    // The length is tested before name[6] is read, and it keeps longer names such as INAPP_OFERTA
    // out of the pack range.
    if (name.starts_with("INAPP_") && name.size() == 7 && name[6] >= '1' && name[6] <= '6') owner = kStore;
    if (name == "INAPP_OFERTA") owner = kSale;
    if (name == "INAPP_XP") owner = kBoost;
    if (name == "INAPP_SPIN1" || name == "INAPP_SPIN2" || name == "SHARE_SPIN") owner = kSpinOffer;
    if (name == "OFERT_BUYCOIN") owner = kPromotion;
    if (owner == -1) return false;
    // A dead tap still returns true, because the control is known and no other handler should take
    // it.
    if (!control_live(owner) || !s) return true;

    const std::int64_t level = s->get(keys::V003);
    // Level and offer are read afresh here rather than taken from the shown texts, so the coins
    // follow the level at the tap.
    const store::OfferState state = store::with_fallback(offer());
    // The popup closes before the purchase is handed over, and it also closes when no purchase
    // controller is set.
    go_CARTELES(0, owner);
    auto missing = [&name] { log_line("store: no purchase controller here; " + name + " buys nothing"); };
    if (owner == kStore) {
        // The digit becomes the pack index: INAPP_3 gives '3' - '1' = 2, the pack with base 20000.
        const store::Pack p = store::pack(state, name[6] - '1', level);
        if (purchases.BuyConsumable)
            purchases.BuyConsumable(p.tier, p.coins);
        else
            missing();
    } else if (owner == kSale) {
        const store::SalePack p = store::sale_pack(state, level);
        if (purchases.BuyConsumable2)
            purchases.BuyConsumable2(p.tier, p.coins);
        else
            missing();
    } else if (owner == kBoost) {
        if (purchases.BuyConsumableXP)
            purchases.BuyConsumableXP(store::kBoostTier, store::boost_report_coins(state, level));
        else
            missing();
    } else if (name == "SHARE_SPIN") {
        // The offer goes first: the Facebook popup would otherwise wait behind it.
        if (s->get(keys::V0010) == 1) {
            // Already connected, so the share starts at once and no popup is needed.
            if (services.share_spin) services.share_spin();
        } else {
            // Not connected: the pending value is set before the Facebook popup is opened.
            CARTEL_PENDIENTE = 98;
            go_CARTELES(1, kFacebook);
        }
    } else if (owner == kSpinOffer) {
        // INAPP_SPIN1 is the x10 row and INAPP_SPIN2 the x25 row, the reverse of the rule's row
        // numbers.
        const store::SpinRow row = store::spin_row(name == "INAPP_SPIN1" ? 1 : 0, level);
        if (purchases.BuyConsumableSPIN)
            purchases.BuyConsumableSPIN(row.tier, row.coins, row.multiplier);
        else
            missing();
    } else if (owner == kPromotion) {
        // The promotion sells nothing itself; its button leads to the coin store, which shows the
        // prices of the same offer.
        go_CARTELES(1, kStore);
    }
    return true;
}

}  // namespace zel
