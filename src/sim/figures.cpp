// Pay counting, volatility classes and which features each machine has.
#include "sim/figures.h"

#include <cmath>

#include "slots/rules/bet_ladder.h"
#include "slots/rules/machine_catalogue.h"

namespace zel::sim {

double PayRule::pay(double bet_multiples) const {
    if (bet && *bet > 0) return static_cast<double>(coins_for(bet_multiples, *bet)) / *bet;
    // Every prize is a whole number of hundredths of the bet; this drops the binary noise of sums of
    // float line values.
    return static_cast<double>(std::llround(bet_multiples * 100.0)) / 100.0;
}

std::string PayRule::describe() const {
    if (bet) return "whole coins at bet " + std::to_string(*bet);
    return "bet multiples (whole coins at every bet from 50 up)";
}

void use_exact_spread(Figures& sampled, const Figures& exact, std::int64_t n) {
    if (n <= 0) return;
    constexpr double z = 1.959963984540054;
    const double root = std::sqrt(static_cast<double>(n));
    sampled.rtp.half_width = std::max(sampled.rtp.half_width, z * exact.sd.value / root);
    for (Estimate Figures::*chance :
         {&Figures::hit_frequency, &Figures::base_hit_frequency, &Figures::free_spin_trigger,
          &Figures::respin_trigger, &Figures::hydra, &Figures::banknote}) {
        const double p = (exact.*chance).value;
        (sampled.*chance).half_width =
            std::max((sampled.*chance).half_width, z * std::sqrt(p * (1 - p)) / root);
    }
}

std::string_view volatility_class(double sd) {
    // By the spread of one paid spin against its bet: the usual bands of a par sheet.
    if (sd < 2) return "low";
    if (sd < 5) return "medium";
    if (sd < 10) return "high";
    return "very high";
}

FeatureSet machine_features(int machine) {
    FeatureSet f;
    switch (machine_info(machine).id) {
        case 4:
        case 8:
            f.free_spins = true;
            break;
        case 7:
            f.respins = true;
            f.hydra = true;
            break;
        case 9:
            f.banknote = true;
            break;
        default:
            break;
    }
    return f;
}

}  // namespace zel::sim
