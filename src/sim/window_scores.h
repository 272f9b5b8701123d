// The score of every window a machine can stop on, worked out once, for a machine whose scoring reads
// only a few window cells (a single middle line, with machine 5's multiplier reel): a few thousand
// windows at most, looked up by the Monte Carlo instead of scored spin after spin. Each entry is what
// score_window answers for the window; besides the cells, a score depends only on whether free spins
// are running and whether the spin began with some, which are part of the index.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "slots/rules/evaluation.h"
#include "slots/rules/line_table.h"

namespace zel::sim {

// What the Monte Carlo takes from a scored window: score_window's answer without the line numbers, as
// it is used (unpacked()). Kept small: the table is read at random, one entry a spin, and a table that
// stays in the processor's nearest cache is read in a few cycles.
struct TabledScore {
    static constexpr int kMaxWins = 1;  // a machine with windows winning more lines is not tabled

    struct Unpacked : SpinOutcome {
        float total = 0;
        int won = 0;
        std::array<std::uint32_t, kMaxWins> slot{};
    };
    Unpacked unpacked() const {
        Unpacked u;
        u.win = (flags & kWin) != 0;
        u.scatters = scatters;
        u.free_spins = free_spins;
        u.free_spins_banner = (flags & kBanner) != 0;
        u.end_respin = (flags & kEndRespin) != 0;
        u.respin = respin;
        u.hydra_bonus = (flags & kHydra) != 0;
        u.banknote_bonus = (flags & kBanknote) != 0;
        u.total = total;
        u.won = won;
        u.slot = slot;
        return u;
    }

    enum : std::uint8_t { kWin = 1, kBanner = 2, kEndRespin = 4, kHydra = 8, kBanknote = 16 };
    float total = 0;
    std::array<std::uint32_t, kMaxWins> slot{};
    std::int8_t scatters = 0, free_spins = 0, respin = -1;
    std::uint8_t won = 0, flags = 0;
};

class WindowScores {
public:
    // Windows per spin state beyond which a machine is not tabled (its scoring reads too many cells).
    static constexpr std::size_t kMaxWindows = std::size_t{1} << 12;

    // Tables the windows of `lines`, which must outlive this; none when the machine does not qualify.
    explicit WindowScores(const LineTable& lines);

    bool tabled() const { return !scores_.empty(); }

    // The score of `window` as score_window(lines, window, spinfree, freeold) gives it; nullptr when
    // the machine is not tabled or a cell it reads lies outside the values tabled.
    const TabledScore* find(const SlotWindow& window, int spinfree, int freeold) const {
        if (scores_.empty()) return nullptr;
        std::size_t i = (spinfree > 0 ? 2u : 0u) + (freeold > 0 ? 1u : 0u);
        for (std::size_t k = 0; k < n_cells_; ++k) {
            const int v = window[static_cast<std::size_t>(cells_[k])];
            if (v < 0 || v > limit_[k]) return nullptr;
            i += static_cast<std::size_t>(v) * stride_[k];
        }
        return &scores_[i];
    }

private:
    std::array<int, 4> cells_{};  // the window cells read, and the largest value tabled for each
    std::array<int, 4> limit_{};
    std::array<std::size_t, 4> stride_{};
    std::size_t n_cells_ = 0;
    std::vector<TabledScore> scores_;
};

// The windows of a machine's line table (an id outside 1..9: machine 1's), tabled on first use and kept.
const WindowScores& window_scores(int machine);

}  // namespace zel::sim
