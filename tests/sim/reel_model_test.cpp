// The chances the exact par sheet is built on, held to the game's own draw functions.
#include "sim/reel_model.h"

#include <gtest/gtest.h>

#include <map>
#include <numeric>

#include "sim/tally.h"
#include "slots/rules/default_weight_tables.h"
#include "slots/rules/stop_modes.h"

namespace zel::sim {
namespace {

// Holds the reel model to two references. The shares that cell_distribution derives from a
// machine's default weight table are compared with counts listed by hand, and the chances from
// stop_patterns with frequencies counted over many calls of draw_stop_modes. A last test checks
// that the chances move with the balance threshold exactly on the machines threshold_matters
// names.
WeightTable table(int machine) {
    return *parse_weight_table(machine, default_weight_table(machine));
}

TEST(ReelModel, CellChancesAreTheDrawsShares) {
    // The shares of the default tables, out of each reel's total, as the machine catalogue lists them.
    struct Case {
        int machine, reel, total;
        std::vector<int> shares;  // symbol ids 1, 2, ...
    };
    // The shares in a row add up to its total, as 33 + 30 + 27 + 16 + 14 + 15 = 135 on machine 1,
    // so a new row must keep that sum.
    const Case cases[] = {
        {1, 0, 135, {33, 30, 27, 16, 14, 15}},
        {2, 2, 119, {24, 20, 22, 10, 15, 25, 3}},
        {4, 1, 198, {51, 40, 35, 25, 15, 10, 15, 6, 1}},
        {4, 0, 175, {51, 40, 35, 30, 15, 4, 0, 0, 0}},
        {5, 3, 155, {6, 10, 15, 20, 25, 30, 20, 15, 14}},
        {7, 1, 114, {21, 20, 20, 20, 20, 6, 7}},
        {8, 2, 242, {51, 39, 33, 26, 20, 16, 13, 20, 7, 17}},
        {9, 2, 112, {41, 30, 20, 10, 5, 2, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("machine " + std::to_string(c.machine) + " reel " + std::to_string(c.reel));
        const CellDistribution d = cell_distribution(table(c.machine), c.reel);
        EXPECT_EQ(d.total, c.total);
        // Index 0 comes before symbol 1, so symbol s sits at index s and there is one entry more
        // than there are shares.
        ASSERT_EQ(d.outcomes.size(), c.shares.size() + 1);
        for (std::size_t i = 0; i < c.shares.size(); ++i)
            EXPECT_EQ(d.outcomes[i + 1], c.shares[i]) << "symbol " << i + 1;
        EXPECT_NEAR(std::accumulate(d.p.begin(), d.p.end(), 0.0), 1.0, 1e-12);
    }
}

// The stop-mode chances against the game's own draw: every pattern's count over many draws.
TEST(ReelModel, StopPatternsMatchTheGamesStopModeDraw) {
    for (int machine = 1; machine <= 9; ++machine) {
        for (int threshold : {12, 19, 25}) {
            SCOPED_TRACE("machine " + std::to_string(machine) + " threshold " + std::to_string(threshold));
            const std::vector<StopPattern> patterns = stop_patterns(machine, threshold);
            double sum = 0;
            std::map<std::array<bool, 4>, double> expected;
            for (const StopPattern& p : patterns) {
                sum += p.p;
                expected[p.hueco] = p.p;
            }
            EXPECT_NEAR(sum, 1.0, 1e-12);
            // Thresholds differ by at most 13, less than the factor 31, so no two pairs share a
            // seed: machine 1 at threshold 12 gets 1043.
            Random rng(1000 + static_cast<std::uint64_t>(machine * 31 + threshold));
            const std::int64_t balance = balance_for_threshold(threshold);
            // The draw takes a balance, not a threshold; if the round trip failed, the counts
            // would belong to another threshold's chances.
            ASSERT_EQ(stop_threshold(balance, 0), threshold);
            const int draws = 200000;
            std::map<std::array<bool, 4>, int> seen;
            for (int i = 0; i < draws; ++i) seen[draw_stop_modes(machine, balance, 0, rng).hueco] += 1;
            double chi = 0;
            for (const auto& [hueco, n] : seen) {
                ASSERT_TRUE(expected.count(hueco)) << "a pattern the exact chances do not have";
                const double e = expected[hueco] * draws;
                chi += (n - e) * (n - e) / e;
            }
            for (const auto& [hueco, p] : expected) {
                // A pattern never drawn adds (0 - e)² / e = e, which is p times draws.
                if (!seen.count(hueco)) chi += p * draws;
            }
            // The counts must sum to the number of draws, which takes away one degree of freedom.
            EXPECT_GT(chi_square_p_value(chi, static_cast<int>(expected.size()) - 1), 1e-4)
                << "chi-square " << chi;
        }
    }
}

TEST(ReelModel, OnlyMachinesOneToSixFollowTheBalance) {
    for (int machine = 1; machine <= 9; ++machine) {
        const bool changes = stop_patterns(machine, 12).front().p != stop_patterns(machine, 25).front().p;
        EXPECT_EQ(changes, threshold_matters(machine)) << "machine " << machine;
    }
    // Machine 7 never stops between symbols: its respins need a symbol on every reel.
    ASSERT_EQ(stop_patterns(7, 20).size(), 1u);
    EXPECT_EQ(stop_patterns(7, 20)[0].hueco, (std::array<bool, 4>{}));
}

}  // namespace
}  // namespace zel::sim
