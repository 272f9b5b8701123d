// The reel set's chain bookkeeping, in the order the spin sequence and the evaluation's hand-off run it.
#include "sim/spin_chain.h"

namespace zel::sim {
namespace {

bool respin_pending(int machine, const ReelSetState& s) {
    return machine == 7 && s.SPINFREE == 1 && s.RESPIN >= 0 && s.RESPIN <= 3;
}

}  // namespace

std::array<bool, 4> turning_wheels(int machine, const ReelSetState& state, int reels) {
    std::array<bool, 4> t{};
    for (int r = 0; r < reels && r < 4; ++r) {
        bool turns = true;
        if (machine == 8) {
            turns = true;
        } else if (respin_pending(machine, state)) {
            turns = state.RESPIN == 3 ? (r == 0 || r == 2) : r == state.RESPIN;
        } else {
            // During free spins the middle wheel holds its symbols.
            turns = r != 1 || state.SPINFREE == 0;
        }
        t[static_cast<std::size_t>(r)] = turns;
    }
    return t;
}

SpinStart begin_spin(int machine, ReelSetState& state, int reels) {
    SpinStart s;
    s.freeold = state.SPINFREE;
    const bool respin = respin_pending(machine, state);
    s.kind = state.SPINFREE == 0 ? SpinKind::Paid : (respin ? SpinKind::Respin : SpinKind::Free);
    s.turns = turning_wheels(machine, state, reels);
    if (machine == 8 && state.SPINFREE >= 1) state.SPINFREE -= 1;
    if (respin) state.RESPIN = -1;
    return s;
}

void apply_evaluation(int machine, const SpinOutcome& e, ReelSetState& state) {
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

bool chains(const ReelSetState& state) {
    return !state.BONUS_ && state.SPINFREE > 0;
}

}  // namespace zel::sim
