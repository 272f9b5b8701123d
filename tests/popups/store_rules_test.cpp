// The store's prices by level and offer, the stored offer's repairs, when a sale is due and which
// packs it picks from, the wheel's buy-and-spin rows and the promotion's artwork.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "popups/rules/store_rules.h"

namespace zel::store {
namespace {

OfferState offer(int tipo, int descuento, int sale_pack = 0) {
    return apply_offer({tipo, descuento, sale_pack}).state;
}

TEST(StoreRules, PackCoinsAndPricesByLevelAndOffer) {
    struct Case {
        const char* what;
        OfferState state;
        int pack;
        std::int64_t level;
        std::int64_t coins;
        int tier;
        std::string price;
    };
    const Case cases[] = {
        {"no offer answer yet, first pack", {}, 0, 0, 10000, 200, "1.99"},
        {"no offer answer yet, last pack", {}, 5, 0, 2500000, 10000, "99.99"},
        {"plain offer, second pack", offer(1, 0), 1, 4, 54000, 400, "3.99"},
        {"x3 and discount, third pack", offer(3, 1), 2, 10, 900000, 500, "4.99"},
        {"x3 and discount, first pack", offer(3, 1), 0, 10, 90000, 100, "0.99"},
        {"discount, fourth pack", offer(1, 1), 3, 0, 250000, 1000, "9.99"},
        {"discount, fifth pack", offer(1, 1), 4, 0, 1000000, 2500, "24.99"},
        {"discount, last pack", offer(1, 1), 5, 0, 2500000, 5000, "49.99"},
        {"x5, last pack at level 100", offer(5, 0), 5, 100, 262500000, 10000, "99.99"},
        {"a negative stored level counts as 0", offer(1, 0), 0, -40, 10000, 200, "1.99"},
    };
    for (const Case& c : cases) {
        const Pack p = pack(c.state, c.pack, c.level);
        EXPECT_EQ(p.coins, c.coins) << c.what;
        EXPECT_EQ(p.tier, c.tier) << c.what;
        EXPECT_EQ(std::string(p.price), c.price) << c.what;
    }
    // A broken stored level near the top of the range saturates instead of wrapping round.
    EXPECT_EQ(pack(offer(5, 0), 5, std::numeric_limits<std::int64_t>::max()).coins,
              std::numeric_limits<std::int64_t>::max());
}

TEST(StoreRules, TheSaleGivesTwiceTheMultiplierAtThePacksPrice) {
    const SalePack promo = sale_pack(offer(3, 1, 2), 10);
    EXPECT_EQ(promo.coins, 1800000);  // 20000 x 6 x 15
    EXPECT_EQ(promo.regular_coins, 300000);
    EXPECT_EQ(promo.tier, 500);
    EXPECT_EQ(std::string(promo.price), "4.99");
    const SalePack fallback = sale_pack({}, 0);  // no offer answer: x2 on the first pack
    EXPECT_EQ(fallback.coins, 20000);
    EXPECT_EQ(fallback.tier, 200);
    EXPECT_EQ(boost_report_coins(offer(3, 0), 10), 90000);
}

TEST(StoreRules, TheStoredOfferIsRepairedAndSaysWhenThePromotionIsDue) {
    struct Case {
        const char* what;
        StoredOffer stored;
        std::int32_t tipo, descuento, sale_pack;
        bool promotion;
    };
    const Case cases[] = {
        {"nothing stored", {std::nullopt, std::nullopt, 0}, 1, 0, 0, false},
        {"a multiplier of 7", {7, 0, 0}, 1, 0, 0, false},
        {"a multiplier of 0", {0, 0, 3}, 1, 0, 3, false},
        {"a sale pack of 9", {2, 0, 9}, 2, 0, 0, true},
        {"a negative sale pack", {1, 0, -1}, 1, 0, 0, false},
        {"a discount of 2", {1, 2, 4}, 1, 0, 4, false},
        {"the discount alone", {1, 1, 1}, 1, 1, 1, true},
        {"x3 with the discount", {3, 1, 2}, 3, 1, 2, true},
    };
    for (const Case& c : cases) {
        const AppliedOffer a = apply_offer(c.stored);
        EXPECT_EQ(a.tipo, c.tipo) << c.what;
        EXPECT_EQ(a.descuento, c.descuento) << c.what;
        EXPECT_EQ(a.sale_pack, c.sale_pack) << c.what;
        EXPECT_EQ(a.promotion, c.promotion) << c.what;
        EXPECT_EQ(a.state.multimonedas, c.tipo) << c.what;
        EXPECT_EQ(a.state.multiSALE, 2 * c.tipo) << c.what;
        EXPECT_EQ(a.state.TIERSALE, c.sale_pack) << c.what;
        EXPECT_EQ(a.state.ofertas, pack_price_indexes(c.descuento == 1)) << c.what;
    }
    OfferState shown;
    shown.promotion_shown = true;
    EXPECT_TRUE(apply_offer({3, 1, 0}, shown).state.promotion_shown) << "the run's flag survives a new offer";
}

TEST(StoreRules, ASaleIsDueOnlyTwentyMinutesAfterTheLastOneEnded) {
    EXPECT_FALSE(new_sale_due(300)) << "one still running";
    EXPECT_FALSE(new_sale_due(-600)) << "ended 10 minutes ago";
    EXPECT_FALSE(new_sale_due(-1200)) << "ended exactly 20 minutes ago";
    EXPECT_TRUE(new_sale_due(-1260)) << "ended 21 minutes ago";
    EXPECT_TRUE(new_sale_due(std::nullopt)) << "no end that reads";

    struct Range {
        std::int64_t paid;
        int first, last;
    };
    for (const Range r : {Range{0, 0, 3}, Range{100, 1, 4}, Range{1000, 1, 4}, Range{1001, 2, 4}}) {
        EXPECT_EQ(sale_pack_range(r.paid).first, r.first) << r.paid;
        EXPECT_EQ(sale_pack_range(r.paid).last, r.last) << r.paid;
    }
}

TEST(StoreRules, SpinRowsPromotionArtAndBadges) {
    const SpinRow big = spin_row(0, 3), small = spin_row(1, 3);
    EXPECT_EQ(big.coins, 12000);
    EXPECT_EQ(big.multiplier, 25);
    EXPECT_EQ(big.tier, 200);
    EXPECT_EQ(big.wheel_value, 100000);
    EXPECT_EQ(small.coins, 4000);
    EXPECT_EQ(small.multiplier, 10);
    EXPECT_EQ(small.tier, 100);
    EXPECT_EQ(small.wheel_value, 40000);

    EXPECT_EQ(promotion_art(offer(1, 1)).artwork, 1);
    EXPECT_FALSE(promotion_art(offer(1, 1)).badge);
    EXPECT_EQ(promotion_art(offer(3, 1)).artwork, 2);
    EXPECT_TRUE(promotion_art(offer(3, 1)).badge);
    EXPECT_EQ(promotion_art(offer(4, 0)).artwork, 0);

    EXPECT_EQ(badge_index(1), std::nullopt);
    EXPECT_EQ(badge_index(3), 3);
    EXPECT_EQ(badge_index(10), 10);
    EXPECT_EQ(badge_index(12), std::nullopt);
}

}  // namespace
}  // namespace zel::store
