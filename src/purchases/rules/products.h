// The ten consumable products the game sells: "pack" followed by the price tier (cents), which is also
// the tier reported to the server and added to the paid total.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zel::purchases {

inline constexpr std::array<int, 10> kTiers{100, 200, 300, 400, 500, 1000, 2000, 2500, 5000, 10000};

std::string product_id(int tier);  // "pack500"
// The tier of a product id the store names; nothing for anything but "pack" + one of the ten tiers.
std::optional<int> tier_of(std::string_view product_id);
// "4.99" for 500; empty for a tier that is not sold.
std::string_view price_text(int tier);

// What one purchase gives, as the store screen asked for it when the player tapped.
struct Order {
    int tier = 0;
    std::int64_t coins = 0;  // credited on confirmation (reported only for the boost)
    int spin = 0;            // wheel multiplier of a boosted wheel spin (10 or 25), else 0
    int offer = 0;           // 1: the sale offer
    int boost = 0;           // 1: the 24-hour double-experience boost
    friend bool operator==(const Order&, const Order&) = default;
};

// The coins of the regular pack sold at `tier` at level `level` with no offer running: what a paid
// purchase grants when the game holds no order for it (a profile restored elsewhere, or lost). Where
// two packs share a tier (one at its full price, one discounted) the larger is given.
std::int64_t standing_pack_coins(int tier, int level);

// The report value of a boosted wheel spin: spin x (level x 2 + 10) x 250, in 64 bits (the 32-bit form
// overflows at high levels).
std::int64_t boosted_spin_report(int spin, int level);

}  // namespace zel::purchases
