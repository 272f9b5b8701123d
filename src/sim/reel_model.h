// The chances behind a spin in the form the exact par sheet needs: what one cell of a reel shows, and
// how likely each combination of stop modes is at a balance threshold. Both come from the game's own
// weight tables and stop-mode rules and are held to the draw functions by the tests.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "slots/rules/weight_table.h"

namespace zel::sim {

inline constexpr int kMinThreshold = 12;
inline constexpr int kMaxThreshold = 25;

// The chance of each value a cell of one reel can draw: index = symbol id (multiplier id on machine 5's
// fourth reel), entry 0 (a blank) is always 0. Worked out by running draw_index over every draw value.
struct CellDistribution {
    int total = 0;                    // T of the draw
    std::vector<int> outcomes;        // draw values giving each id
    std::vector<double> p;            // outcomes / total
    std::vector<int> values() const;  // the ids with a chance above 0, ascending
};
CellDistribution cell_distribution(const WeightTable& table, int reel);

// One combination of stop modes (hueco per wheel) and its chance.
struct StopPattern {
    std::array<bool, 4> hueco{};
    double p = 0;
};
// Every combination with a chance above 0 at balance threshold `threshold` (inthuerco, 12..25), merged so
// that each appears once. Machine 9 and 8 use their fixed thresholds whatever is passed.
std::vector<StopPattern> stop_patterns(int machine, int threshold);

// Whether the balance threshold changes any chance of the machine at all.
bool threshold_matters(int machine);

// A balance that gives `threshold` at level 0 (stop_threshold(balance, 0) == threshold), so that the
// simulation can ask the game's own stop-mode draw for a fixed threshold.
std::int64_t balance_for_threshold(int threshold);

}  // namespace zel::sim
