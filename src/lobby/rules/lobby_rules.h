// The lobby's plain rules: which machine opens at which level, what the timed rewards pay, how a
// countdown reads, and the order of the machine strip.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zel::lobby {

inline constexpr int kMachines = 9;
inline constexpr std::int64_t kTicketWait = 24 * 3600;  // seconds between two wheel tickets
inline constexpr std::int64_t kBonusWait = 2 * 3600;    // seconds between two coin bonuses

// The level at which machine 1..9 opens: 4 from the start, then 5, 2, 3, 1, 6, 7, 8, 9 every five
// levels. An unknown machine never opens (-1).
int unlock_level(int machine);
bool machine_open(int machine, int level);

// The 2-hour coin bonus at a level: the basic amount and the amount after watching a video.
std::int64_t bonus_basic(int level);
std::int64_t bonus_doubled(int level);

// "HH:MM:SS" of whole seconds (hours take more digits past 99; below zero reads "00:00:00").
std::string clock_text(std::int64_t seconds);

// The strip place (1 = first) of each machine, element k - 1 for machine k.
using Places = std::array<int, kMachines>;
inline constexpr Places kDefaultPlaces = {5, 3, 4, 1, 2, 6, 7, 8, 9};

// The rank of each stored place: 1 plus the number of machines with a smaller place, so equal places
// share a rank.
Places ranks(const Places& places);

// The places after machine `machine` (1..9) was played: it goes first and the others keep their order
// behind it. Places that then clash fall back to the default order (`reset` tells).
struct Reordered {
    Places places;
    bool reset = false;
};
Reordered move_to_front(const Places& places, int machine);

// True when no two machines share a place and every place is 1..9.
bool is_permutation(const Places& places);

}  // namespace zel::lobby
