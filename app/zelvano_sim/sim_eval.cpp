// The eval command: the window is checked against what the wheels can show, scored by the evaluation the
// reel set calls, and the evaluation's requests are applied to the reel set's state by the hand-off rules
// the evaluation behaviour follows.
#include "app/zelvano_sim/sim_eval.h"

#include <charconv>
#include <cstdlib>
#include <string>

#include "sim/sim_json.h"
#include "slots/rules/default_weight_tables.h"
#include "slots/rules/evaluation.h"
#include "slots/rules/evaluation_hand_off.h"
#include "slots/rules/machine_catalogue.h"
#include "slots/rules/paylines.h"
#include "slots/rules/reachable_window.h"
#include "slots/rules/spin_start.h"
#include "slots/rules/weight_table.h"

namespace zel::sim {
namespace {

// The rules work in floats; print the shortest decimal that is the same float (0.2, not
// 0.20000000298023224).
double decimal(float v) {
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    if (ec != std::errc{}) return static_cast<double>(v);
    *end = '\0';
    return std::strtod(buf, nullptr);
}

std::string window_text(const std::vector<int>& cells) {
    std::string s;
    for (int c : cells) s += (s.empty() ? "" : ",") + std::to_string(c);
    return s;
}

}  // namespace

int eval_window(const SimOptions& o, std::ostream& out, std::ostream& err) {
    const int machine = *o.machine;
    const std::vector<int>& cells = *o.window;
    std::string why;
    const auto table =
        parse_weight_table(machine, o.table ? *o.table : std::string(default_weight_table(machine)), &why);
    if (!table) {
        err << "zelvano-sim: --table for machine " << machine << ": " << why << "\n";
        return 2;
    }

    // The reel set as the spin starts: machine 7's respin is SPINFREE 1 with RESPIN naming the reel.
    const int spinfree = o.respin ? 1 : o.free_spins.value_or(0);
    const int respin = o.respin.value_or(-1);
    why = unreachable_window(machine, cells, *table, spinfree, respin);
    if (!why.empty()) {
        err << "zelvano-sim: --window " << window_text(cells) << ": " << why << "\n";
        return 2;
    }

    // What the spin sequence does before it scores: machine 8 takes a free spin as its wheels start, a
    // respin is cleared once its wheels stop, and the evaluation still learns SPINFREE as it began.
    const int taken = free_spins_taken_at_start(machine, spinfree);
    const bool respin_spin = respin_pending(machine, spinfree, respin);
    const ChainState scored{spinfree - taken, respin_spin ? -1 : respin, false};
    SlotWindow window{};
    for (std::size_t i = 0; i < cells.size() && i < window.size(); ++i) window[i] = cells[i];
    const Evaluation e = evaluate(machine, window, scored.SPINFREE, spinfree);
    const FreeSpinGrant grant = free_spin_grant(machine, e);
    const ChainState state = after_hand_off(machine, e, scored);

    const int lines = scored_lines(machine);
    Json line_values = Json::array();
    Json winning = Json::array();
    Json counts = Json::array();
    for (int line = 0; line < lines; ++line) {
        const auto k = static_cast<std::size_t>(line);
        line_values.push_back(decimal(e.ganas[k]));
        if (e.win && e.ganas[k] != 0) {
            winning.push_back(line + 1);
            counts.push_back(e.numcomb[k]);
        }
    }
    const bool free_machine = machine_traits(machine).free_spins;
    Json free = Json::object();
    free["before"] = free_machine ? spinfree : 0;
    free["consumed"] = taken + (grant.count < 0 ? -grant.count : 0);
    free["added"] = grant.count > 0 ? grant.count : 0;
    free["left"] = free_machine ? state.SPINFREE : 0;
    free["banner"] = grant.banner;

    Json j = Json::object();
    j["machine"] = machine;
    j["window"] = cells;
    j["spin"] = respin_spin ? "respin" : (spinfree > 0 ? "free" : "paid");
    j["win"] = e.win ? decimal(e.total) : 0.0;
    j["lines"] = line_values;
    j["winning_lines"] = winning;
    if (machine_traits(machine).scatters) j["line_counts"] = counts;
    j["free_spins"] = free;
    j["respin"] = machine_traits(machine).respins && state.SPINFREE == 1 && state.RESPIN >= 0
                      ? Json(state.RESPIN)
                      : Json(nullptr);
    j["bonus"] = state.BONUS_ ? Json("hydra") : (e.banknote_bonus ? Json("banknote") : Json(nullptr));
    if (machine_traits(machine).scatters) j["scatters"] = e.scatters;
    out << j.dump() << "\n";
    return 0;
}

}  // namespace zel::sim
