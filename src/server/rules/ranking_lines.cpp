/*
 * Picks the places shown beside a player, with 0 where nobody stands.
 */
#include "server/rules/ranking_lines.h"

namespace zel::server {

RankingLines ranking_lines(std::int64_t place, std::int64_t ranked) {
    auto exists = [&](std::int64_t p) { return p >= 1 && p <= ranked ? p : 0; };
    RankingLines lines;
    if (place <= 1) {
        lines.yo = 0;
        lines.others = {exists(2), exists(3)};
    } else if (place >= ranked && ranked >= 3) {
        lines.yo = 2;
        lines.others = {exists(place - 2), exists(place - 1)};
    } else {
        // The last of two also lands here: place 2 of 2 gives 1 and 0.
        lines.yo = 1;
        lines.others = {exists(place - 1), exists(place + 1)};
    }
    return lines;
}

}  // namespace zel::server
