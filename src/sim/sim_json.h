// The tool's reports as JSON, for scripts and for the tests that read them back. An exact figure is a
// number; a sampled one an object {"value", "low", "high"} with its 95 % interval.
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "sim/exact_par.h"
#include "sim/game_path.h"
#include "sim/monte_carlo.h"

namespace zel::sim {

using Json = nlohmann::ordered_json;

Json figures_json(const Figures& f, bool sampled);
Json par_json(const ParSheet& sheet);
// The sheet at one threshold, with the table over every threshold when there is more than one.
Json par_json(const ParSheet& sheet, const std::vector<ParSheet>& thresholds);
Json monte_carlo_json(const McReport& report, const ParSheet* exact);
Json game_json(const GameReport& report, const ParSheet* exact);

}  // namespace zel::sim
