// Which paytable row a winning line is paid from, for the par sheet's prize table. The evaluation reports
// only a line's value, and values repeat across rows (machine 2's 6 is row 3, or row 8 times six), so the
// row is found by the rules' own order; the tests hold every row and factor to score_line's value over
// every combination of cells.
#pragma once

#include <span>

namespace zel::sim {

struct PrizeRow {
    int row = -1;      // prize row, or -1 when the line does not win
    float factor = 0;  // what the row is multiplied by (wilds, multiplier reel, 9s, free spin)
};

// The cells are the line's symbols as score_line takes them (a fourth for machines 5 and 8).
PrizeRow prize_row_of(int machine, std::span<const int> cells, int line_index, bool free_spin = false);

}  // namespace zel::sim
