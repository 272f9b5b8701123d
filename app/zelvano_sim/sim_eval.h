// zelvano-sim eval: one stopped window scored by the game's own rules, as one JSON object.
#pragma once

#include <ostream>

#include "app/zelvano_sim/sim_options.h"

namespace zel::sim {

// Scores o.window on o.machine from the free spins (o.free_spins) or the respin (o.respin) the spin
// starts with. Writes the JSON object and returns 0, or writes one line to `err` and returns 2 when the
// window is not one the machine's wheels can stop on (or --table is not a weight text).
int eval_window(const SimOptions& o, std::ostream& out, std::ostream& err);

}  // namespace zel::sim
