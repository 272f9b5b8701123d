// The hydra bonus of machine 7 as plain rules: the chests' hits, the shuffled heads, what a struck head
// does to the amount, the whole game from its draws, and the exact spread of what a game pays. The
// bonus behaviour (BONUS) runs these with its animations; the simulation tool runs them bare.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/random.h"

namespace zel {

inline constexpr int kHydraHeads = 14;
inline constexpr int kHydraChests = 3;
// The head values before the shuffle: 2..5 are multipliers, 1 is two extra hits.
inline constexpr std::array<int, kHydraHeads> kHydraHeadValues{5, 5, 4, 4, 3, 3, 3, 2, 2, 2, 2, 2, 1, 1};
// The three ways the chests can be arranged (box_orden per chest: hits - 2); only these rotations occur.
inline constexpr std::array<std::array<int, kHydraChests>, 3> kChestArrangements{
    {{0, 1, 2}, {2, 0, 1}, {1, 2, 0}}};
// A head value below this is the extra-hits head.
inline constexpr int kExtraHitsValue = 1;
inline constexpr int kExtraHits = 2;

// The head values shuffled by one Fisher-Yates pass (entry i swapped with one drawn from i..13); head n
// (1..14) holds entry n - 1.
std::array<int, kHydraHeads> shuffle_bonus_premio(Random& rng);
// One of the three chest arrangements, each with chance 1/3.
std::array<int, kHydraChests> draw_box_orden(Random& rng);

// One hydra game's state, with the behaviour's field names.
struct HydraGame {
    std::int64_t cash = 0;      // what the bonus pays now, in coins
    std::int64_t cashbase = 0;  // the starting amount
    std::int32_t multi = 0;     // sum of the multipliers found
    std::int32_t GOLPES = 0;    // hits left
    bool boxselect = false;     // a chest has been opened
    std::array<int, kHydraChests> box_orden{};
    std::array<int, kHydraHeads> bonus_premio{};
    std::array<bool, kHydraHeads> struck{};  // a struck head is hidden and cannot be struck again
};

// A game about to open: the starting cash and the shuffled heads (the shuffle is the game's first draw).
HydraGame start_hydra(std::int64_t cash, Random& rng);
// Opens chest `chest` (0..2): draws the arrangement and sets the hits. False, changing nothing, when a
// chest was already opened or the index is not a chest.
bool open_chest(HydraGame& game, int chest, Random& rng);
// The growth of the amount by a multiplier head v (2..5): the first multiplier replaces the starting
// amount by v times it, every later one adds v times the starting amount.
void add_multiplier(HydraGame& game, int v);
// Strikes head `head` (0-based); returns its value, or 0 when the strike is refused (no chest opened,
// no hits left, a head already struck, not a head). Two extra hits or a multiplier as the head says.
int strike_head(HydraGame& game, int head);
// Whether the game is over: a chest was opened and the hits are spent.
bool hydra_over(const HydraGame& game);

// A whole game from `cash`: shuffle, chest `chest`, then heads struck in head order until the hits run
// out; what the player picks does not change the odds, since the heads were shuffled unseen. Returns
// the final amount.
std::int64_t play_hydra(std::int64_t cash, Random& rng, int chest = 0);

// What a game pays in units of its starting amount: the multiplier sum, or 1 when no multiplier was
// found, with its exact probability.
struct HydraFactor {
    int factor = 1;
    double probability = 0;
};
// The exact spread of that factor over the chest draw and every order of the heads (smallest first).
std::vector<HydraFactor> hydra_factor_distribution();

}  // namespace zel
