// Machine 7's hydra bonus: a copy of the controller's first bonus template, given its starting cash by
// the slot controller, which reads `cash` while the bonus object lives and credits it once it is gone.
// This stand-in pays its starting cash and removes itself after `duration` seconds; the chests and
// heads take its place with the bonus games.
#pragma once

#include <cstdint>

#include "engine/component.h"

namespace zel {

class BONUS : public ComponentOf<BONUS> {
public:
    void start() override;

    std::int64_t cash = 0;      // what the bonus will pay, in coins
    std::int64_t cashbase = 0;  // cash at start
    double duration = 6;

private:
    Sequence play();
};

}  // namespace zel
