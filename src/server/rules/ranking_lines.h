// The three lines of the standings a player is shown: his own and two neighbours. At the top he sees
// the two below him, at the bottom the two above, otherwise one on each side.
#pragma once

#include <array>
#include <cstdint>

namespace zel::server {

struct RankingLines {
    int yo = 0;                            // which line (0..2) is the player
    std::array<std::int64_t, 2> others{};  // places of the other two lines in order; 0 = nobody there
};

// `place` is the player's (1 = first), `ranked` how many are ranked (place <= ranked).
RankingLines ranking_lines(std::int64_t place, std::int64_t ranked);

}  // namespace zel::server
