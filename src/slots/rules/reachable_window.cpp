// The windows a spin can end on: the shape of each wheel's stop, the stop modes the machine draws, the
// symbols each wheel draws, and the wheels a free spin or a respin holds.
#include "slots/rules/reachable_window.h"

#include <algorithm>
#include <array>
#include <vector>

#include "slots/rules/machine_catalogue.h"
#include "slots/rules/spin_start.h"

namespace zel {
namespace {

std::string reel_name(int r) {
    return "reel " + std::to_string(r);
}

// Whether some draw of the wheel gives the value (a symbol id, or a multiplier id on machine 5's fourth
// wheel).
bool can_draw(const WeightTable& table, int reel, int value) {
    const int total = draw_total(table, reel);
    for (int r0 = 0; r0 < total; ++r0) {
        if (draw_index(table, reel, r0) + 1 == value) return true;
    }
    return false;
}

// What the held wheels of a machine-7 respin must show: the symbols that armed it, which stay put.
std::string respin_hold_problem(std::span<const int> cells, int respin) {
    const int s1 = cells[1], s2 = cells[4], s3 = cells[7];
    switch (respin) {
        case 0:
            if (s2 == s3 && s2 != 7) return {};
            return "a respin of reel 0 holds reels 1 and 2 on the pair other than 7 that armed it";
        case 1:
            if (s1 == s3) return {};
            return "a respin of reel 1 holds reels 0 and 2 on the pair that armed it";
        case 2:
            if (s1 == s2 && s2 != 7) return {};
            return "a respin of reel 2 holds reels 0 and 1 on the pair other than 7 that armed it";
        default:
            if (s2 == 7) return {};
            return "a respin of reels 0 and 2 holds reel 1 on the 7 that armed it";
    }
}

}  // namespace

bool stop_modes_possible(int machine, std::span<const bool> hueco) {
    const MachineInfo& info = machine_info(machine);
    const auto at = [&](std::size_t r) { return r < hueco.size() && hueco[r]; };
    for (std::size_t r = 0; r < hueco.size(); ++r) {
        if (hueco[r] && info.is_multiplier_reel(static_cast<int>(r)))
            return false;  // no stop mode of its own
    }
    switch (info.traits.stop_rule) {
        case StopRule::OnSymbols:
            return std::find(hueco.begin(), hueco.end(), true) == hueco.end();
        case StopRule::LinesStaggered:
            // The patterns (F, off, on), (off, on, F), (on, F, on), (off, F, off) never put the first wheel
            // between symbols while the third stops on one.
            return !(at(0) && !at(2));
        default:
            return true;
    }
}

std::string unreachable_window(int machine, std::span<const int> cells, const WeightTable& table,
                               int spinfree, int respin) {
    if (!valid_machine(machine)) return "there is no machine " + std::to_string(machine) + " (1 to 9)";
    const MachineInfo& info = machine_info(machine);
    const std::size_t want = static_cast<std::size_t>(3 * info.reels);
    if (cells.size() != want) {
        return "machine " + std::to_string(machine) + " has " + std::to_string(info.reels) +
               " reels, so its window has " + std::to_string(want) + " cells, not " +
               std::to_string(cells.size());
    }
    std::array<bool, 4> hueco{};
    for (int r = 0; r < info.reels; ++r) {
        const bool multi = info.is_multiplier_reel(r);
        const int top = multi ? info.n_multi : info.n_symbol;
        const std::size_t first = static_cast<std::size_t>(3 * r);
        for (std::size_t row = 0; row < 3; ++row) {
            const int v = cells[first + row];
            if (v < 0 || v > top) {
                return "cell " + std::to_string(first + row) + " (" + reel_name(r) + ", row " +
                       std::to_string(row) + "): " + std::to_string(v) + " is not " +
                       (multi ? "a multiplier id" : "a symbol") + " of machine " + std::to_string(machine) +
                       " (1 to " + std::to_string(top) + ", 0 for a blank)";
            }
        }
        const int a = cells[first], b = cells[first + 1], c = cells[first + 2];
        const bool on_symbol = a == 0 && b != 0 && c == 0;
        const bool between = a != 0 && b == 0 && c != 0;
        if (!on_symbol && !between) {
            return reel_name(r) + " shows " + std::to_string(a) + "," + std::to_string(b) + "," +
                   std::to_string(c) + ": a reel stops on a symbol (0,s,0) or between two symbols (a,0,b)";
        }
        hueco[static_cast<std::size_t>(r)] = between;
        if (between && (info.traits.stop_rule == StopRule::OnSymbols || multi)) {
            return reel_name(r) + " of machine " + std::to_string(machine) +
                   " always stops on a symbol, never between two";
        }
        for (int v : {a, b, c}) {
            if (v != 0 && !can_draw(table, r, v)) {
                return reel_name(r) + " of machine " + std::to_string(machine) + " never draws " +
                       (multi ? "multiplier " : "symbol ") + std::to_string(v) + " (it has no weight there)";
            }
        }
    }
    if (!stop_modes_possible(machine,
                             std::span<const bool>(hueco.data(), static_cast<std::size_t>(info.reels)))) {
        return "machine " + std::to_string(machine) +
               " never stops reel 0 between two symbols while reel 2 stops on a symbol";
    }
    if (respin_pending(machine, spinfree, respin)) return respin_hold_problem(cells, respin);
    // Machine 4's free spins come from a 7, 8 or 9 on the middle wheel, which then stands until they end.
    if (info.traits.free_spins && spinfree > 0 && !wheel_turns(machine, spinfree, respin, 1)) {
        const int s2 = cells[4];
        if (s2 < 7 || s2 > 9)
            return "during free spins machine 4 holds reel 1 on the 7, 8 or 9 that gave them";
    }
    return {};
}

}  // namespace zel
