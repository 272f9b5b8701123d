// Exact values of the bonus games from their draw rules.
#include "sim/bonus_values.h"

#include <algorithm>
#include <map>

#include "bonus/rules/banknote_offer.h"
#include "bonus/rules/hydra_rules.h"

namespace zel::sim {
namespace {

constexpr std::size_t kPositions = kDrawOrder.size();

// The chance that position i takes its banknote when visited: a draw from 1..100 below its threshold.
double take_chance(std::size_t i) {
    return (kDrawThreshold[i] - 1) / 100.0;
}

// From draw position `pos` with the banknotes in `taken` gone, `need` more to take: every way the visits
// can go, summed by the offer's value. The visits go round until something is taken, so a full round
// without a take only repeats the state; dividing by the chance of some take removes those rounds.
void walk(unsigned taken, std::size_t pos, int need, int value, double p, std::map<int, double>& out) {
    if (need == 0) {
        out[value] += p;
        return;
    }
    double none = 1;  // no take so far on this round
    std::array<double, kPositions> first{};
    for (std::size_t k = 0; k < kPositions; ++k) {
        const std::size_t i = (pos + k) % kPositions;
        const auto note = static_cast<unsigned>(kDrawOrder[i]);
        if (taken & (1u << note)) continue;
        first[k] = none * take_chance(i);
        none *= 1 - take_chance(i);
    }
    const double some = 1 - none;
    if (some <= 0) return;
    for (std::size_t k = 0; k < kPositions; ++k) {
        if (first[k] <= 0) continue;
        const std::size_t i = (pos + k) % kPositions;
        const auto note = static_cast<unsigned>(kDrawOrder[i]);
        walk(taken | (1u << note), (i + 1) % kPositions, need - 1,
             value + kBanknoteMultiplier[static_cast<std::size_t>(note)], p * first[k] / some, out);
    }
}

}  // namespace

std::string_view player_name(BanknotePlayer p) {
    return p == BanknotePlayer::First ? "first" : "best";
}

std::vector<OfferValue> banknote_offer_distribution() {
    std::map<int, double> spread;
    // The offer's size: a draw from 1..100, up to 35 two banknotes, up to 82 three, else four.
    walk(0, 0, 2, 0, 0.35, spread);
    walk(0, 0, 3, 0, 0.47, spread);
    walk(0, 0, 4, 0, 0.18, spread);
    std::vector<OfferValue> out;
    for (const auto& [v, p] : spread) out.push_back({v, p});
    return out;
}

namespace {

BanknotePolicy solve_banknote_policy(BanknotePlayer player) {
    const std::vector<OfferValue> offer = banknote_offer_distribution();
    double mean = 0, second = 0;
    for (const OfferValue& o : offer) {
        mean += o.p * o.multi_bet;
        second += o.p * o.multi_bet * o.multi_bet;
    }
    BanknotePolicy policy;
    policy.player = player;
    if (player == BanknotePlayer::First) {
        policy.accept_at.fill(0);
        policy.mean = mean;
        policy.second = second;
        policy.offers_seen = 1;
        return policy;
    }
    // Backward from the last offer, which is taken whatever it is: an earlier offer is worth taking when
    // it is at least what going on is worth.
    double value = mean, value2 = second, seen = 1;
    policy.accept_at[kBanknoteOffers - 1] = 0;
    for (int k = kBanknoteOffers - 2; k >= 0; --k) {
        policy.accept_at[static_cast<std::size_t>(k)] = value;
        double v = 0, v2 = 0, go_on = 0;
        for (const OfferValue& o : offer) {
            if (o.multi_bet >= value) {
                v += o.p * o.multi_bet;
                v2 += o.p * o.multi_bet * o.multi_bet;
            } else {
                go_on += o.p;
            }
        }
        value = v + go_on * value;
        value2 = v2 + go_on * value2;
        seen = 1 + go_on * seen;
    }
    policy.mean = value;
    policy.second = value2;
    policy.offers_seen = seen;
    return policy;
}

}  // namespace

BanknotePolicy banknote_policy(BanknotePlayer player) {
    // Worked out once: every Monte Carlo block and every sheet of machine 9 asks again.
    static const BanknotePolicy first = solve_banknote_policy(BanknotePlayer::First);
    static const BanknotePolicy best = solve_banknote_policy(BanknotePlayer::Best);
    return player == BanknotePlayer::First ? first : best;
}

BanknotePolicy banknote_policy(const BonusModel& model) {
    return banknote_policy(model.stand_ins ? BanknotePlayer::First : model.player);
}

HydraValue hydra_value(const BonusModel& model) {
    HydraValue h;
    if (model.stand_ins) {
        h.spread = {{1, 1.0}};
        return h;
    }
    h.mean = 0;
    h.second = 0;
    for (const HydraFactor& f : hydra_factor_distribution()) {
        h.spread.emplace_back(f.factor, f.probability);
        h.mean += f.probability * f.factor;
        h.second += f.probability * f.factor * f.factor;
    }
    return h;
}

}  // namespace zel::sim
