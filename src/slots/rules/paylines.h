// Which window cells form each payline, and the codes the line highlight lights.
#pragma once

#include <array>
#include <string_view>

namespace zel {

// Window cells are 3 * reel + row, row 1 the middle row.
inline constexpr int kMaxLines = 35;

// Lines 1..9 of the three-reel machines: their cells on reels 1, 2, 3.
const std::array<int, 3>& three_reel_line(int line_index);  // 0-based
// LINES: "b1:c1:b2:c2:b3" per line.
std::string_view three_reel_code(int line_index);
// Lines 1..35 of machine 8: cells on reels 1..4; the code is the cells joined by ":".
const std::array<int, 4>& machine8_line(int line_index);
std::string_view machine8_code(int line_index);
// SHOWCOLUM: connector piece between two reels of machine 8 by (row on the left, row on the right).
int machine8_connector(int row_left, int row_right);
// Lines the evaluation scores on a machine: 1, 3 (machine 3), 9 (machine 6) or 35 (machine 8).
int scored_lines(int machine);

}  // namespace zel
