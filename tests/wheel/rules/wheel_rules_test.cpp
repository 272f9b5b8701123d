// The wheel's rules: what each segment pays by level and multiplier, how its label reads, where the
// pointer points, how long a spin turns, and the owed spins' stored text.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "wheel/rules/owed_spins.h"
#include "wheel/rules/spin_plan.h"
#include "wheel/rules/wheel_geometry.h"
#include "wheel/rules/wheel_prizes.h"

namespace zel::wheel {
namespace {

TEST(WheelPrizes, EachSegmentPaysItsBaseValueTimesTheLevelsAndTheSpinsMultiplier) {
    struct Case {
        std::int64_t level, multiplier;
        int segment;
        std::int64_t prize;
    };
    const Case cases[] = {
        {1, 1, 0, 3000},                        // the jackpot at level 1
        {1, 1, 5, 540},                         // the smallest segment
        {1, 10, 0, 30000},                      // a bought spin at 10
        {1, 10, 5, 5400},    {10, 1, 8, 4500},  // (10 x 2 + 10) x 150
        {10, 25, 0, 187500},                    // the share spin at level 10
        {50, 25, 0, 687500}, {0, 1, 0, 3000},   // a level below 1 pays as level 1
        {-7, 1, 21, 600},    {1, 0, 0, 3000},   // and a multiplier below 1 as 1
        {1, -5, 13, 1200},   {1, 1, 22, 0},     // no such segment
        {1, 1, -1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(segment_prize(c.segment, prize_multi(c.level, c.multiplier)), c.prize)
            << "level " << c.level << " x" << c.multiplier << " segment " << c.segment;
    }
}

TEST(WheelPrizes, TheTableFollowsTheBaseValuesAndNoStoredLevelOverflowsIt) {
    const auto table = prize_table(1, 1);
    EXPECT_EQ(*std::max_element(table.begin(), table.end()), 3000);
    EXPECT_EQ(*std::min_element(table.begin(), table.end()), 540);
    EXPECT_EQ(std::count(table.begin(), table.end(), 0), 0);
    for (std::int64_t level : {std::int64_t{INT_MAX}, std::int64_t{LLONG_MAX}}) {
        for (std::int64_t p : prize_table(level, 1'000'000)) EXPECT_GT(p, 0) << level;
    }
}

TEST(WheelPrizes, LabelsShowTheShortFormOneCharacterALine) {
    struct Case {
        std::int64_t coins;
        const char* label;
    };
    const Case cases[] = {
        {540, "5\n4\n0\n"},   {3000, "3\n0\n0\n0\n"},  {9999, "9\n9\n9\n9\n"},   {10000, "1\n0\nK\n"},
        {12500, "1\n2\nK\n"}, {30000, "3\n0\nK\n"},    {999999, "9\n9\n9\nK\n"}, {1000000, "1\nM\n"},
        {1875000, "1\nM\n"},  {25000000, "2\n5\nM\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(label_text(c.coins), c.label) << c.coins;
}

TEST(WheelPrizes, TheShareRewardGrowsWithTheLevel) {
    EXPECT_EQ(share_bonus(10), 22500);
    EXPECT_EQ(share_bonus(1), 9000);
    EXPECT_EQ(share_bonus(0), 9000);
}

TEST(WheelGeometry, TheSegmentUnderThePointerIsTheOneWhoseMiddleIsNearestTheTop) {
    struct Case {
        float angle;
        int segment;
    };
    const Case cases[] = {
        {0, 0},
        {-kSegmentDegrees, 1},          // one segment turned clockwise
        {-kSegmentDegrees * 0.49f, 0},  // just before the edge
        {-kSegmentDegrees * 0.51f, 1},  // just past it
        {kSegmentDegrees, 21},          // counterclockwise
        {-360, 0},
        {-720 - 3 * kSegmentDegrees, 3},
        {179.9f, 11},
        {-179.9f, 11},
    };
    for (const Case& c : cases) EXPECT_EQ(segment_under_pointer(c.angle), c.segment) << c.angle;
}

TEST(WheelGeometry, EachPinMeetsThePointerJustAsItsSegmentComesUnderIt) {
    const float meeting = meeting_angle(1.9f, 0.02f, 0.03f);
    EXPECT_NEAR(meeting, std::asin(0.05f / 1.9f) * 180 / 3.14159265f, 1e-4);
    for (int i = 0; i < 22; ++i) {
        // The wheel angle at which pin i stands `meeting` degrees before the top.
        const float at = meeting - pin_angle(i, meeting);
        EXPECT_EQ(segment_under_pointer(at - 0.01f), i) << "pin " << i;
        EXPECT_NE(segment_under_pointer(at + 0.01f), i) << "pin " << i << " meets too late";
        // Its peg stands on the same leading edge, a segment's width from the next one.
        EXPECT_NEAR(wrap_degrees(pin_angle(i, meeting) - peg_angle(i)), meeting, 1e-3) << i;
    }
}

TEST(SpinPlan, ASpinSpeedsUpRunsForTheDrawnStretchAndSlowsToRest) {
    struct Case {
        float draw;
        int cruise;
    };
    // The cruise lasts until the drawn rate adds up to 3: 150 frames at the slowest draw, 56 at the
    // fastest.
    for (const Case& c : {Case{kDrawMin, 150}, Case{kDrawMax, 56}, Case{1850, 82}}) {
        const SpinPlan plan = spin_plan(cruise_rate(c.draw));
        EXPECT_NEAR(plan.acceleration, 100, 1) << c.draw;
        EXPECT_NEAR(plan.cruise, c.cruise, 1) << c.draw;
        EXPECT_NEAR(plan.deceleration, 150, 1) << c.draw;
        EXPECT_EQ(plan.turns.size(),
                  static_cast<std::size_t>(plan.acceleration + plan.cruise + plan.deceleration));
        EXPECT_NEAR(plan.degrees(), 151.5 + 3.0 * plan.cruise + 226.5, 5) << c.draw;
        for (float t : plan.turns) {
            EXPECT_GT(t, 0);
            EXPECT_LE(t, 3.031f);  // the speed-up may take one step of 0.03 past 3
        }
        // The flapper reads full speed until the slow-down, then the slowing turns, down to rest.
        EXPECT_EQ(plan.speed_at(0), 3);
        EXPECT_LT(plan.speed_at(plan.turns.size() - 1), 0.05f);
        EXPECT_EQ(plan.speed_at(plan.turns.size()), 0);
    }
    // A broken rate still gives a spin that ends.
    EXPECT_EQ(spin_plan(-1).cruise, spin_plan(cruise_rate(kDrawMin)).cruise);
    EXPECT_EQ(spin_plan(std::nanf("")).cruise, spin_plan(cruise_rate(kDrawMin)).cruise);
}

TEST(OwedSpins, TheStoredListKeepsItsOrderAndDropsWhatIsNoMultiplier) {
    EXPECT_EQ(parse_owed_spins("").multipliers, std::vector<int>{});
    EXPECT_EQ(parse_owed_spins("10").multipliers, std::vector<int>{10});
    EXPECT_EQ(parse_owed_spins("10,25, 10").multipliers, (std::vector<int>{10, 25, 10}));
    const OwedSpins broken = parse_owed_spins("10,x,0,-3,,25,99999999999,2.5");
    EXPECT_EQ(broken.multipliers, (std::vector<int>{10, 25}));
    EXPECT_EQ(broken.dropped, (std::vector<std::string>{"x", "0", "-3", "99999999999", "2.5"}));
    EXPECT_EQ(format_owed_spins({10, 25}), "10,25");
    EXPECT_EQ(format_owed_spins({}), "");
    EXPECT_EQ(parse_owed_spins(format_owed_spins({1, kMaxSpinMultiplier})).multipliers,
              (std::vector<int>{1, kMaxSpinMultiplier}));
}

}  // namespace
}  // namespace zel::wheel
