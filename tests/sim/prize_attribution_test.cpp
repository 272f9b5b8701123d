// The row a winning line is paid from, held to the evaluation's value over every combination of cells.
#include "sim/prize_attribution.h"

#include <gtest/gtest.h>

#include <cmath>

#include "slots/rules/evaluation.h"
#include "slots/rules/machine_catalogue.h"

namespace zel::sim {
namespace {

void check(int machine, const std::array<int, 4>& cells, int line, bool free_spin) {
    const float value = score_line(machine, cells, line, free_spin);
    const PrizeRow r = prize_row_of(machine, cells, line, free_spin);
    const auto rows = prize_rows(machine);
    if (value == 0) {
        ASSERT_EQ(r.row, -1) << "cells " << cells[0] << cells[1] << cells[2] << cells[3] << " line " << line;
        return;
    }
    ASSERT_GE(r.row, 0) << "cells " << cells[0] << cells[1] << cells[2] << cells[3] << " line " << line;
    const float rebuilt = rows[static_cast<std::size_t>(r.row)] * r.factor;
    ASSERT_NEAR(rebuilt, value, 1e-5f * value)
        << "machine " << machine << " cells " << cells[0] << cells[1] << cells[2] << cells[3] << " line "
        << line << " row " << r.row << " factor " << r.factor;
}

TEST(PrizeAttribution, RowTimesFactorIsTheLineValueForEveryCombination) {
    for (int machine = 1; machine <= 9; ++machine) {
        SCOPED_TRACE("machine " + std::to_string(machine));
        const int n = machine_info(machine).n_symbol;
        // One value past the symbols checks that an impossible cell reads as a blank in both.
        const int top = n + 1;
        const int fourth = machine == 5 ? 10 : machine == 8 ? top : 0;
        const int lines = machine == 3 ? 3 : 1;
        for (int a = 0; a <= top; ++a) {
            for (int b = 0; b <= top; ++b) {
                for (int c = 0; c <= top; ++c) {
                    for (int d = 0; d <= fourth; ++d) {
                        for (int line = 0; line < lines; ++line) {
                            check(machine, {a, b, c, d}, line, false);
                            if (machine == 8) check(machine, {a, b, c, d}, line, true);
                        }
                    }
                }
            }
        }
    }
}

TEST(PrizeAttribution, RowsThatShareAValueAreToldApart) {
    // Machine 2 pays 6 for three 5s (row 3) and for a 7 with two bars (row 8 times six).
    EXPECT_EQ(prize_row_of(2, std::array{5, 5, 5}, 0).row, 3);
    const PrizeRow bars = prize_row_of(2, std::array{1, 7, 2}, 0);
    EXPECT_EQ(bars.row, 8);
    EXPECT_EQ(bars.factor, 6);
    // Machine 3's three wilds pay a different row on each line.
    EXPECT_EQ(prize_row_of(3, std::array{6, 6, 6}, 0).row, 2);
    EXPECT_EQ(prize_row_of(3, std::array{6, 6, 6}, 1).row, 1);
    EXPECT_EQ(prize_row_of(3, std::array{6, 6, 6}, 2).row, 0);
}

}  // namespace
}  // namespace zel::sim
