// The tool's reports as text for people: the par sheet, the threshold table, the Monte Carlo and
// game-path figures with their intervals (and, when given, the exact figures beside them), and the
// nine-machine table in Markdown.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "sim/exact_par.h"
#include "sim/game_path.h"
#include "sim/monte_carlo.h"

namespace zel::sim {

// `timing` adds how long the sheet took (left out where the text must come out the same every run).
void print_par(std::ostream& out, const ParSheet& sheet, bool timing = true);
// One row per threshold 12..25.
void print_threshold_table(std::ostream& out, int machine, const std::vector<ParSheet>& sheets);
void print_monte_carlo(std::ostream& out, const McReport& report, const ParSheet* exact);
void print_game(std::ostream& out, const GameReport& report, const ParSheet* exact);

// The nine machines at two thresholds, as a Markdown document headed by the command that made it.
struct MachineRow {
    ParSheet low, high;                // thresholds 12 and 25
    ParSheet lowest_bet;               // threshold 25 in whole coins at bet 25
    std::vector<ParSheet> thresholds;  // 12..25, or one sheet where the threshold does not matter
};
struct AllMachines {
    std::vector<MachineRow> rows;
    ParSheet hydra_start_only;  // machine 7 with the hydra bonus paying its starting amount
    ParSheet banknote_first;    // machine 9 with the first offer taken
    std::string command;
};
void print_all_markdown(std::ostream& out, const AllMachines& all);

}  // namespace zel::sim
