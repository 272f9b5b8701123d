// The rows looked up by line-table slot against prize_row_of, and the exact sheets a command keeps.
#include "sim/line_rows.h"

#include <gtest/gtest.h>

#include "sim/par_cache.h"
#include "sim/prize_attribution.h"
#include "sim/reel_model.h"
#include "slots/rules/default_weight_tables.h"
#include "slots/rules/machine_catalogue.h"

namespace zel::sim {
namespace {

TEST(LineRows, EverySlotOfEveryLineHasTheRowPrizeAttributionFinds) {
    for (int machine = 1; machine <= kMachineCount; ++machine) {
        const LineTable& table = line_table(machine);
        const LineRows& rows = line_rows(machine);
        // Each line on its own, so a line that shares another's values is checked for its rows too.
        for (int line = 0; line < table.lines(); ++line) {
            for (bool free_spin : {false, true}) {
                table.each_slot([&](std::size_t, int, bool, const std::array<int, 4>& cells) {
                    const std::size_t slot = table.slot(line, free_spin, cells);
                    ASSERT_EQ(rows.row(slot), prize_row_of(machine, cells, line, free_spin).row)
                        << "machine " << machine << " line " << line << " cells " << cells[0] << cells[1]
                        << cells[2] << cells[3];
                });
            }
        }
    }
}

WeightTable table(int machine) {
    return *parse_weight_table(machine, default_weight_table(machine));
}

TEST(ParCache, SolvesEachDistinctSheetOnceAndAnswersAsExactPar) {
    ParCache cache;
    ExactOptions x;
    ExactOptions coins;
    coins.pay.bet = 25;
    // Machine 8's figures do not depend on the threshold: one solve for both ends, another for the coins.
    const ParSheet high = cache.sheet(8, table(8), kMaxThreshold, x);
    const ParSheet low = cache.sheet(8, table(8), kMinThreshold, x);
    EXPECT_EQ(cache.solved(), 1);
    EXPECT_EQ(low.threshold, kMinThreshold);
    EXPECT_EQ(low.figures.rtp.value, high.figures.rtp.value);
    EXPECT_EQ(cache.sheet(8, table(8), kMaxThreshold, coins).figures.rtp.value,
              exact_par(8, table(8), kMaxThreshold, coins).figures.rtp.value);
    EXPECT_EQ(cache.solved(), 2);
    // Machine 3's do: each threshold is its own sheet, and the same one asked again is kept.
    for (int th : {12, 20, 12}) {
        EXPECT_EQ(cache.sheet(3, table(3), th, x).figures.rtp.value,
                  exact_par(3, table(3), th).figures.rtp.value);
    }
    EXPECT_EQ(cache.solved(), 4);
    // Another table is another sheet.
    WeightTable other = table(3);
    other.cumulative[0][0] += 1;
    (void)cache.sheet(3, other, 12, x);
    EXPECT_EQ(cache.solved(), 5);
}

}  // namespace
}  // namespace zel::sim
