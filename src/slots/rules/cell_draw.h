// The weighted draw of one reel's cells as a look-up: the same draw value as draw_cell takes from the
// generator, turned into a cell by a table over every draw value instead of a scan of the weights. For
// the simulation's many millions of draws; the tests hold it to draw_cell.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/random.h"
#include "slots/rules/weight_table.h"

namespace zel {

class CellDraw {
public:
    // Draw values up to this many get a table; a larger total (a hand-made table) scans as draw_cell does.
    static constexpr int kMaxTabled = 1 << 16;

    CellDraw() = default;
    CellDraw(const WeightTable& table, int reel);

    // As draw_cell(table, reel, rng): the same numbers drawn, the same cell.
    int draw(Random& rng) const {
        const int r0 = rng.range_int(0, total_);
        if (static_cast<std::size_t>(r0) < cells_.size()) return cells_[static_cast<std::size_t>(r0)];
        return draw_index(table_, reel_, r0) + 1;
    }

private:
    int total_ = 0;
    int reel_ = 0;
    std::vector<std::uint8_t> cells_;  // cell value by draw value
    WeightTable table_;                // for the draw values past the table
};

}  // namespace zel
