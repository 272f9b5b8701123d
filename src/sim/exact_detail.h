// What the exact computations add up per paid spin before it becomes a par sheet; shared by the general
// chain solver and machine 8's reel-folding count.
#pragma once

#include <vector>

#include "sim/exact_par.h"
#include "sim/figures.h"

namespace zel::sim::detail {

// Expected values over a paid spin and everything it leads to, or over the rest of a chain from a state.
struct ChainTotals {
    double pay = 0;   // E[pay]
    double pay2 = 0;  // E[pay^2]
    double zero = 1;  // P(pay = 0)
    double base = 0, free = 0, respin = 0, bonus = 0;
    double free_spins = 0, respins = 0, hydra = 0, banknote = 0;
    std::vector<double> row_lines, row_pay;  // by prize row
};

// Figures only the paid spin itself has.
struct PaidExtras {
    double base_hit = 0;
    double free_trigger = 0;
    double respin_trigger = 0;
    std::vector<double> base_row_lines;
};

Figures to_figures(int machine, const ChainTotals& t, const PaidExtras& x);

// Machine 8: every wheel turns in free spins, so a free spin's chances never depend on the chain; the
// chain is a branching count solved in closed form.
void machine8_totals(const WeightTable& table, const ExactOptions& options, ChainTotals& totals,
                     PaidExtras& extras);

}  // namespace zel::sim::detail
