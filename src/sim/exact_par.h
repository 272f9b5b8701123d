// The exact par sheet of a machine: every window a paid spin can stop on, with its chance, scored by the
// game's evaluation; free-spin chains and respins solved as the chain of states they go through; the
// bonus games valued from their draw rules. No sampling anywhere.
#pragma once

#include <stdexcept>
#include <string>

#include "sim/bonus_values.h"
#include "sim/figures.h"
#include "slots/rules/weight_table.h"

namespace zel::sim {

struct ExactOptions {
    PayRule pay;
    BonusModel bonus;
    int threads = 0;  // 0: every core
};

struct ParSheet {
    int machine = 0;
    int threshold = 0;  // inthuerco the sheet is for (machines 8 and 9 use their own fixed values)
    ExactOptions options;
    Figures figures;
    BanknotePolicy banknote_first, banknote_best;  // machine 9: both players' values (bet multiples)
    HydraValue hydra;                              // machine 7: the factor the bonus multiplies by
    double seconds = 0;                            // time taken
};

// A machine whose figures cannot be worked out (free spins that would on average never end).
class ParError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

ParSheet exact_par(int machine, const WeightTable& table, int threshold, const ExactOptions& options = {});

}  // namespace zel::sim
