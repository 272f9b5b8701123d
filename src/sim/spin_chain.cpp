// The start of a spin, kept out of line: inlined into the Monte Carlo's loop its result went through
// memory in a way that stalled every spin.
#include "sim/spin_chain.h"

namespace zel::sim {

SpinStart begin_spin(int machine, ReelSetState& state, int reels) {
    SpinStart s;
    s.freeold = state.SPINFREE;
    const bool respin = detail::respin_pending(machine, state);
    s.kind = state.SPINFREE == 0 ? SpinKind::Paid : (respin ? SpinKind::Respin : SpinKind::Free);
    s.turns = turning_wheels(machine, state, reels);
    if (machine == 8 && state.SPINFREE >= 1) state.SPINFREE -= 1;
    if (respin) state.RESPIN = -1;
    return s;
}

}  // namespace zel::sim
