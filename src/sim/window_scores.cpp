// Every window of a machine that reads few cells, scored once.
#include "sim/window_scores.h"

#include <algorithm>
#include <memory>
#include <mutex>

#include "slots/rules/machine_catalogue.h"

namespace zel::sim {

// A machine that does not qualify leaves by an early return: scores_ stays empty, so tabled() is
// false and find() answers nullptr, even if some cells and limits were already filled in.
WindowScores::WindowScores(const LineTable& lines) {
    // Beyond its lines, a window's outcome reads the middle row (machine 8 the whole window, with its
    // scatters): the table is exact only when the lines read those cells too.
    if (lines.machine() == 8) return;
    const std::span<const int> used = lines.used_cells();
    if (used.size() > cells_.size()) return;
    for (int middle : {1, 4, 7}) {
        if (std::find(used.begin(), used.end(), middle) == used.end()) return;
    }
    n_cells_ = used.size();
    std::size_t windows = 1;
    for (std::size_t k = 0; k < n_cells_; ++k) {
        cells_[k] = used[k];
        limit_[k] = std::max(0, lines.cell_limit(used[k]));
        // Strides count entries, not windows, because each window holds four spin states side by
        // side. With limits 2 and 3 (3 and 4 values) the strides are 4 and 12, giving 12 windows
        // and 48 entries.
        stride_[k] = 4 * windows;
        windows *= static_cast<std::size_t>(limit_[k]) + 1;
        if (windows > kMaxWindows) return;
    }

    std::vector<TabledScore> scores(4 * windows);
    for (std::size_t w = 0; w < windows; ++w) {
        SlotWindow window{};
        std::size_t rest = w;
        for (std::size_t k = 0; k < n_cells_; ++k) {
            const auto values = static_cast<std::size_t>(limit_[k]) + 1;
            // Reads w as a mixed-radix number with the first cell as its lowest digit, the inverse
            // of the sum in find(). With limits 2 and 3, window 7 has cells 1 and 2, and find()
            // gets 1*4 + 2*12 = 28 = 4*7.
            window[static_cast<std::size_t>(cells_[k])] = static_cast<int>(rest % values);
            rest /= values;
        }
        for (int state = 0; state < 4; ++state) {
            // Bit 1 of the state is spinfree and bit 0 freeold, matching the 2 and 1 that find()
            // adds.
            const WindowScore s = score_window(lines, window, state >> 1, state & 1);
            const auto fits = [](int v) { return v >= -128 && v <= 127; };
            // One window that does not fit drops the whole table, since the narrowing casts below
            // would change its values.
            if (s.won > TabledScore::kMaxWins || !fits(s.scatters) || !fits(s.free_spins) || !fits(s.respin))
                return;
            TabledScore& t = scores[4 * w + static_cast<std::size_t>(state)];
            t.total = s.total;
            t.won = static_cast<std::uint8_t>(s.won);
            for (int k = 0; k < s.won; ++k)
                t.slot[static_cast<std::size_t>(k)] = s.slot[static_cast<std::size_t>(k)];
            t.scatters = static_cast<std::int8_t>(s.scatters);
            t.free_spins = static_cast<std::int8_t>(s.free_spins);
            t.respin = static_cast<std::int8_t>(s.respin);
            t.flags = static_cast<std::uint8_t>(
                (s.win ? TabledScore::kWin : 0) | (s.free_spins_banner ? TabledScore::kBanner : 0) |
                (s.end_respin ? TabledScore::kEndRespin : 0) | (s.hydra_bonus ? TabledScore::kHydra : 0) |
                (s.banknote_bonus ? TabledScore::kBanknote : 0));
        }
    }
    scores_ = std::move(scores);
}

const WindowScores& window_scores(int machine) {
    static std::array<std::once_flag, kMachineCount> once;
    static std::array<std::unique_ptr<WindowScores>, kMachineCount> tables;
    const auto k = static_cast<std::size_t>(machine_info(machine).id - 1);
    // One flag per machine lets threads ask at the same time while each table is built once; a
    // filled entry is not replaced, so the returned reference stays good.
    std::call_once(once[k],
                   [&] { tables[k] = std::make_unique<WindowScores>(line_table(static_cast<int>(k) + 1)); });
    return *tables[k];
}

}  // namespace zel::sim
