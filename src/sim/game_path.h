// Paid spins played through the whole game, headless: the slot screen scene with its controller, the
// reel set turning frame by frame, the load and row sensors, the evaluation hand-off and the controller's
// win transfer, on auto-spin. What it pays is read from the player's balance, so every step between the
// rules and the coins is in the measurement. It also watches each spin's window and stop modes, to hold
// the turning wheels to the chances the exact par sheet assumes.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "sim/bonus_values.h"
#include "sim/figures.h"
#include "sim/spin_tallies.h"
#include "slots/rules/weight_table.h"

namespace zel::sim {

struct GameOptions {
    std::int64_t spins = 1000;
    std::uint64_t seed = 1;
    std::optional<int> bet;             // a ladder bet; machine 9 always opens at the lowest
    std::int64_t balance = 1000000000;  // enough that the threshold stays at 25 for a run
    int level = 1;
    BanknotePlayer player = BanknotePlayer::Best;  // how the banknote offers are answered
    std::function<void(double)> progress;
};

// How the turning wheels' cells and stop modes came out against the exact chances.
struct WheelCheck {
    int reel = 0;
    std::int64_t stops = 0, hueco = 0;  // stops of this wheel while turning, of them between symbols
    std::int64_t misshapen = 0;         // stops whose window is not one symbol in the middle row, or two
                                        // in the outer rows, as the stop mode says
    double hueco_expected = 0;          // the exact chance of a stop between symbols (at the thresholds seen)
    std::vector<std::int64_t> cells;    // cells seen by value
    std::vector<double> cells_expected;  // the exact chance of each value
    double chi_square = 0;
    int dof = 0;
    double p_value = 1;
};

struct GameReport {
    int machine = 0;
    GameOptions options;
    int bet = 0;
    WeightTable table;  // the weights the machine opened with
    SpinTallies tallies;
    Figures figures;
    std::map<int, std::int64_t> thresholds;  // balance threshold of the paid spins, by count
    std::vector<std::int64_t> balance_path;  // balance after each paid spin (the first entry: before)
    std::vector<WheelCheck> wheels;
    std::int64_t spins_seen = 0;           // every spin, chained ones included
    std::int64_t held_wheel_changes = 0;   // a wheel that should hold but showed other cells
    std::int64_t transfer_mismatches = 0;  // paid spins whose credit differs from the rules' pay
    std::int64_t frames = 0;
    double virtual_seconds = 0;
    double seconds = 0;
    double spins_per_second = 0;
    bool finished = true;  // false when the game stopped spinning before the end
};

GameReport run_game_path(int machine, const GameOptions& options);

}  // namespace zel::sim
