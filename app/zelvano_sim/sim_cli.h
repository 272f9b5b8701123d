// The zelvano-sim command line: `par`, `run`, `game` and `eval`, their options and the help text.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace zel::sim {

// Runs one command line (without the program name). Reports go to `out`, diagnostics and the progress
// bar (only when `terminal`) to `err`. Returns the exit status: 0, 1 when the work failed, 2 for a
// command line that is not understood.
int run_sim_cli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool terminal);

std::string sim_help();

}  // namespace zel::sim
