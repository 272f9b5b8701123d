// The exact sheets one command works out, kept for the rest of the command: a sheet asked for again, or
// the sheet of a machine the balance threshold does not change asked for at another threshold, is
// solved once. Sheets are told apart by machine, weight table, threshold (where it matters), pay rule
// and bonus model; the thread count changes no figure.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <tuple>

#include "sim/exact_par.h"

namespace zel::sim {

class ParCache {
public:
    // exact_par(machine, table, threshold, options), solved at most once per distinct sheet.
    ParSheet sheet(int machine, const WeightTable& table, int threshold, const ExactOptions& options);
    int solved() const { return solved_; }  // sheets actually worked out

private:
    using Key = std::tuple<int, std::array<std::array<int, 11>, 4>, std::array<int, 4>, int, int,
                           std::optional<int>, BanknotePlayer, bool>;
    std::map<Key, ParSheet> sheets_;
    int solved_ = 0;
};

}  // namespace zel::sim
