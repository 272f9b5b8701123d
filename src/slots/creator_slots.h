// The reel layout of the open machine: where each reel holder stands, its size, and the scales of its
// front layer and wheel; holders beyond the machine's reel count are hidden.
#pragma once

#include <array>

#include "engine/component.h"

namespace zel {

class SLOT_1;

class CREATOR_SLOTS : public ComponentOf<CREATOR_SLOTS> {
public:
    // Places the reels of machine `id` and tells the reel set how many it has.
    void moverSlot(int id);

    std::array<GameObject*, 4> holders{};
    std::array<GameObject*, 4> fronts{};  // the front layer of each reel
    std::array<GameObject*, 4> wheels{};
    // The frame that holds each wheel's sensors: it keeps the wheel's scale without its turn.
    std::array<GameObject*, 4> sensor_frames{};
    SLOT_1* SLOT = nullptr;
};

}  // namespace zel
