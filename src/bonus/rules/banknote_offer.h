// The banknote offers of machine 9's bonus: which banknotes an offer holds and what it is worth.
#pragma once

#include <array>

#include "engine/random.h"

namespace zel {

inline constexpr std::array<int, 10> kBanknoteMultiplier{200, 2, 5, 3, 10, 3, 2, 5, 10, 25};  // multiplicador
inline constexpr std::array<int, 10> kDrawOrder{1, 6, 5, 3, 2, 7, 4, 8, 9, 0};                // int_orden
inline constexpr std::array<int, 10> kDrawThreshold{55, 30, 55, 30, 60, 60, 60, 40, 30, 15};  // int_rand

struct BanknoteOffer {
    std::array<bool, 10> taken{};  // by banknote index
    int count = 0;                 // banknotes in the offer: 2, 3 or 4
    int multi_bet = 0;             // the sum of their multipliers
};

// Draws one offer: the size from 1..100 (<= 35: 2, <= 82: 3, else 4), then the draw positions in turn,
// taking a free banknote when a fresh 1..100 is below its position's threshold.
BanknoteOffer draw_banknote_offer(Random& rng);

}  // namespace zel
