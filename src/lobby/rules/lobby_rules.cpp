/*
 * Computes the lobby's rules from the arguments alone, with no stored state. Whether a machine is
 * open comes from the level table, where -1 marks a number outside 1..9. Moving a machine to the
 * front renumbers the places by rank, then checks that they form a permutation.
 */
#include "lobby/rules/lobby_rules.h"

#include <algorithm>

namespace zel::lobby {

int unlock_level(int machine) {
    static constexpr std::array<int, kMachines> kLevel = {20, 10, 15, 0, 5, 25, 30, 35, 40};
    if (machine < 1 || machine > kMachines) return -1;
    return kLevel[static_cast<std::size_t>(machine - 1)];
}

bool machine_open(int machine, int level) {
    const int need = unlock_level(machine);
    // Without the first test, the -1 of an unknown machine would count as a level already reached.
    return need >= 0 && level >= need;
}

std::int64_t bonus_basic(int level) {
    return static_cast<std::int64_t>(level) * 50 + 500;
}

std::int64_t bonus_doubled(int level) {
    return static_cast<std::int64_t>(level) * 100 + 1000;
}

std::string clock_text(std::int64_t seconds) {
    if (seconds < 0) seconds = 0;
    auto two = [](std::int64_t v) {
        std::string s = std::to_string(v);
        return s.size() < 2 ? "0" + s : s;
    };
    return two(seconds / 3600) + ":" + two(seconds / 60 % 60) + ":" + two(seconds % 60);
}

Places ranks(const Places& places) {
    Places out{};
    for (std::size_t k = 0; k < places.size(); ++k) {
        out[k] = 1 + static_cast<int>(
                         std::count_if(places.begin(), places.end(), [&](int v) { return v < places[k]; }));
    }
    return out;
}

bool is_permutation(const Places& places) {
    Places sorted = places;
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t k = 0; k < sorted.size(); ++k) {
        if (sorted[k] != static_cast<int>(k) + 1) return false;
    }
    return true;
}

Reordered move_to_front(const Places& places, int machine) {
    Reordered r{places, false};
    if (machine >= 1 && machine <= kMachines) {
        // Zero sorts ahead of places 1..9. Machine 3 in the default order gives
        // {6,4,1,2,3,7,8,9,10}, ranked to {5,4,1,2,3,6,7,8,9}.
        r.places[static_cast<std::size_t>(machine - 1)] = 0;
        for (int& p : r.places) ++p;
    }
    // Machines behind the one moved keep their numbers, so only those ahead of it move back: ranking
    // closes the gap it left.
    Places ranked = ranks(r.places);
    // Equal places share a rank and fail here; the default order returned does not put the played
    // machine first.
    if (!is_permutation(ranked)) return {kDefaultPlaces, true};
    r.places = ranked;
    return r;
}

}  // namespace zel::lobby
