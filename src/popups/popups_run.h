// What the popup manager keeps for the whole program run, across scene loads; the game session holds
// one and registers it with the world.
#pragma once

namespace zel {

struct PopupsRun {
    int POSVALOR = 0;  // the rate-us popup's page: 0 asks, 1 suggestion, 2 rate
};

}  // namespace zel
