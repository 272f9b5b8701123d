// What an evaluation asks of the reel set, in the order the game hands it over, and what that leaves in
// the state the reel set carries to the next spin. The evaluation behaviour hands the free spins over by
// free_spin_grant; the evaluation tool works out the whole next state with after_hand_off.
#pragma once

#include "slots/rules/evaluation.h"

namespace zel {

// The reel set's state between spins.
struct ChainState {
    int SPINFREE = 0;     // free spins left; on machine 7 a 1 with RESPIN set is a pending respin
    int RESPIN = -1;      // reel to respin (3 = reels 0 and 2), -1 none
    bool BONUS_ = false;  // the hydra bonus was started
};

// The free spins an evaluation adds (negative: uses up) and when they are handed over: before the win is
// reported, whether or not a line won; or, on a scatter machine (8), with the win report, so only when
// the spin won.
struct FreeSpinGrant {
    int count = 0;
    bool banner = false;  // the free-spin banner shows (only ever with spins added)
    bool with_win = false;
};
FreeSpinGrant free_spin_grant(int machine, const Evaluation& e);

// The state after the hand-off, from the state as the spin was scored (machine 8's free spin already
// taken, a respin's RESPIN already cleared): a running respin ends, free spins are added or used up, a
// respin is armed, the hydra bonus starts.
ChainState after_hand_off(int machine, const Evaluation& e, ChainState s);

}  // namespace zel
