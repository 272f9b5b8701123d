// Symbol weights of a machine (FRECUENCIA_SLOT's tables) and the weighted draw of a cell.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/random.h"

namespace zel {

struct WeightTable {
    int machine = 0;
    // Cumulative weights: row = reel 0..3, column = symbol index 0..10 (g_frecuencia).
    std::array<std::array<int, 11>, 4> cumulative{};
    std::array<int, 4> total{};  // valormax: the last cumulative value of each reel's group
    int n_multi_now = 0;         // column of row 3 holding the multiplier reel's total (machine 5: 8)
    int n_symbol = 0;
    int n_multi = 0;
    std::array<int, 4> initial_index{};  // fichainicial
};

// Reads a weight text ("c:c:c;c:c:c;..."). Nothing, with the reason in `why`, when the machine id is not
// 1..9, the text is empty, a value is not a whole number of 0 or more, a group is empty, there are more
// than 4 groups or fewer than the machine's weighted reels (3, or 4 on machine 8), a group has more than
// 11 values or more than the machine has symbols, or a group's total (its last value) is not above 0.
// The values need not rise. Machine 5 gets its multiplier reel written in as row 3 (over any fourth
// group), with total[3] = 155.
std::optional<WeightTable> parse_weight_table(int machine, std::string_view text, std::string* why = nullptr);

// The machine's built-in table, what a missing or broken stored table falls back to; machine 1's for an id
// outside 1..9.
WeightTable built_in_weight_table(int machine);

// True for machine 5's fourth reel, which draws multipliers.
bool is_multiplier_reel(int machine, int reel);
// T of the draw for a reel (the multiplier reel's total on machine 5).
int draw_total(const WeightTable& t, int reel);
// The symbol index for a draw value r0 in 0..T-1: the first index whose cumulative value is >= r0,
// scanning up to and including n_symbol (n_multi on the multiplier reel); 0 when none qualifies. Never
// n_symbol (n_multi) or more: a hand-built table that would reach that column also gets 0.
int draw_index(const WeightTable& t, int reel, int r0);
// A full draw: r0 uniform in 0..T-1, then the cell value index + 1.
int draw_cell(const WeightTable& t, int reel, Random& rng);

}  // namespace zel
