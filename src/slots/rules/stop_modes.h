// How each wheel stops in a spin: on a symbol, or between two symbols (hueco).
#pragma once

#include <array>
#include <cstdint>

#include "engine/random.h"

namespace zel {

// The balance threshold inthuerco: 12 for an empty purse up to 25 at a balance of level*250+1000 (a
// level whose divisor is not above 0 counts as level 0).
int stop_threshold(std::int64_t balance, int level);

struct StopModes {
    std::array<bool, 4> hueco{};  // wheel r stops between two symbols
    int threshold = 12;           // inthuerco as used (45 on machine 9, 50 on machine 8)
};

// Draws the stop modes of a spin of `machine`, in the game's draw order; an id outside 1..9 draws like
// machine 1.
StopModes draw_stop_modes(int machine, std::int64_t balance, int level, Random& rng);
// The same draw at a threshold already worked out by stop_threshold.
StopModes draw_stop_modes_at(int machine, int threshold, Random& rng);

}  // namespace zel
