// What the start of a spin settles from the reel set's SPINFREE and RESPIN, before any wheel turns:
// whether it is a respin of machine 7, which wheels turn, and the free spin machine 8 takes at once.
// The reel set and the evaluation tool both ask these, so a window is judged by the same wheels that
// the game turns.
#pragma once

namespace zel {

// Machine 7 with a respin armed (SPINFREE 1 and RESPIN 0..3).
bool respin_pending(int machine, int spinfree, int respin);

// Whether wheel `wheel` (0-based) turns in a spin started from SPINFREE and RESPIN. A respin turns only
// the named wheel (both outer ones for 3); during free spins the middle wheel holds its symbols, except on
// a machine that turns every wheel (machine 8).
bool wheel_turns(int machine, int spinfree, int respin, int wheel);

// Free spins used up as the wheels start: 1 while any are left on a scatter machine (machine 8); 0 on
// the others, whose free spins the evaluation uses up.
int free_spins_taken_at_start(int machine, int spinfree);

}  // namespace zel
