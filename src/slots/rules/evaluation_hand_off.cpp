// The evaluation's requests to the reel set, applied in the evaluation's order.
#include "slots/rules/evaluation_hand_off.h"

#include "slots/rules/machine_catalogue.h"

namespace zel {

// Turns an evaluation into the state carried to the next spin: free_spin_grant settles how many
// free spins count, and after_hand_off adds them before or after the respin and bonus steps.
FreeSpinGrant free_spin_grant(int machine, const Evaluation& e) {
    FreeSpinGrant g;
    g.with_win = machine_traits(machine).scatters;
    g.count = g.with_win && !e.win ? 0 : e.free_spins;
    g.banner = g.count > 0 && e.free_spins_banner;
    return g;
}

ChainState after_hand_off(int machine, const Evaluation& e, ChainState s) {
    const FreeSpinGrant grant = free_spin_grant(machine, e);
    if (e.end_respin) s.SPINFREE = 0;
    if (!grant.with_win) s.SPINFREE += grant.count;
    // A respin sets SPINFREE to 1 outright, so it must follow the end_respin reset, which would
    // otherwise wipe it.
    if (e.respin >= 0) {
        s.SPINFREE = 1;
        s.RESPIN = e.respin;
    }
    if (e.hydra_bonus) {
        s.SPINFREE = 0;
        s.BONUS_ = true;
    }
    if (grant.with_win && grant.count > 0) s.SPINFREE += grant.count;
    return s;
}

}  // namespace zel
