// The line rules of every machine and what an evaluation asks of the reel set.
#include "slots/rules/evaluation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/random.h"
#include "slots/rules/machine_catalogue.h"
#include "slots/rules/paylines.h"

namespace zel {
namespace {

// Checks scoring at two levels. The LineRules tests feed the cells of one line to score_line
// through check_lines, with a table of LineCase rows for each machine. The Evaluation tests build
// a whole window, pass it to evaluate with the free-spin counts, and check the total, the list of
// winning lines and the requests for free spins, respins or bonuses. A window stores three cells
// per reel, top to bottom, so cells 1, 4, 7 and 10 form the middle row. Value 0 is a blank, and
// line numbers start at 0.
struct LineCase {
    int machine;
    std::vector<int> cells;  // reel 1 first; machine 5's fourth is the multiplier id
    float value;
    int line = 0;
    bool free_spin = false;
    int count = 0;  // machine 8 only
};

std::string describe(const LineCase& c) {
    std::string s = "machine " + std::to_string(c.machine) + ":";
    for (int v : c.cells) s += " " + std::to_string(v);
    return s + " line " + std::to_string(c.line + 1) + (c.free_spin ? " free" : "");
}

void check_lines(const std::vector<LineCase>& cases) {
    for (const LineCase& c : cases) {
        // Starts at -1, a count no case expects, so on machine 8 a score_line that left it
        // unwritten would fail even for losing lines, which must report 0.
        int count = -1;
        const float v = score_line(c.machine, c.cells, c.line, c.free_spin, &count);
        // Compares with a tolerance because prizes such as 0.1 and 0.2 have no exact float form
        // and may be the result of a multiplication.
        EXPECT_NEAR(v, c.value, 1e-4f) << describe(c);
        if (c.machine == 8) {
            EXPECT_EQ(count, c.count) << describe(c);
        }
    }
}

// Symbols share a colour in pairs, 1 with 6, 2 with 5 and 3 with 4. Position counts too: 6-5-4
// pays 200 but 4-5-6 only 16. Mixing the pairs in the right order, as in 6-2-3 or 1-5-4, pays 4,
// and three of one colour, as in 1-6-1, pay 2. The same mix out of order, 5-2-1, pays nothing.
TEST(LineRules, MachineOneColours) {
    check_lines({
        {1, {6, 5, 4}, 200}, {1, {4, 5, 6}, 16}, {1, {6, 6, 6}, 75}, {1, {5, 5, 5}, 50}, {1, {4, 4, 4}, 25},
        {1, {3, 3, 3}, 8},   {1, {2, 2, 2}, 5},  {1, {1, 1, 1}, 3},  {1, {0, 0, 0}, 0},  {1, {1, 2, 3}, 12},
        {1, {3, 2, 1}, 1},   {1, {6, 2, 3}, 4},  {1, {1, 5, 4}, 4},  {1, {1, 6, 1}, 2},  {1, {3, 4, 4}, 2},
        {1, {2, 5, 5}, 2},   {1, {5, 2, 1}, 0},  {1, {1, 2, 0}, 0},  {1, {4, 5, 0}, 0},
    });
}

// A wild multiplies the line it completes: 4-4-4 pays 2, so 4-7-4 pays 12. Not every prize follows
// from the plain triple, though: 6-7-6 pays 120, not 6 x 7 = 42. Two adjacent 7s pay 20 even
// beside a blank, while 6-7-0 pays nothing.
TEST(LineRules, MachineTwoSevenIsWildTimesSix) {
    check_lines({
        {2, {7, 7, 7}, 100},  {2, {6, 6, 6}, 7},  {2, {5, 5, 5}, 6},  {2, {3, 3, 3}, 4},
        {2, {2, 2, 2}, 3},    {2, {1, 1, 1}, 2},  {2, {4, 4, 4}, 2},  {2, {6, 7, 6}, 120},
        {2, {7, 6, 7}, 240},  {2, {7, 7, 0}, 20}, {2, {0, 7, 7}, 20}, {2, {7, 7, 5}, 84},
        {2, {4, 7, 4}, 12},   {2, {1, 7, 2}, 6},  {2, {5, 7, 6}, 12}, {2, {4, 7, 6}, 6},
        {2, {6, 7, 0}, 0},    {2, {1, 2, 5}, 1},  {2, {5, 6, 6}, 5},  {2, {4, 4, 1}, 1},
        {2, {4, 0, 0}, 0.5f}, {2, {6, 6, 0}, 0},  {2, {0, 0, 0}, 0},
    });
}

TEST(LineRules, MachineThreeSixIsWildTimesTwoAndThreeWildsPayByLine) {
    check_lines({
        {3, {6, 6, 6}, 200, 0},
        {3, {6, 6, 6}, 100, 1},
        {3, {6, 6, 6}, 50, 2},
        {3, {5, 5, 5}, 10},
        {3, {1, 1, 1}, 2},
        {3, {3, 3, 3}, 5},
        {3, {6, 6, 5}, 40},
        {3, {6, 0, 6}, 0},
        {3, {6, 2, 2}, 6},
        {3, {6, 1, 3}, 2},
        {3, {4, 6, 5}, 2},
        {3, {6, 5, 0}, 0},
        {3, {1, 2, 3}, 1},
        {3, {4, 4, 5}, 1},
        {3, {4, 5, 0}, 0.5f},
        {3, {5, 5, 0}, 0},
        {3, {0, 0, 0}, 0},
    });
}

// The middle 7, 8 and 9 complete a line without multiplying it: 6-9-6 pays the 100 of 6-6-6, and
// 5-9-6 the 75 of 5-5-6. They need a symbol on both sides, so 5-9-0 pays nothing. Order matters
// for the two high symbols, since 5-5-6 pays 75 and 6-6-5 pays 150.
TEST(LineRules, MachineFourAddsItsWildsAndHoldsTheFreeSpinSymbol) {
    check_lines({
        {4, {5, 1, 6}, 5},
        {4, {4, 9, 4}, 5},
        {4, {5, 9, 2}, 4},
        {4, {2, 8, 6}, 6},
        {4, {1, 7, 3}, 0.5f},
        {4, {5, 9, 6}, 75},
        {4, {6, 9, 6}, 100},
        {4, {5, 7, 5}, 25},
        {4, {1, 9, 0}, 0},
        {4, {5, 9, 0}, 0},
        {4, {3, 3, 3}, 3},
        {4, {5, 5, 6}, 75},
        {4, {6, 6, 5}, 150},
        {4, {2, 6, 2}, 6},
        {4, {2, 5, 6}, 10},
        {4, {1, 5, 3}, 1},
        {4, {1, 2, 3}, 0.5f},
        {4, {1, 5, 4}, 0},
        {4, {5, 5, 5}, 25},
        {4, {6, 6, 6}, 100},
        // 7, 8 and 9 have no prize of their own, should a stored table put them on an outer reel.
        {4, {7, 9, 7}, 0},
        {4, {7, 1, 7}, 0},
        {4, {5, 9, 8}, 0},
    });
}

// The fourth cell is an id, not the factor itself: id 6 stands for x7 and id 9 for x25. So 4-4-4
// at 0.5 pays 3.5 with id 6, and 6-6-6 at 15 pays 375 with id 9. A line worth nothing stays at 0
// whatever the multiplier.
TEST(LineRules, MachineFiveMultipliesByItsFourthReel) {
    check_lines({
        {5, {1, 2, 3, 9}, 5},
        {5, {6, 6, 6, 1}, 15},
        {5, {6, 6, 6, 9}, 375},
        {5, {5, 6, 5, 2}, 10},
        {5, {6, 6, 3, 1}, 2},
        {5, {1, 6, 2, 1}, 0.2f},
        {5, {4, 6, 1, 1}, 0.2f},
        {5, {4, 4, 1, 1}, 0.2f},
        {5, {4, 1, 2, 3}, 0.3f},
        {5, {4, 0, 0, 1}, 0.1f},
        {5, {5, 5, 1, 9}, 0},
        {5, {4, 4, 4, 6}, 3.5f},
        // A blank (or missing) multiplier cell multiplies by 0.
        {5, {1, 2, 3, 0}, 0},
        {5, {1, 2, 3}, 0},
    });
}

TEST(LineRules, MachineSixHasNoWild) {
    check_lines({
        {6, {6, 6, 6}, 50},
        {6, {5, 5, 5}, 25},
        {6, {4, 4, 4}, 15},
        {6, {3, 3, 3}, 10},
        {6, {2, 2, 2}, 7},
        {6, {1, 1, 1}, 1.5f},
        {6, {1, 3, 2}, 0.5f},
        {6, {6, 6, 1}, 3},
        {6, {6, 1, 1}, 1},
        {6, {1, 6, 6}, 0},
        {6, {0, 0, 0}, 0},
        {6, {6, 6, 6}, 50, 8},
    });
}

// A 7 between two equal symbols takes their value, so 6-7-6 pays the 20 of 6-6-6. Equal blanks do
// not count as a pair: 0-7-0 pays nothing, and neither does the mere pair in 3-3-5.
TEST(LineRules, MachineSevenPaysThreeOfAKindAndTheHydraStake) {
    check_lines({
        {7, {3, 3, 3}, 3},
        {7, {7, 7, 7}, 7},
        {7, {6, 6, 6}, 20},
        {7, {1, 1, 1}, 2},
        {7, {6, 7, 6}, 20},
        {7, {1, 7, 1}, 2},
        {7, {3, 3, 5}, 0},
        {7, {0, 7, 0}, 0},
        {7, {0, 0, 0}, 0},
    });
}

// Runs are counted from the first reel, so 1-1-1-2 pays for three but 1-2-1-1 pays nothing and
// counts 0. Both 8 and 9 stand in for a symbol, but a 9 also triples: 1-1-1-1 pays 0.5 and 1-1-1-9
// pays 1.5. A 10 is never replaced: on the fourth reel it leaves the first three to pay, and
// earlier it breaks the line. Free spins double the result.
TEST(LineRules, MachineEightWildsMultipliesAndCountsFourOrThree) {
    check_lines({
        {8, {9, 9, 9, 9}, 30, 0, false, 4},
        {8, {9, 9, 9, 9}, 60, 0, true, 4},
        {8, {1, 1, 1, 1}, 0.5f, 0, false, 4},
        {8, {1, 1, 1, 2}, 0.1f, 0, false, 3},
        {8, {1, 8, 1, 5}, 0.1f, 0, false, 3},
        {8, {9, 1, 1, 0}, 0.3f, 0, false, 3},
        {8, {7, 9, 8, 7}, 75, 0, false, 4},
        {8, {8, 8, 8, 4}, 4, 0, false, 4},
        {8, {8, 8, 8, 0}, 0.5f, 0, false, 3},
        {8, {8, 8, 8, 10}, 0.5f, 0, false, 3},
        {8, {8, 8, 9, 8}, 7.5f, 0, false, 4},
        {8, {2, 2, 2, 9}, 3, 0, false, 4},
        {8, {3, 3, 3, 3}, 3, 0, true, 4},
        {8, {1, 1, 1, 9}, 1.5f, 0, false, 4},
        {8, {1, 2, 1, 1}, 0, 0, false, 0},
        {8, {10, 1, 1, 1}, 0, 0, false, 0},
        {8, {1, 0, 1, 1}, 0, 0, false, 0},
        {8, {8, 8, 10, 8}, 0, 0, false, 0},
    });
}

// One wild triples and two give six times the prize, not nine: 5-5-5 pays 40, 5-6-5 pays 120 and
// 6-6-5 pays 240. Mixed lines follow the same rule, 1-2-3 at 2.5 becoming 7.5 as 1-6-3. A 7
// cancels the line even beside two wilds.
TEST(LineRules, MachineNineSixIsWildTimesThreeAndSevenIsTheBonus) {
    check_lines({
        {9, {6, 6, 6}, 400},
        {9, {5, 5, 5}, 40},
        {9, {5, 6, 5}, 120},
        {9, {6, 6, 5}, 240},
        {9, {3, 6, 3}, 60},
        {9, {4, 6, 6}, 30},
        {9, {6, 6, 7}, 0},
        {9, {1, 1, 7}, 0},
        {9, {1, 2, 3}, 2.5f},
        {9, {1, 6, 3}, 7.5f},
        {9, {4, 4, 1}, 2.5f},
        {9, {4, 6, 1}, 7.5f},
        {9, {4, 1, 2}, 1},
        {9, {4, 0, 0}, 1},
        {9, {1, 2, 0}, 0},
        {9, {7, 7, 6}, 0},
    });
}

// The limit is each machine's own: 10 is out of range on machine 4 but a real symbol on machine 8.
// Machine 5's multiplier cell has its own limit, so id 10 there counts as 0 and wipes out the
// line.
TEST(LineRules, ValuesTheMachineCannotShowReadAsBlanks) {
    check_lines({
        {1, {6, 5, 99}, 0},
        {1, {-3, -3, -3}, 0},
        {4, {10, 10, 10}, 0},
        {2, {8, 8, 8}, 0},
        {5, {6, 6, 6, 10}, 0},
        {8, {11, 11, 11, 11}, 0, 0, false, 0},
        // An unknown machine is scored as machine 1.
        {0, {6, 5, 4}, 200},
        {42, {1, 2, 3}, 12},
    });
}

// A window with the given cell values, every other cell blank.
SlotWindow window_of(std::initializer_list<std::pair<int, int>> cells) {
    // The empty braces zero the whole window, which is what makes the cells not listed blank.
    SlotWindow w{};
    for (auto [cell, v] : cells) w[static_cast<std::size_t>(cell)] = v;
    return w;
}
SlotWindow middle_row(int s1, int s2, int s3) {
    return window_of({{1, s1}, {4, s2}, {7, s3}});
}

TEST(Evaluation, MultiLineMachinesSumAndListTheirWinningLines) {
    // Machine 3 with every reel between symbols: 6-6-6 on the top and bottom rows.
    Evaluation e = evaluate(3, window_of({{0, 6}, {3, 6}, {6, 6}, {2, 6}, {5, 6}, {8, 6}}), 0, 0);
    EXPECT_TRUE(e.win);
    EXPECT_FLOAT_EQ(e.total, 150);
    EXPECT_EQ(e.lines, "1:2");
    // Machine 6 winning on lines 3 and 7.
    e = evaluate(6, window_of({{2, 1}, {4, 1}, {5, 1}, {8, 1}}), 0, 0);
    // The two lines share cells 2 and 8 and differ only in the middle reel, where one takes cell 4
    // and the other cell 5. Each pays 1.5 in full; a shared cell is not used up.
    EXPECT_FLOAT_EQ(e.total, 3);
    EXPECT_EQ(e.lines, "2:6");
    EXPECT_FLOAT_EQ(e.ganas[2], 1.5f);
    EXPECT_FLOAT_EQ(e.ganas[6], 1.5f);
    // Machine 1 scores the middle row only.
    e = evaluate(1, window_of({{1, 6}, {4, 5}, {7, 4}, {0, 1}, {3, 1}, {6, 1}}), 0, 0);
    EXPECT_FLOAT_EQ(e.total, 200);
    EXPECT_EQ(e.lines, "0");
    e = evaluate(1, window_of({{0, 1}, {3, 1}, {6, 1}}), 0, 0);
    EXPECT_FALSE(e.win);
    EXPECT_EQ(e.total, 0);
    EXPECT_EQ(e.lines, "");
    // Machine 5 reads its multiplier from the fourth reel's middle row.
    e = evaluate(5, window_of({{1, 1}, {4, 2}, {7, 3}, {10, 9}}), 0, 0);
    EXPECT_FLOAT_EQ(e.total, 5);
    // The 9s now sit above and below the middle of the fourth reel. The blank between them
    // multiplies by 0, so even a paying 1-2-3 is no win.
    e = evaluate(5, window_of({{1, 1}, {4, 2}, {7, 3}, {9, 9}, {11, 9}}), 0, 0);
    EXPECT_FALSE(e.win);
}

TEST(Evaluation, MachineFourFreeSpinsAreAwardedThenConsumedByTheHeldSymbol) {
    struct Case {
        int s1, s2, s3, spinfree;
        // A change to the number of free spins, not the number left: positive when awarded, -1
        // when the held middle symbol uses one up.
        int free_spins;
        bool banner, win;
        float total;
    };
    // With none left, a middle 7, 8 or 9 awards 1, 3 or 5 free spins, even on a losing line such
    // as 1-7-0. With some left, the same symbol takes one away and shows no banner, so a held wild
    // cannot award again on each spin. A middle symbol of another kind changes nothing.
    const Case cases[] = {
        {4, 9, 4, 0, 5, true, true, 5},  {4, 9, 4, 3, -1, false, true, 5}, {1, 7, 0, 0, 1, true, false, 0},
        {2, 8, 2, 0, 3, true, true, 2},  {2, 8, 2, 1, -1, false, true, 2}, {5, 1, 6, 0, 0, false, true, 5},
        {5, 1, 6, 4, 0, false, true, 5},
    };
    for (const Case& c : cases) {
        const Evaluation e = evaluate(4, middle_row(c.s1, c.s2, c.s3), c.spinfree, c.spinfree);
        SCOPED_TRACE(std::to_string(c.s1) + "-" + std::to_string(c.s2) + "-" + std::to_string(c.s3) +
                     " spinfree " + std::to_string(c.spinfree));
        EXPECT_EQ(e.free_spins, c.free_spins);
        EXPECT_EQ(e.free_spins_banner, c.banner);
        EXPECT_EQ(e.win, c.win);
        EXPECT_FLOAT_EQ(e.total, c.total);
    }
}

TEST(Evaluation, MachineSevenRespinsAndHydraBonus) {
    struct Case {
        int s1, s2, s3, spinfree;
        // Reel to spin again, counted from 0: the one that differs from the other two. 3 means
        // both outer reels, and -1 means no respin.
        int respin;
        // end_respin is set by a win as well as by the end of a respin, so 3-3-3 sets it even when
        // spinfree is 0. The hydra flag needs 6-7-6; 7-7-7 wins without it.
        bool end_respin, hydra, win;
        float total;
    };
    const Case cases[] = {
        {3, 3, 5, 0, 2, false, false, false, 0},  // arm a respin of the odd reel
        {5, 3, 5, 0, 1, false, false, false, 0},  {5, 3, 3, 0, 0, false, false, false, 0},
        {1, 7, 2, 0, 3, false, false, false, 0},   // 7 in the middle: respin both outer reels
        {1, 2, 3, 0, -1, false, false, false, 0},  // nothing alike
        {3, 3, 3, 1, -1, true, false, true, 3},    // the respin hit
        {3, 3, 5, 1, -1, true, false, false, 0},   // the respin missed: it ends, no new respin
        {1, 7, 2, 1, -1, true, false, false, 0},  {3, 3, 3, 0, -1, true, false, true, 3},
        {6, 7, 6, 0, -1, true, true, true, 20},   {6, 7, 6, 1, -1, true, true, true, 20},
        {7, 7, 7, 0, -1, true, false, true, 7},   {0, 0, 0, 0, -1, false, false, false, 0},
        {0, 7, 0, 0, 3, false, false, false, 0},
    };
    for (const Case& c : cases) {
        const Evaluation e = evaluate(7, middle_row(c.s1, c.s2, c.s3), c.spinfree, c.spinfree);
        SCOPED_TRACE(std::to_string(c.s1) + "-" + std::to_string(c.s2) + "-" + std::to_string(c.s3) +
                     " spinfree " + std::to_string(c.spinfree));
        EXPECT_EQ(e.respin, c.respin);
        EXPECT_EQ(e.end_respin, c.end_respin);
        EXPECT_EQ(e.hydra_bonus, c.hydra);
        EXPECT_EQ(e.win, c.win);
        EXPECT_FLOAT_EQ(e.total, c.total);
        EXPECT_EQ(e.free_spins, 0);
    }
}

TEST(Evaluation, MachineEightLinesScattersAndFreeSpins) {
    // Four 9s on the middle row: one winning line, doubled when the spin started as a free spin.
    const SlotWindow nines = window_of({{1, 9}, {4, 9}, {7, 9}, {10, 9}});
    // The last two arguments are the free spins left after and before this spin. Doubling follows
    // the earlier count: with 0 left now and 1 before, the 30 becomes 60.
    Evaluation e = evaluate(8, nines, 0, 0);
    EXPECT_TRUE(e.win);
    EXPECT_FLOAT_EQ(e.total, 30);
    EXPECT_EQ(e.lines, "0");
    EXPECT_EQ(e.counts, "4");
    EXPECT_EQ(e.free_spins, 0);
    e = evaluate(8, nines, 0, 1);  // the spin used up the last free spin, yet still pays double
    EXPECT_FLOAT_EQ(e.total, 60);

    // Lines listed with their counts in the same order; the total is every line's sum.
    e = evaluate(8, window_of({{1, 2}, {4, 2}, {7, 2}, {10, 2}, {0, 3}, {3, 3}, {6, 3}, {9, 1}}), 0, 0);
    EXPECT_EQ(e.lines, "0:1");
    EXPECT_EQ(e.counts, "4:3");
    EXPECT_FLOAT_EQ(e.total, 0.2f * 5 + 0.3f);

    // Scatters anywhere: the first n cells hold 10, which blocks every line.
    struct Case {
        int scatters, free_spins;
    };
    // Awards exist for two to eight scatters. Nine or more still count as a win but give no free
    // spins.
    const Case cases[] = {{0, 0},  {1, 0},  {2, 2},   {3, 5}, {4, 15}, {5, 25},
                          {6, 40}, {7, 60}, {8, 100}, {9, 0}, {12, 0}};
    for (const Case& c : cases) {
        SlotWindow w{};
        for (int i = 0; i < c.scatters; ++i) w[static_cast<std::size_t>(i)] = 10;
        // Scatters award the same number during free spins as outside them, unlike machine 4's
        // symbols; only the banner is left out.
        for (int spinfree : {0, 3}) {
            e = evaluate(8, w, spinfree, spinfree);
            SCOPED_TRACE(std::to_string(c.scatters) + " scatters, spinfree " + std::to_string(spinfree));
            EXPECT_EQ(e.scatters, c.scatters);
            // A win may come from scatters alone, so code reading this flag must accept a total of
            // 0 and an empty line list.
            EXPECT_EQ(e.win, c.scatters >= 2);
            EXPECT_EQ(e.free_spins, c.free_spins);
            EXPECT_EQ(e.free_spins_banner, c.free_spins > 0 && spinfree == 0);
            EXPECT_EQ(e.total, 0);
            EXPECT_EQ(e.lines, "");
        }
    }
}

// A 7 on the third reel's middle row triggers the bonus whatever stands beside it, blanks
// included, and the spin is then not reported as a win.
TEST(Evaluation, MachineNineBonusSymbolPaysNoLine) {
    for (const SlotWindow& w : {middle_row(6, 6, 7), middle_row(1, 1, 7), middle_row(0, 0, 7)}) {
        const Evaluation e = evaluate(9, w, 0, 0);
        EXPECT_TRUE(e.banknote_bonus);
        EXPECT_FALSE(e.win);
        EXPECT_EQ(e.total, 0);
    }
    const Evaluation e = evaluate(9, middle_row(6, 6, 6), 0, 0);
    EXPECT_FALSE(e.banknote_bonus);
    EXPECT_FLOAT_EQ(e.total, 400);
}

TEST(Evaluation, AnyWindowGivesAConsistentReport) {
    // Random windows, broken values included: nothing may read past a table, and the report must agree
    // with the lines it was built from.
    Random rng(99);
    for (int machine = 0; machine <= 10; ++machine) {
        // Machines 0 and 10 do not exist and are scored as machine 1, so the line count is looked
        // up through the id the catalogue falls back to.
        const int lines = scored_lines(machine_info(machine).id);
        for (int i = 0; i < 3000; ++i) {
            SlotWindow w{};
            for (int& v : w) v = rng.range_int(-2, 13);
            const int spinfree = rng.range_int(0, 3);
            const Evaluation e = evaluate(machine, w, spinfree, rng.range_int(0, 3));
            float sum = 0;
            std::string listed;
            for (int l = 0; l < kMaxLines; ++l) {
                const float g = e.ganas[static_cast<std::size_t>(l)];
                ASSERT_GE(g, 0);
                if (l >= lines) {
                    ASSERT_EQ(g, 0);
                }
                if (g > 0) listed += (listed.empty() ? "" : ":") + std::to_string(l);
                sum += g;
            }
            // The total must equal the plain sum of ganas, so free-spin doubling has to be inside
            // each line's value already. A win by scatters alone also passes, with a sum of 0 and
            // an empty list.
            if (e.win) {
                ASSERT_FLOAT_EQ(e.total, sum);
                ASSERT_EQ(e.lines, listed);
            } else {
                ASSERT_EQ(sum, 0);
                ASSERT_EQ(e.total, 0);
            }
        }
    }
}

TEST(Evaluation, MachineFiveSuspensePausesBeforeTheMultiplierStops) {
    struct Case {
        int s1, s2, s3, pauses;
    };
    // The pause comes when the three symbols are alike once 6 is taken as any symbol: 6-6-2 and
    // 1-6-1 qualify, 1-2-6 does not. A blank rules it out. Paying is not enough, since 1-2-3 has a
    // prize but no pause.
    const Case cases[] = {{1, 1, 1, 1}, {6, 6, 6, 1}, {6, 6, 2, 1}, {2, 6, 6, 1}, {1, 1, 6, 1}, {1, 6, 1, 1},
                          {6, 1, 1, 1}, {1, 2, 6, 0}, {1, 2, 3, 0}, {1, 1, 2, 0}, {0, 6, 6, 0}, {1, 1, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(machine5_suspense_pauses(c.s1, c.s2, c.s3), c.pauses) << c.s1 << "-" << c.s2 << "-" << c.s3;
    }
}

TEST(Evaluation, PrizeRowsAndMultipliers) {
    const std::pair<int, std::size_t> rows[] = {{1, 12}, {2, 10}, {3, 11}, {4, 7}, {5, 7},
                                                {6, 9},  {7, 6},  {8, 8},  {9, 9}};
    for (auto [machine, count] : rows) EXPECT_EQ(prize_rows(machine).size(), count) << machine;
    EXPECT_FLOAT_EQ(prize_rows(3)[2], 200);
    EXPECT_FLOAT_EQ(prize_rows(9)[0], 400);
    // Ids and factors agree only up to 5; from there ids 6 to 9 give 7, 10, 15 and 25. Ids outside
    // the table give 0, which cancels the win.
    const float multipliers[] = {0, 1, 2, 3, 4, 5, 7, 10, 15, 25};
    for (int id = 0; id < 10; ++id) EXPECT_EQ(machine5_multiplier(id), multipliers[id]) << id;
    EXPECT_EQ(machine5_multiplier(10), 0);
    EXPECT_EQ(machine5_multiplier(-1), 0);
}

}  // namespace
}  // namespace zel
