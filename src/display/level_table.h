// The level table: how much experience each level takes. Level L to L + 1 takes 25 x N_PUNTOS[L + 1]
// points, so the table's 1,060 entries cover levels 0 to 1058; a player at level 1059 or above (or at a
// negative level, which only a broken store holds) has no next level.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace zel {

inline constexpr std::size_t kLevelTableSize = 1060;
using LevelTable = std::array<float, kLevelTableSize>;

// Builds the table: 0, then thirty fixed steps up to 3,200, then each entry the previous one times
// 1.01 (up to entry 749) or 1.02 (from 750), multiplied in single precision and rounded to a whole
// number with halves to even. Kept as a builder so its rule can be checked against the table in use.
LevelTable build_level_table();

// The table, built once on first use and shared (game thread only).
const LevelTable& N_PUNTOS();

// The experience that takes a player from `level` to the next one (25 x N_PUNTOS[level + 1]), exact in
// a double (the top entries times 25 do not fit a float); nothing when the table has no next level.
std::optional<double> experience_for_next_level(std::int64_t level);

}  // namespace zel
