// The parsed command line of zelvano-sim.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sim/bonus_values.h"

namespace zel::sim {

struct SimOptions {
    std::string command;  // "par", "run", "game", "eval" or "help"
    std::optional<int> machine, threshold, bet, threads, level;
    std::optional<std::vector<int>> window;  // eval: the window array, entry 3 * reel + row
    std::optional<int> free_spins, respin;   // eval: SPINFREE and RESPIN as the spin starts
    std::optional<std::int64_t> spins, balance;
    std::optional<std::uint64_t> seed;
    std::optional<std::string> table;  // a weight text in place of the machine's default
    std::optional<std::string> plot, histogram, balance_plot;
    BanknotePlayer player = BanknotePlayer::Best;
    bool json = false, all = false, stand_ins = false, no_progress = false, no_exact = false;
};

// Nothing, with the reason in `error`, when the command line is not understood or a value is out of
// range.
std::optional<SimOptions> parse_sim_options(const std::vector<std::string>& args, std::string& error);

}  // namespace zel::sim
