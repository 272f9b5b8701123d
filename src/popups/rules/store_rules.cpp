/*
 * Turns the offer in effect and the player's level into coins, price tiers and price texts.
 * apply_offer cleans the stored values into an OfferState; pack, sale_pack, boost_report_coins and
 * promotion_art then take such a state and work on the copy with_fallback returns. Nothing is kept
 * between calls, so the caller owns the state and writes back what apply_offer corrected.
 */
#include "popups/rules/store_rules.h"

#include <algorithm>
#include <limits>

namespace zel::store {
namespace {

// A pack's coins at a level; a broken stored level (negative, or near the top of the range) must not
// wrap round, so the product saturates.
std::int64_t coins_at(std::int64_t base, std::int64_t multiplier, std::int64_t level) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    // The limit is tested before 5 is added, since the addition itself could overflow. Base 2000
    // with multiplier 2 at level 10 gives 4000 x 15 = 60000.
    const std::int64_t steps =
        std::max<std::int64_t>(level, 0) > kMax - 5 ? kMax : std::max<std::int64_t>(level, 0) + 5;
    const std::int64_t per_step = base * multiplier;
    // The next line divides by per_step, so zero has to leave here.
    if (per_step == 0) return 0;
    if (steps > kMax / per_step) return kMax;
    return per_step * steps;
}

int clamp_pack(int k) {
    return std::clamp(k, 0, kPacks - 1);
}

}  // namespace

std::array<int, kPacks> pack_price_indexes(bool discount) {
    if (discount) return {0, 1, 4, 5, 7, 8};
    return {1, 3, 5, 6, 8, 9};
}

AppliedOffer apply_offer(const StoredOffer& stored, OfferState previous) {
    AppliedOffer out;
    out.descuento =
        stored.descuento && (*stored.descuento == 0 || *stored.descuento == 1) ? *stored.descuento : 0;
    out.sale_pack = stored.sale_pack >= 0 && stored.sale_pack <= 4 ? stored.sale_pack : 0;
    out.tipo = stored.tipo && *stored.tipo >= 1 && *stored.tipo <= kMaxMultiplier ? *stored.tipo : 1;
    OfferState& s = out.state;
    // Starting from the previous state carries promotion_shown over; the other fields are all set
    // anew below.
    s = previous;
    s.ofert = out.descuento;
    s.TIERSALE = out.sale_pack;
    s.multimonedas = out.tipo;
    s.ofertas = pack_price_indexes(s.ofert == 1);
    s.multiSALE = 2 * s.multimonedas;
    out.promotion = out.tipo != 1 || out.descuento == 1;
    return out;
}

OfferState with_fallback(OfferState s) {
    // A state no answer has filled has every price index at 0, which would show all six packs at
    // 0.99.
    if (s.multimonedas == 0) {
        s.multimonedas = 1;
        s.ofert = 0;
        s.ofertas = pack_price_indexes(false);
        s.multiSALE = 2;
    }
    return s;
}

Pack pack(const OfferState& offer, int k, std::int64_t level) {
    const OfferState s = with_fallback(offer);
    const auto i = static_cast<std::size_t>(clamp_pack(k));
    const auto price = static_cast<std::size_t>(std::clamp(s.ofertas[i], 0, 9));
    return {coins_at(INAPP_BASE[i], s.multimonedas, level), arraybuy[price], INAPP_BASE_DOLAR[price]};
}

SalePack sale_pack(const OfferState& offer, std::int64_t level) {
    const OfferState s = with_fallback(offer);
    // With pack index 2, multiplier 1 and level 10, the sale gives 20000 x 2 x 15 = 600000 against
    // a regular 300000.
    const auto i = static_cast<std::size_t>(std::clamp(s.TIERSALE, 0, 4));
    const auto price = static_cast<std::size_t>(std::clamp(s.ofertas[i], 0, 9));
    return {coins_at(INAPP_BASE[i], s.multiSALE, level), coins_at(INAPP_BASE[i], 1, level), arraybuy[price],
            INAPP_BASE_DOLAR[price]};
}

std::int64_t boost_report_coins(const OfferState& offer, std::int64_t level) {
    return coins_at(INAPP_BASE[0], with_fallback(offer).multimonedas, level);
}

SpinRow spin_row(int row, std::int64_t level) {
    // Both wheel values are (level x 500 + 2500) times the row's multiplier: at level 10, 75000
    // for x10 and 187500 for x25.
    const std::int64_t l = std::clamp<std::int64_t>(level, 0, 1'000'000);
    if (row == 1) return {l * 500 + 2500, 10, arraybuy[0], INAPP_BASE_DOLAR[0], l * 5000 + 25000};
    return {l * 1500 + 7500, 25, arraybuy[1], INAPP_BASE_DOLAR[1], l * 12500 + 62500};
}

bool new_sale_due(std::optional<std::int64_t> seconds_to_end) {
    // The comparison is strict: at -1200 seconds no sale is due yet, at -1201 one is.
    return !seconds_to_end || *seconds_to_end < -kSaleGapSeconds;
}

PackRange sale_pack_range(std::int64_t paid_total) {
    if (paid_total > 1000) return {2, 4};
    if (paid_total > 0) return {1, 4};
    return {0, 3};
}

PromotionArt promotion_art(const OfferState& offer) {
    const OfferState s = with_fallback(offer);
    if (s.ofert == 1) return {s.multimonedas == 1 ? 1 : 2, s.multimonedas != 1};
    return {0, true};
}

std::optional<int> badge_index(int multiplier) {
    if (multiplier < kBadgeFirst || multiplier > kBadgeLast) return std::nullopt;
    return multiplier;
}

}  // namespace zel::store
