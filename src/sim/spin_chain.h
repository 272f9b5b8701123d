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

// The wheels that turn in a spin from `state` on a machine with `reels` wheels.
std::array<bool, 4> turning_wheels(int machine, const ReelSetState& state, int reels);
// Starts a spin: records freeold, picks the turning wheels, and on machine 8 takes one free spin now;
// a respin is cleared (RESPIN = -1) as the game does once its wheels have stopped.
SpinStart begin_spin(int machine, ReelSetState& state, int reels);
// Applies an evaluation the way the game's evaluation hands it to the reel set.
void apply_evaluation(int machine, const SpinOutcome& e, ReelSetState& state);
// Whether the reel set chains another spin by itself.
bool chains(const ReelSetState& state);

}  // namespace zel::sim
