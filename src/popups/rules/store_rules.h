// The store's prices and offers: the coin packs by level and offer, the sale pack, the experience
// boost, the wheel's buy-and-spin rows, when a new sale may start and which promotion art shows. Plain
// functions over the store's fixed tables and the offer the game server set.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace zel::store {

// Price tiers in cents (the product "pack" + tier) and the prices shown for them, index by index.
inline constexpr std::array<int, 10> arraybuy{100, 200, 300, 400, 500, 1000, 2000, 2500, 5000, 10000};
inline constexpr std::array<const char*, 10> INAPP_BASE_DOLAR{"0.99", "1.99",  "2.99",  "3.99",  "4.99",
                                                              "9.99", "19.99", "24.99", "49.99", "99.99"};
// Coin base of packs 1..6; a pack gives base x multiplier x (level + 5).
inline constexpr std::array<std::int64_t, 6> INAPP_BASE{2000, 6000, 20000, 50000, 200000, 500000};
inline constexpr int kPacks = 6;
inline constexpr int kMaxMultiplier = 5;
// A sale lasts 20 minutes, and the next one comes no sooner than 20 minutes after it ended.
inline constexpr std::int64_t kSaleSeconds = 1200;
inline constexpr std::int64_t kSaleGapSeconds = 1200;

// The offer in effect (`multimonedas`, `ofert`, `ofertas`, `TIERSALE`, `multiSALE`), rebuilt at every
// offer answer and kept for the whole run. A multiplier of 0 means no offer answer came yet.
struct OfferState {
    int multimonedas = 0;
    int ofert = 0;                      // 1: discounted price tiers
    std::array<int, kPacks> ofertas{};  // index into arraybuy / INAPP_BASE_DOLAR of packs 1..6
    int TIERSALE = 0;                   // the pack on sale, 0..4
    int multiSALE = 0;                  // 2 x multimonedas
    bool promotion_shown = false;       // the promotion popup came up this run
    friend bool operator==(const OfferState&, const OfferState&) = default;
};

// The price indexes of the six packs, with and without the discount.
std::array<int, kPacks> pack_price_indexes(bool discount);

// The stored offer values as the game server left them; a missing one reads as nothing.
struct StoredOffer {
    std::optional<std::int32_t> tipo;       // "TIPO_OFERTA"
    std::optional<std::int32_t> descuento;  // "DESCUENTO_OFERTA"
    std::int32_t sale_pack = 0;             // "V005"
};

// The offer those values make, and what has to be written back: a missing or out-of-range multiplier
// becomes 1, a discount other than 0 or 1 becomes 0, a sale pack outside 0..4 becomes 0.
struct AppliedOffer {
    OfferState state;
    std::int32_t tipo = 1, descuento = 0, sale_pack = 0;  // the values to store
    bool promotion = false;  // a multiplier above 1 or a discount: the promotion popup is due
};
AppliedOffer apply_offer(const StoredOffer& stored, OfferState previous = {});

// The offer a store popup shows before any offer answer came: multiplier 1, no discount.
OfferState with_fallback(OfferState s);

// Pack k (0..5) at level L under the offer: its coins, its tier and the price text.
struct Pack {
    std::int64_t coins = 0;
    int tier = 0;
    const char* price = "";
};
Pack pack(const OfferState& s, int k, std::int64_t level);

// The sale: the pack on sale with twice the offer's multiplier, at that pack's price. `regular_coins`
// is what that pack gives with no multiplier (the struck-through amount).
struct SalePack {
    std::int64_t coins = 0;
    std::int64_t regular_coins = 0;
    int tier = 0;
    const char* price = "";
};
SalePack sale_pack(const OfferState& s, std::int64_t level);

// The 24-hour boost: always the first tier; the coins are only reported.
inline constexpr int kBoostTier = 100;
std::int64_t boost_report_coins(const OfferState& s, std::int64_t level);

// The wheel's buy-and-spin rows: 0 is the x25 row ("INAPP_SPIN2", also the share row), 1 the x10 row.
struct SpinRow {
    std::int64_t coins = 0;
    int multiplier = 0;
    int tier = 0;
    const char* price = "";
    std::int64_t wheel_value = 0;
};
SpinRow spin_row(int row, std::int64_t level);

// Whether an offer answer starts a new sale: the last one ended more than 20 minutes before now.
// `seconds_to_end` is the time from now to the stored end (negative once it passed); nothing when the
// stored end does not read, which counts as long past.
bool new_sale_due(std::optional<std::int64_t> seconds_to_end);

// The packs a new sale picks from, [first, last): 0..2 for a player who never paid, 1..3 once they
// have, 2..3 past 1000 tiers paid.
struct PackRange {
    int first = 0, last = 3;
};
PackRange sale_pack_range(std::int64_t paid_total);

// The promotion popup's artwork: 0 the multiplier alone, 1 the discount alone, 2 both; and whether its
// multiplier badge shows.
struct PromotionArt {
    int artwork = 0;
    bool badge = false;
};
PromotionArt promotion_art(const OfferState& s);

// The multiplier badge list (`descon`): index 2..10 hold "x2".."x10"; both the packs' multiplier
// (1..5) and the sale's (2 x that) index it.
inline constexpr int kBadgeFirst = 2, kBadgeLast = 10;
std::optional<int> badge_index(int multiplier);

}  // namespace zel::store
