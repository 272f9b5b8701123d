// The figures of a par sheet, as the exact computation, the Monte Carlo and the game-path run all report
// them: per paid spin, in bet multiples, with the features a paid spin leads to counted in it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/bonus_values.h"
#include "slots/rules/bet_ladder.h"

namespace zel::sim {

// A figure and the half width of its 95 % confidence interval (0 for an exact figure).
struct Estimate {
    double value = 0;
    double half_width = 0;
    // Inside the interval, allowing for rounding in the last digits of an exact figure.
    bool contains(double x) const {
        return std::abs(x - value) <= half_width + 1e-9 * std::max(1.0, std::abs(x));
    }
};

struct RowFigures {
    int row = 0;
    float prize = 0;       // the row's value in bet multiples
    Estimate base_chance;  // winning lines on this row per paid spin, its own lines only
    Estimate lines;        // winning lines on this row per paid spin, free spins and respins included
    Estimate rtp;          // return from this row's lines per paid spin
};

struct Figures {
    Estimate rtp;  // return to player per paid spin: all of the below
    Estimate rtp_base, rtp_free, rtp_respin, rtp_bonus;
    Estimate hit_frequency;       // a paid spin pays anything (its free spins, respins and bonuses included)
    Estimate base_hit_frequency;  // a paid spin's own lines pay
    Estimate sd;                  // standard deviation of the pay per paid spin
    Estimate free_spin_trigger;   // a paid spin awards free spins
    Estimate respin_trigger;      // a paid spin arms a respin
    Estimate hydra;               // hydra bonuses per paid spin (from the spin or its respin)
    Estimate banknote;            // banknote offer bonuses per paid spin
    Estimate free_spins;          // free spins played per paid spin
    Estimate respins;             // respins played per paid spin
    Estimate free_chain;          // mean free spins of a chain, once triggered
    Estimate respin_chain;        // mean respins of a chain, once triggered
    std::vector<RowFigures> rows;
};

// How the pay of a spin is counted: in bet multiples (every bet from 50 up pays exactly that), or in
// whole coins at a given bet, as the controller rounds them, divided by the bet.
struct PayRule {
    std::optional<int> bet;
    // The pay of a win of `bet_multiples`.
    double pay(double bet_multiples) const;
    // The same for a win in hundredths of the bet: pay_hundredths(llround(x * 100)) is pay(x).
    double pay_hundredths(std::int64_t hundredths) const {
        if (bet && *bet > 0) return static_cast<double>(coins_for_hundredths(hundredths, *bet)) / *bet;
        return static_cast<double>(hundredths) / 100.0;
    }
    std::string describe() const;
};

// Widens the intervals of sampled figures to what the exact figures' own spread gives n paid spins,
// where that is wider: the return by the exact standard deviation, the chances as binomial ones. A short
// run rarely sees the rarest large prizes, so its own spread understates the return's uncertainty.
void use_exact_spread(Figures& sampled, const Figures& exact, std::int64_t n);

// The volatility class of a machine from its standard deviation per paid spin (bet multiples).
std::string_view volatility_class(double sd);

// Which figures a machine has at all (a machine without free spins shows no free-spin figures).
struct FeatureSet {
    bool free_spins = false, respins = false, hydra = false, banknote = false;
};
FeatureSet machine_features(int machine);

}  // namespace zel::sim
