// The reel set's decisions at the start of a spin, asked of the machine's traits.
#include "slots/rules/spin_start.h"

#include "slots/rules/machine_catalogue.h"

namespace zel {

bool respin_pending(int machine, int spinfree, int respin) {
    return machine_traits(machine).respins && spinfree == 1 && respin >= 0 && respin <= 3;
}

bool wheel_turns(int machine, int spinfree, int respin, int wheel) {
    if (respin_pending(machine, spinfree, respin))
        return respin == 3 ? (wheel == 0 || wheel == 2) : wheel == respin;
    if (!machine_traits(machine).holds_middle_wheel) return true;
    return wheel != 1 || spinfree == 0;
}

int free_spins_taken_at_start(int machine, int spinfree) {
    return machine_traits(machine).scatters && spinfree >= 1 ? 1 : 0;
}

}  // namespace zel
