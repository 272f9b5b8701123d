// The balance threshold and the stop-mode draws, in the order a seeded spin depends on.
#include "slots/rules/stop_modes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace zel {
namespace {

// Checks how balance and level become a stop threshold, and how that threshold and a random
// generator decide which wheels stop between symbols. The replay helper models the draws by hand
// and runs on a copy of the generator, so comparing results and generator states afterwards proves
// both the outcome and the number of values drawn. A true entry in hueco means a stop between
// symbols. Draw order matters because a seeded spin reads its values in sequence. A last test
// measures the long-run share of such stops.
TEST(StopModes, ThresholdGrowsWithTheBalanceAgainstTheLevel) {
    struct Case {
        std::int64_t balance;
        int level, threshold;
    };
    // The rows fit 12 + 13 * balance / (1000 + 250 * level), kept within 12 to 25: 1500 at level 4
    // is 12 + 13 * 0.75 = 21.75, so 22. A negative level counts as 0, which is why 500 at level
    // -10 gives 18 as at level 0.
    const Case cases[] = {
        {0, 0, 12},     {1000, 0, 25}, {999999999, 7, 25},
        {-5, 0, 12},    {500, 0, 18},  // 18.5 goes to even
        {1000, 4, 18},  {1500, 4, 22}, {40, 0, 13},
        {2750, 7, 25},  {2749, 7, 25}, {1000, -4, 25},
        {500, -10, 18}, {-1, -4, 12},  {INT64_MAX, 2000000000, 25},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stop_threshold(c.balance, c.level), c.threshold) << c.balance << " at level " << c.level;
    }
}

// The game's draw order, written out independently: reels in order below the threshold, or for machines
// 3 and 6 a pattern drawn by d and e with one wheel left to an even/odd draw.
std::array<bool, 4> replay(int machine, int threshold, Random& r, std::string* branch) {
    std::array<bool, 4> h{};
    const auto below = [&](int t) { return r.range_int(1, 100) < t; };
    if (machine == 7) return h;
    if (machine == 3 || machine == 6) {
        const bool d_below = r.range_int(1, 80) < threshold;
        // Both values are drawn before either is used; skipping e on one branch would shift the
        // values read after it.
        const bool e_odd = r.range_int(1, 100) % 2 == 1;
        const char* p;
        if (!d_below) {
            p = e_odd ? "+F+" : "-F-";
        } else if (machine == 6) {
            p = e_odd ? "-F+" : "+F-";
        } else {
            p = e_odd ? "F-+" : "-+F";
        }
        *branch = p;
        // Only the wheel marked F takes a third draw, where even means between symbols; + is a
        // fixed between-symbol stop and - a fixed symbol stop. For "-F+", wheel 0 is false, wheel
        // 2 true and wheel 1 drawn.
        for (std::size_t i = 0; i < 3; ++i) h[i] = p[i] == 'F' ? r.range_int(1, 100) % 2 == 0 : p[i] == '+';
        return h;
    }
    const int reels = machine == 8 ? 4 : 3;
    const int t = machine == 8 ? 50 : (machine == 9 ? 45 : threshold);
    for (int i = 0; i < reels; ++i) h[static_cast<std::size_t>(i)] = below(t);
    return h;
}

TEST(StopModes, DrawsFollowTheGamesOrderOnEveryMachine) {
    for (int machine = 1; machine <= 9; ++machine) {
        for (std::int64_t balance : {std::int64_t{0}, std::int64_t{600}, std::int64_t{5000}}) {
            SCOPED_TRACE("machine " + std::to_string(machine) + " balance " + std::to_string(balance));
            Random rng(77u + static_cast<std::uint64_t>(machine));
            const int threshold = stop_threshold(balance, 2);
            std::set<std::string> branches;
            for (int spin = 0; spin < 400; ++spin) {
                // Copied afresh for each spin, so both sides start from the same state and the
                // reported spin is the one that differs.
                Random copy = rng;
                std::string branch;
                const std::array<bool, 4> expected = replay(machine, threshold, copy, &branch);
                branches.insert(branch);
                const StopModes got = draw_stop_modes(machine, balance, 2, rng);
                ASSERT_EQ(got.hueco, expected) << "spin " << spin;
                ASSERT_EQ(rng, copy) << "spin " << spin << " drew a different number of values";
                const int used = machine == 8 ? 50 : (machine == 9 ? 45 : threshold);
                ASSERT_EQ(got.threshold, used);
            }
            // Each of the four patterns of machines 3 and 6 came up, so all of them were checked.
            if (machine == 3 || machine == 6) {
                EXPECT_EQ(branches.size(), 4u);
            }
        }
    }
}

TEST(StopModes, MachineSevenAlwaysStopsOnSymbolsAndDrawsNothing) {
    Random rng(3);
    const Random before = rng;
    const StopModes m = draw_stop_modes(7, 1000000, 1, rng);
    EXPECT_EQ(m.hueco, (std::array<bool, 4>{}));
    EXPECT_EQ(m.threshold, 25);
    EXPECT_EQ(rng, before);
}

TEST(StopModes, BetweenSymbolStopsComeAsOftenAsTheThresholdSays) {
    // A wheel stops between symbols on a draw of 1 .. threshold-1 out of 1 .. 99.
    struct Case {
        int machine;
        std::int64_t balance;
        double share;
    };
    const Case cases[] = {{1, 0, 11.0 / 99}, {1, 1000, 24.0 / 99}, {9, 0, 44.0 / 99}, {8, 0, 49.0 / 99}};
    for (const Case& c : cases) {
        Random rng(2024);
        int between = 0, wheels = 0;
        for (int spin = 0; spin < 20000; ++spin) {
            const StopModes m = draw_stop_modes(c.machine, c.balance, 0, rng);
            for (int r = 0; r < (c.machine == 8 ? 4 : 3); ++r) {
                between += m.hueco[static_cast<std::size_t>(r)];
                ++wheels;
            }
            if (c.machine != 8) {
                EXPECT_FALSE(m.hueco[3]);
            }
        }
        // One threshold step moves the share by 1/99, about 0.010, so a tolerance of 0.006 still
        // tells neighbouring thresholds apart.
        EXPECT_NEAR(static_cast<double>(between) / wheels, c.share, 0.006) << "machine " << c.machine;
    }
}

}  // namespace
}  // namespace zel
