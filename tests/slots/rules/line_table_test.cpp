// The tabled scoring against evaluate(), window by window, and the table-driven cell draw against
// draw_cell, draw by draw.
#include "slots/rules/line_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/random.h"
#include "slots/rules/cell_draw.h"
#include "slots/rules/default_weight_tables.h"
#include "slots/rules/machine_catalogue.h"
#include "slots/rules/paylines.h"

namespace zel {
namespace {

std::string describe(int machine, const SlotWindow& w, int spinfree, int freeold) {
    std::string s = "machine " + std::to_string(machine) + " window";
    for (int v : w) s += " " + std::to_string(v);
    return s + " spinfree " + std::to_string(spinfree) + " freeold " + std::to_string(freeold);
}

// Everything score_window reports, held to the full evaluation; false (with the first difference
// reported) when they part.
bool agrees(int machine, const SlotWindow& w, int spinfree, int freeold) {
    const Evaluation e = evaluate(machine, w, spinfree, freeold);
    const WindowScore s = score_window(line_table(machine), w, spinfree, freeold);
    const auto fail = [&](const char* what) {
        ADD_FAILURE() << what << " differs: " << describe(machine, w, spinfree, freeold);
        return false;
    };
    if (s.win != e.win) return fail("win");
    if (s.total != e.total) return fail("total");
    // The exact sum in hundredths is what the game's rounding of its float total gives.
    if (s.hundredths != std::llround(static_cast<double>(e.total) * 100.0)) return fail("hundredths");
    if (s.scatters != e.scatters || s.free_spins != e.free_spins ||
        s.free_spins_banner != e.free_spins_banner || s.end_respin != e.end_respin || s.respin != e.respin ||
        s.hydra_bonus != e.hydra_bonus || s.banknote_bonus != e.banknote_bonus) {
        return fail("outcome");
    }
    int k = 0;
    for (int line = 0; line < scored_lines(machine); ++line) {
        const float v = e.ganas[static_cast<std::size_t>(line)];
        if (v <= 0) continue;
        if (k >= s.won || s.line[static_cast<std::size_t>(k)] != line) return fail("winning lines");
        const LineTable::Entry& entry = line_table(machine).entry(s.slot[static_cast<std::size_t>(k)]);
        if (entry.value != v) return fail("line value");
        ++k;
    }
    if (k != s.won) return fail("winning line count");
    return true;
}

// The chain states a window is scored in: a paid spin, a free spin (or respin) under way, the last one.
constexpr std::array<std::array<int, 2>, 4> kStates{{{0, 0}, {3, 4}, {0, 1}, {1, 0}}};

TEST(LineTable, RandomWindowsScoreAsTheFullEvaluation) {
    Random rng(20261225);
    for (int machine = 1; machine <= kMachineCount; ++machine) {
        const MachineInfo& info = machine_info(machine);
        int failures = 0;
        for (int i = 0; i < 300000 && failures < 5; ++i) {
            SlotWindow w{};
            // Blanks as often as a stop between symbols gives them, now and then a value no reel shows.
            for (int& v : w) {
                const int r = rng.range_int(0, 100);
                v = r < 40 ? 0 : (r < 98 ? rng.range_int(1, info.n_symbol + 1) : rng.range_int(-3, 15));
            }
            if (machine == 5) w[10] = rng.range_int(0, 10);
            const auto& [spinfree, freeold] = kStates[static_cast<std::size_t>(i) % kStates.size()];
            if (!agrees(machine, w, spinfree, freeold)) ++failures;
        }
    }
}

TEST(LineTable, EveryMiddleLineOfTheSingleLineMachinesAndUniformWindowsScoreAlike) {
    for (int machine = 1; machine <= kMachineCount; ++machine) {
        const MachineInfo& info = machine_info(machine);
        // Every value a cell can hold, with one past each end.
        for (int v = -1; v <= info.n_symbol + 1; ++v) {
            SlotWindow w;
            w.fill(v);
            for (const auto& [spinfree, freeold] : kStates)
                EXPECT_TRUE(agrees(machine, w, spinfree, freeold));
        }
        if (scored_lines(machine) != 1) continue;
        const int multipliers = machine == 5 ? 11 : 1;
        for (int a = -1; a <= info.n_symbol + 1; ++a) {
            for (int b = -1; b <= info.n_symbol + 1; ++b) {
                for (int c = -1; c <= info.n_symbol + 1; ++c) {
                    for (int m = 0; m < multipliers; ++m) {
                        SlotWindow w{};
                        w[1] = a;
                        w[4] = b;
                        w[7] = c;
                        w[10] = m;
                        for (const auto& [spinfree, freeold] : kStates) {
                            if (!agrees(machine, w, spinfree, freeold)) return;
                        }
                    }
                }
            }
        }
    }
}

TEST(LineTable, MachineEightsRichestWindowsSumExactly) {
    // Wilds and nines everywhere, sevens among them, scatters that add free spins: the largest totals,
    // where a float sum would be the first to drift from the hundredths.
    const std::vector<SlotWindow> windows{
        {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9},         {7, 9, 7, 9, 7, 9, 7, 9, 7, 9, 7, 9},
        {9, 7, 9, 8, 7, 8, 9, 7, 9, 7, 7, 7},         {1, 9, 8, 9, 1, 9, 8, 9, 1, 10, 9, 10},
        {10, 0, 10, 10, 0, 10, 10, 0, 10, 10, 0, 10}, {3, 3, 3, 9, 9, 9, 3, 3, 3, 9, 9, 9},
    };
    for (const SlotWindow& w : windows) {
        for (const auto& [spinfree, freeold] : kStates) EXPECT_TRUE(agrees(8, w, spinfree, freeold));
    }
}

TEST(CellDraw, DrawsTheSameCellsFromTheSameNumbersAsDrawCell) {
    std::vector<WeightTable> tables;
    for (int machine = 1; machine <= kMachineCount; ++machine)
        tables.push_back(*parse_weight_table(machine, default_weight_table(machine)));
    // Weights that fall back, one past the look-up's size, and all on the last column.
    tables.push_back(*parse_weight_table(1, "5:3:9;0:0:7;4"));
    tables.push_back(*parse_weight_table(2, "10:20:70000;1;1"));
    WeightTable hand = tables[0];
    hand.cumulative[0] = {0, 0, 0, 0, 0, 0, 9, 0, 0, 0, 0};  // reaches the column past the symbols
    hand.total[0] = 9;
    tables.push_back(hand);
    hand.total[1] = 0;  // draws nothing
    tables.push_back(hand);
    for (const WeightTable& t : tables) {
        for (int reel = 0; reel < kMaxReels; ++reel) {
            const CellDraw draw(t, reel);
            Random a(static_cast<std::uint64_t>(t.machine * 10 + reel)), b = a;
            for (int i = 0; i < 20000; ++i) {
                const int fast = draw.draw(a);
                const int slow = draw_cell(t, reel, b);
                ASSERT_EQ(fast, slow) << "machine " << t.machine << " reel " << reel << " draw " << i;
            }
            EXPECT_EQ(a, b) << "machine " << t.machine << " reel " << reel;
        }
    }
}

}  // namespace
}  // namespace zel
