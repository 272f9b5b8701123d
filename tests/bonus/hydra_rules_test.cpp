// The hydra bonus's rules: the chests, the heads, how the amount grows, and the exact spread of its pay
// against games played from the draws.
#include "bonus/rules/hydra_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace zel {
namespace {

// A game whose heads are laid out by hand, opened at a given arrangement.
HydraGame laid_out(std::int64_t cash, std::array<int, kHydraHeads> heads, std::array<int, 3> box_orden,
                   int chest) {
    HydraGame g;
    g.cash = g.cashbase = cash;
    g.bonus_premio = heads;
    g.boxselect = true;
    g.box_orden = box_orden;
    g.GOLPES = box_orden[static_cast<std::size_t>(chest)] + 2;
    return g;
}

TEST(HydraRules, AmountGrowsByTheFirstMultiplierThenAddsTheRest) {
    // Heads 1..3: a x3, two extra hits, a x5.
    HydraGame g = laid_out(1000, {3, 1, 5, 2, 2, 2, 2, 2, 3, 3, 4, 4, 5, 1}, {1, 2, 0}, 0);
    ASSERT_EQ(g.GOLPES, 3);
    EXPECT_EQ(strike_head(g, 0), 3);
    EXPECT_EQ(g.cash, 3000);
    EXPECT_EQ(strike_head(g, 1), 1);
    EXPECT_EQ(g.cash, 3000);
    EXPECT_EQ(g.GOLPES, 3);  // one spent, two gained
    EXPECT_EQ(strike_head(g, 2), 5);
    EXPECT_EQ(g.cash, 8000);
    EXPECT_EQ(g.multi, 8);
}

TEST(HydraRules, ChestsGiveTwoToFourHitsByTheirArrangement) {
    struct Case {
        std::array<int, 3> arrangement;
        int chest, hits;
    };
    for (const Case& c :
         {Case{{1, 2, 0}, 1, 4}, Case{{0, 1, 2}, 1, 3}, Case{{2, 0, 1}, 0, 4}, Case{{2, 0, 1}, 1, 2}}) {
        EXPECT_EQ(laid_out(10, kHydraHeadValues, c.arrangement, c.chest).GOLPES, c.hits);
    }
    // Only the three rotations come up, each about a third of the time.
    Random rng(11);
    std::map<std::array<int, 3>, int> seen;
    for (int i = 0; i < 30000; ++i) seen[draw_box_orden(rng)] += 1;
    ASSERT_EQ(seen.size(), 3u);
    for (const auto& [arrangement, n] : seen) {
        EXPECT_TRUE(std::find(kChestArrangements.begin(), kChestArrangements.end(), arrangement) !=
                    kChestArrangements.end());
        EXPECT_NEAR(n, 10000, 400);
    }
}

TEST(HydraRules, RefusedTouchesChangeNothing) {
    Random rng(3);
    HydraGame g = start_hydra(500, rng);
    const HydraGame before = g;
    EXPECT_EQ(strike_head(g, 0), 0) << "no chest opened yet";
    ASSERT_TRUE(open_chest(g, 2, rng));
    EXPECT_FALSE(open_chest(g, 0, rng)) << "only one chest opens";
    EXPECT_EQ(g.bonus_premio, before.bonus_premio);
    const int first = strike_head(g, 4);
    EXPECT_NE(first, 0);
    const HydraGame struck = g;
    EXPECT_EQ(strike_head(g, 4), 0) << "a struck head is gone";
    EXPECT_EQ(strike_head(g, 14), 0);
    EXPECT_EQ(strike_head(g, -1), 0);
    EXPECT_EQ(g.GOLPES, struck.GOLPES);
    EXPECT_EQ(g.cash, struck.cash);
}

TEST(HydraRules, WholeGamesStayWithinTheRules) {
    Random rng(5);
    for (int i = 0; i < 2000; ++i) {
        HydraGame g = start_hydra(100, rng);
        std::array<int, kHydraHeads> sorted = g.bonus_premio;
        std::sort(sorted.begin(), sorted.end());
        std::array<int, kHydraHeads> values = kHydraHeadValues;
        std::sort(values.begin(), values.end());
        ASSERT_EQ(sorted, values) << "the shuffle keeps the values";
        open_chest(g, i % 3, rng);
        int strikes = 0;
        for (int head = 0; head < kHydraHeads && !hydra_over(g); ++head, ++strikes) strike_head(g, head);
        ASSERT_TRUE(hydra_over(g));
        // 2..4 hits and at most two extra-hit heads: 8 strikes at most, and at least two multipliers.
        EXPECT_LE(strikes, 8);
        EXPECT_GE(g.multi, 4);
        EXPECT_EQ(g.cash, 100 * g.multi);
    }
}

TEST(HydraRules, ExactSpreadAgreesWithGamesPlayedFromTheDraws) {
    const std::vector<HydraFactor> spread = hydra_factor_distribution();
    double total = 0, mean = 0;
    std::map<int, double> p;
    for (const HydraFactor& f : spread) {
        total += f.probability;
        mean += f.probability * f.factor;
        p[f.factor] = f.probability;
    }
    EXPECT_NEAR(total, 1.0, 1e-12);
    // The least a game pays is two hits on two x2 heads: four times its start.
    EXPECT_EQ(spread.front().factor, 4);
    Random rng(21);
    const int games = 400000;
    std::map<int, int> seen;
    double sum = 0;
    for (int i = 0; i < games; ++i) {
        const std::int64_t won = play_hydra(1, rng, i % 3);
        seen[static_cast<int>(won)] += 1;
        sum += static_cast<double>(won);
    }
    EXPECT_NEAR(sum / games, mean, 0.03);
    for (const auto& [factor, n] : seen) {
        ASSERT_TRUE(p.count(factor)) << "factor " << factor << " has no exact chance";
        const double expected = p[factor] * games;
        EXPECT_NEAR(n, expected, 5 * std::sqrt(expected) + 2) << "factor " << factor;
    }
}

}  // namespace
}  // namespace zel
