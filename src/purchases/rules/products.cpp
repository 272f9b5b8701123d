/*
 * Holds the price list and the sums behind it: product ids to and from tiers, price texts, regular
 * pack coins and the spin report value. The functions are pure, and the tables are matched by
 * position.
 */
#include "purchases/rules/products.h"

#include <algorithm>
#include <charconv>

namespace zel::purchases {
namespace {

// Runs parallel to kTiers: index 4 is tier 500 and "4.99". Change both together.
constexpr std::array<std::string_view, 10> kPriceTexts{"0.99", "1.99",  "2.99",  "3.99",  "4.99",
                                                       "9.99", "19.99", "24.99", "49.99", "99.99"};
// Coin base of the six packs, and the tier each is sold at without and with the discount.
constexpr std::array<std::int64_t, 6> kPackBase{2000, 6000, 20000, 50000, 200000, 500000};
constexpr std::array<int, 6> kFullTier{200, 400, 1000, 2000, 5000, 10000};
constexpr std::array<int, 6> kDiscountTier{100, 200, 500, 1000, 2500, 5000};

std::optional<std::size_t> index_of(int tier) {
    const auto it = std::find(kTiers.begin(), kTiers.end(), tier);
    if (it == kTiers.end()) return std::nullopt;
    return static_cast<std::size_t>(it - kTiers.begin());
}

}  // namespace

std::string product_id(int tier) {
    return "pack" + std::to_string(tier);
}

std::optional<int> tier_of(std::string_view id) {
    if (!id.starts_with("pack")) return std::nullopt;
    id.remove_prefix(4);
    int tier = 0;
    const auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), tier);
    // from_chars stops at the first character that is not a digit, so the end test is what refuses
    // "pack500x".
    if (ec != std::errc() || end != id.data() + id.size() || !index_of(tier)) return std::nullopt;
    // "pack0500" reads as 500, but its id would be "pack500", so it is refused.
    if (product_id(tier) != std::string("pack") + std::string(id)) return std::nullopt;  // no leading zeros
    return tier;
}

std::string_view price_text(int tier) {
    const auto i = index_of(tier);
    return i ? kPriceTexts[*i] : std::string_view{};
}

std::int64_t standing_pack_coins(int tier, int level) {
    std::int64_t best = 0;
    const std::int64_t factor = std::max(level, 0) + 5;
    for (std::size_t p = 0; p < kPackBase.size(); ++p) {
        // At level 3 the factor is 8, and tier 200 matches both 2000 at full price and 6000
        // discounted, giving 48000.
        if (kFullTier[p] == tier || kDiscountTier[p] == tier) best = std::max(best, kPackBase[p] * factor);
    }
    return best;
}

std::int64_t boosted_spin_report(int spin, int level) {
    // Spin 25 at level 3 gives 25 x 16 x 250 = 100000.
    return static_cast<std::int64_t>(spin) * (static_cast<std::int64_t>(level) * 2 + 10) * 250;
}

}  // namespace zel::purchases
