// The reel set's bookkeeping between the spins of a chain, as plain functions: which wheels turn, machine
// 8's free spin taken at the start, the respin cleared after the stops, and what an evaluation asks of
// the reel set afterwards. It follows SLOT_1's spin sequence and PREMIOS_SLOT's hand-off step for step;
// the game-path run is the check that the two stay the same machine.
#pragma once

#include <array>

#include "slots/rules/evaluation.h"

namespace zel::sim {

struct ReelSetState {
    int SPINFREE = 0;     // free spins left; on machine 7 a 1 with RESPIN set is a pending respin
    int RESPIN = -1;      // reel to respin (3 = reels 0 and 2), -1 none
    bool BONUS_ = false;  // the hydra bonus was started
};

enum class SpinKind { Paid, Free, Respin };

// What the start of a spin settles before any wheel turns.
struct SpinStart {
    SpinKind kind = SpinKind::Paid;
    int freeold = 0;              // SPINFREE as the spin began
    std::array<bool, 4> turns{};  // wheel r turns (and is redrawn) in this spin
};

// Defined in the header, as the Monte Carlo and the exact solver run them for every spin they play.
namespace detail {

inline bool respin_pending(int machine, const ReelSetState& s) {
    return machine == 7 && s.SPINFREE == 1 && s.RESPIN >= 0 && s.RESPIN <= 3;
}

}  // namespace detail

// The wheels that turn in a spin from `state` on a machine with `reels` wheels.
inline std::array<bool, 4> turning_wheels(int machine, const ReelSetState& state, int reels) {
    std::array<bool, 4> t{};
    for (int r = 0; r < reels && r < 4; ++r) {
        bool turns = true;
        if (machine == 8) {
            turns = true;
        } else if (detail::respin_pending(machine, state)) {
            turns = state.RESPIN == 3 ? (r == 0 || r == 2) : r == state.RESPIN;
        } else {
            // During free spins the middle wheel holds its symbols.
            turns = r != 1 || state.SPINFREE == 0;
        }
        t[static_cast<std::size_t>(r)] = turns;
    }
    return t;
}

// Starts a spin: records freeold, picks the turning wheels, and on machine 8 takes one free spin now;
// a respin is cleared (RESPIN = -1) as the game does once its wheels have stopped.
SpinStart begin_spin(int machine, ReelSetState& state, int reels);

// Applies an evaluation the way the game's evaluation hands it to the reel set.
inline void apply_evaluation(int machine, const SpinOutcome& e, ReelSetState& state) {
    if (e.end_respin) state.SPINFREE = 0;
    if (machine != 8 && e.free_spins != 0) state.SPINFREE += e.free_spins;
    if (e.respin >= 0) {
        state.SPINFREE = 1;
        state.RESPIN = e.respin;
    }
    if (e.hydra_bonus) {
        state.SPINFREE = 0;
        state.BONUS_ = true;
    }
    // Machine 8 adds its free spins only with a reported win (a scatter pair counts as one).
    if (machine == 8 && e.win && e.free_spins > 0) state.SPINFREE += e.free_spins;
}

// Whether the reel set chains another spin by itself.
inline bool chains(const ReelSetState& state) {
    return !state.BONUS_ && state.SPINFREE > 0;
}

}  // namespace zel::sim
