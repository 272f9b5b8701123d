// The reel set's decisions at the start of a spin.
#include "slots/rules/spin_start.h"

namespace zel {

bool respin_pending(int machine, int spinfree, int respin) {
    return machine == 7 && spinfree == 1 && respin >= 0 && respin <= 3;
}

bool wheel_turns(int machine, int spinfree, int respin, int wheel) {
    if (machine == 8) return true;
    if (respin_pending(machine, spinfree, respin)) return respin == 3 ? (wheel == 0 || wheel == 2) : wheel == respin;
    return wheel != 1 || spinfree == 0;
}

int free_spins_taken_at_start(int machine, int spinfree) {
    return machine == 8 && spinfree >= 1 ? 1 : 0;
}

}  // namespace zel
