// The prize row of every entry of a machine's line table, so the tallies can attribute a winning line
// by a look-up. Built from prize_row_of on first use and kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "slots/rules/line_table.h"

namespace zel::sim {

class LineRows {
public:
    explicit LineRows(const LineTable& table);
    // The row of the line in `slot` (-1 when it pays no row).
    int row(std::size_t slot) const { return rows_[slot]; }

private:
    std::vector<std::int8_t> rows_;
};

const LineRows& line_rows(int machine);

}  // namespace zel::sim
