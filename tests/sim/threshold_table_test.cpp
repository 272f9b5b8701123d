// The return against the balance threshold: flat where the stop modes ignore the balance, and moving
// the way the stop-mode rules make it move elsewhere.
#include <gtest/gtest.h>

#include <vector>

#include "sim/exact_par.h"
#include "sim/reel_model.h"
#include "slots/rules/default_weight_tables.h"

namespace zel::sim {
namespace {

std::vector<double> returns(int machine, int step = 1) {
    const WeightTable t = *parse_weight_table(machine, default_weight_table(machine));
    std::vector<double> r;
    for (int th = kMinThreshold; th <= kMaxThreshold; th += step)
        r.push_back(exact_par(machine, t, th).figures.rtp.value);
    return r;
}

TEST(ThresholdTable, FlatWhereTheStopModesIgnoreTheBalance) {
    // Machine 7 never stops between symbols; 8 and 9 use fixed thresholds of their own.
    for (int machine : {7, 8, 9}) {
        // Machine 8 takes a fifth of a second a sheet: every fourth threshold is enough for it.
        const std::vector<double> r = returns(machine, machine == 8 ? 4 : 1);
        for (double v : r) EXPECT_EQ(v, r.front()) << "machine " << machine;
    }
}

TEST(ThresholdTable, MachinesThreeAndSixMoveInAStraightLine) {
    // Their pattern is chosen by one draw below the threshold, so every chance is linear in it.
    for (int machine : {3, 6}) {
        const std::vector<double> r = returns(machine);
        EXPECT_GT(std::abs(r.back() - r.front()), 0.05) << "machine " << machine;
        for (std::size_t i = 0; i < r.size(); ++i) {
            const double line = r.front() + (r.back() - r.front()) * static_cast<double>(i) /
                                                static_cast<double>(r.size() - 1);
            EXPECT_NEAR(r[i], line, 1e-12) << "machine " << machine << " threshold " << 12 + i;
        }
    }
}

TEST(ThresholdTable, SingleLineMachinesFallAsThePlayerGetsRicher) {
    // Each wheel stops between symbols (a blank on the line) with chance (T - 1) / 99, independently: the
    // return is a polynomial of degree 3 in the threshold (its fourth differences vanish), and falls.
    for (int machine : {1, 2, 4, 5}) {
        const std::vector<double> r = returns(machine);
        for (std::size_t i = 1; i < r.size(); ++i)
            EXPECT_LT(r[i], r[i - 1]) << "machine " << machine << " at " << 12 + i;
        for (std::size_t i = 0; i + 4 < r.size(); ++i) {
            const double d4 = r[i] - 4 * r[i + 1] + 6 * r[i + 2] - 4 * r[i + 3] + r[i + 4];
            EXPECT_NEAR(d4, 0, 1e-12) << "machine " << machine;
        }
    }
}

}  // namespace
}  // namespace zel::sim
