// The tournament panel as the answer dispatcher fills it: the two other players the server names, the
// player's own line and prize, and the redraws. The panel itself draws; the dispatcher only writes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zel {

struct RankingEntries {
    // Entries 0 and 1 are the two players the server names ("RANK1_*" and "RANK2_*").
    std::array<std::string, 3> id_facebook, id_names, id_puntos, id_pos;
    std::array<std::int32_t, 3> id_names_I{}, id_win{};
    std::int32_t yo = 0;      // which of the three lines (0..2) is the player
    std::int32_t premio = 0;  // the player's prize at his place, in coins
    std::int32_t DENTRO = 0;  // 1 once the server took the player's points over, until the next redraw
};

class RankingPanel {
public:
    virtual ~RankingPanel() = default;
    // Whether the panel is on screen (active in the scene).
    virtual bool active() const = 0;
    virtual RankingEntries& entries() = 0;
    // Starts fetching another player's picture.
    virtual void createimg(const std::string& facebook_id) = 0;
    virtual void actualizarranking() = 0;
};

}  // namespace zel
