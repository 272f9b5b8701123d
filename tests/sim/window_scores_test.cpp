// The looked-up scores of the machines that read few window cells against score_window, for every
// window the wheels can stop on and every spin state; and the machines and windows left to score_window.
#include "sim/window_scores.h"

#include <gtest/gtest.h>

#include "engine/random.h"
#include "slots/rules/machine_catalogue.h"

namespace zel::sim {
namespace {

void expect_same(const TabledScore::Unpacked& t, const WindowScore& s) {
    EXPECT_EQ(t.win, s.win);
    EXPECT_EQ(t.scatters, s.scatters);
    EXPECT_EQ(t.free_spins, s.free_spins);
    EXPECT_EQ(t.free_spins_banner, s.free_spins_banner);
    EXPECT_EQ(t.end_respin, s.end_respin);
    EXPECT_EQ(t.respin, s.respin);
    EXPECT_EQ(t.hydra_bonus, s.hydra_bonus);
    EXPECT_EQ(t.banknote_bonus, s.banknote_bonus);
    EXPECT_EQ(t.total, s.total);  // bit for bit: the Monte Carlo's figures must not move
    ASSERT_EQ(t.won, s.won);
    for (int k = 0; k < s.won; ++k)
        EXPECT_EQ(t.slot[static_cast<std::size_t>(k)], s.slot[static_cast<std::size_t>(k)]);
}

// Windows as the wheels stop: each reel on a symbol (0, s, 0) or between two (a, 0, b), cells drawn
// from every value a reel can show and a few it cannot; spin states from SPINFREE and freeold.
TEST(WindowScores, AgreeWithScoringEveryWindowInEveryState) {
    for (int machine = 1; machine <= kMachineCount; ++machine) {
        SCOPED_TRACE(machine);
        const LineTable& lines = line_table(machine);
        const WindowScores& scores = window_scores(machine);
        const MachineInfo& info = machine_info(machine);
        Random rng(static_cast<std::uint64_t>(machine));
        int looked_up = 0;
        for (int n = 0; n < 20000; ++n) {
            SlotWindow w{};
            for (int r = 0; r < info.reels; ++r) {
                const auto i = static_cast<std::size_t>(3 * r);
                const int top =
                    info.reels == 4 && r == 3 ? 10 : info.n_symbol + 2;  // past the last symbol too
                if (rng.range_int(0, 2) == 0) {
                    w[i] = rng.range_int(-1, top);
                    w[i + 2] = rng.range_int(-1, top);
                } else {
                    w[i + 1] = rng.range_int(-1, top);
                }
            }
            const int spinfree = rng.range_int(-1, 4), freeold = rng.range_int(0, 3);
            const WindowScore s = score_window(lines, w, spinfree, freeold);
            if (const TabledScore* t = scores.find(w, spinfree, freeold)) {
                ++looked_up;
                expect_same(t->unpacked(), s);
                if (::testing::Test::HasFailure()) return;
            }
        }
        // The single-line machines are tabled; the ones whose lines cross the rows, and machine 8 with
        // its scatters anywhere, are scored.
        const bool tabled = info.lines == 1;
        EXPECT_EQ(scores.tabled(), tabled);
        if (tabled) {
            EXPECT_GT(looked_up, 10000);
        } else {
            EXPECT_EQ(looked_up, 0);
        }
    }
}

TEST(WindowScores, LeaveCellsOutsideTheTableToScoring) {
    const WindowScores& scores = window_scores(7);
    SlotWindow w{0, 3, 0, 0, 3, 0, 0, 3, 0};
    EXPECT_NE(scores.find(w, 0, 0), nullptr);
    for (int bad : {-1, machine_info(7).n_symbol + 1, 1000}) {
        w[4] = bad;
        EXPECT_EQ(scores.find(w, 0, 0), nullptr) << bad;
    }
}

}  // namespace
}  // namespace zel::sim
