// Cell chances from the weight tables and stop-mode chances from the stop-mode rules.
#include "sim/reel_model.h"

#include <algorithm>
#include <map>

#include "slots/rules/machine_catalogue.h"
#include "slots/rules/stop_modes.h"

namespace zel::sim {
namespace {

// The chance that a uniform draw from 1..range - 1 is below `threshold`.
double below(int threshold, int range) {
    // Of the draws 1..range - 1, threshold - 1 lie below the threshold, so below(50, 100) is 49 /
    // 99. The clamp keeps the result within 0..1 for a threshold outside the range.
    return static_cast<double>(std::clamp(threshold - 1, 0, range - 1)) / (range - 1);
}

// The stop-mode draws are made from 1..99 (and 1..79 for the pattern choice of machines 3 and 6).
constexpr int kDrawRange = 100;
constexpr int kPatternRange = 80;
// Of 1..99, 49 values are even and 50 odd.
constexpr double kEven = 49.0 / 99.0;
constexpr double kOdd = 50.0 / 99.0;

enum class Mode { Off, On, Drawn };

// Each bit of the mask is one wheel, so three wheels at chance h give mask 5 the weight h * (1 -
// h) * h. The key holds four wheels, so `wheels` must not exceed 4; wheels beyond it stay false.
void add_independent(std::map<std::array<bool, 4>, double>& out, int wheels, double h) {
    for (int mask = 0; mask < (1 << wheels); ++mask) {
        std::array<bool, 4> hueco{};
        double p = 1;
        for (int r = 0; r < wheels; ++r) {
            hueco[static_cast<std::size_t>(r)] = (mask >> r) & 1;
            p *= hueco[static_cast<std::size_t>(r)] ? h : 1 - h;
        }
        out[hueco] += p;
    }
}

// A pattern of three wheels, each off, on, or left to an even draw; its own chance `p`.
void add_pattern(std::map<std::array<bool, 4>, double>& out, std::array<Mode, 3> modes, double p) {
    // Tries all eight combinations and drops those that contradict a fixed wheel: {Off, Drawn, On}
    // leaves masks 4 and 6, with 50/99 and 49/99 of `p`.
    for (int mask = 0; mask < 8; ++mask) {
        std::array<bool, 4> hueco{};
        double q = p;
        for (std::size_t r = 0; r < 3; ++r) {
            const bool on = (mask >> r) & 1;
            hueco[r] = on;
            if (modes[r] == Mode::Drawn) {
                q *= on ? kEven : 1 - kEven;
            } else if ((modes[r] == Mode::On) != on) {
                q = 0;
            }
        }
        // Two patterns can reach the same combination, so chances are added: on machine 3 both
        // {Drawn, Off, On} and {On, Drawn, On} can give on, off, on.
        if (q > 0) out[hueco] += q;
    }
}

}  // namespace

std::vector<int> CellDistribution::values() const {
    std::vector<int> v;
    for (std::size_t i = 1; i < p.size(); ++i) {
        if (p[i] > 0) v.push_back(static_cast<int>(i));
    }
    return v;
}

CellDistribution cell_distribution(const WeightTable& table, int reel) {
    CellDistribution d;
    d.total = draw_total(table, reel);
    const int count = is_multiplier_reel(table.machine, reel) ? table.n_multi : table.n_symbol;
    d.outcomes.assign(static_cast<std::size_t>(count + 1), 0);
    d.p.assign(static_cast<std::size_t>(count + 1), 0.0);
    for (int r0 = 0; r0 < d.total; ++r0) {
        const int value = draw_index(table, reel, r0) + 1;
        // draw_index counts from 0, hence the + 1 above. A draw outside 1..count is not recorded
        // but stays in the total, so `p` then sums to less than 1.
        if (value >= 1 && value <= count) d.outcomes[static_cast<std::size_t>(value)] += 1;
    }
    for (std::size_t i = 1; i < d.p.size(); ++i) {
        d.p[i] = d.total > 0 ? static_cast<double>(d.outcomes[i]) / d.total : 0.0;
    }
    return d;
}

std::vector<StopPattern> stop_patterns(int machine, int threshold) {
    std::map<std::array<bool, 4>, double> out;
    switch (machine_info(machine).id) {
        case 7:
            out[{}] = 1;
            break;
        case 8:
            add_independent(out, 4, below(50, kDrawRange));
            break;
        case 9:
            add_independent(out, 3, below(45, kDrawRange));
            break;
        case 3:
        case 6: {
            // The threshold picks between two pairs of patterns and the parity splits each pair,
            // so the four weights sum to 1. At threshold 25 d_below is 24/79.
            const double d_below = below(threshold, kPatternRange);
            using M = Mode;
            if (machine == 6) {
                add_pattern(out, {M::Off, M::Drawn, M::On}, d_below * kOdd);
                add_pattern(out, {M::On, M::Drawn, M::Off}, d_below * kEven);
            } else {
                add_pattern(out, {M::Drawn, M::Off, M::On}, d_below * kOdd);
                add_pattern(out, {M::Off, M::On, M::Drawn}, d_below * kEven);
            }
            add_pattern(out, {M::On, M::Drawn, M::On}, (1 - d_below) * kOdd);
            add_pattern(out, {M::Off, M::Drawn, M::Off}, (1 - d_below) * kEven);
            break;
        }
        default:
            add_independent(out, 3, below(threshold, kDrawRange));
            break;
    }
    std::vector<StopPattern> patterns;
    for (const auto& [hueco, p] : out) {
        if (p > 0) patterns.push_back({hueco, p});
    }
    return patterns;
}

// Has to agree with the cases of stop_patterns that do not read `threshold`.
bool threshold_matters(int machine) {
    const int id = machine_info(machine).id;
    return id != 7 && id != 8 && id != 9;
}

std::int64_t balance_for_threshold(int threshold) {
    threshold = std::clamp(threshold, kMinThreshold, kMaxThreshold);
    // At level 0 the threshold is round(min(balance / 1000, 1) * 13 + 12): search near the inverse.
    const auto guess = static_cast<std::int64_t>((threshold - 12) * 1000 / 13);
    // One threshold step spans about 77 coins, so 50 either way reaches past the rounding edge.
    // For 18 the guess is 461, the search starts at 411 and the formula first gives 18 at 424.
    for (std::int64_t b = std::max<std::int64_t>(0, guess - 50); b <= guess + 50; ++b) {
        if (stop_threshold(b, 0) == threshold) return b;
    }
    return guess;
}

}  // namespace zel::sim
