// What the two bonus games are worth, from their own draw rules: the hydra bonus in units of its
// starting amount, the banknote offers in bet multiples for a player who takes the first offer and for
// one who plays each offer the best way. Both the exact par sheet and the Monte Carlo use these, so a
// bonus is valued the same way in both.
#pragma once

#include <array>
#include <string_view>
#include <vector>

namespace zel::sim {

// How the bonuses are played and valued.
enum class BanknotePlayer { First, Best };
struct BonusModel {
    BanknotePlayer player = BanknotePlayer::Best;
    // The bonus games' early stand-ins: the hydra bonus pays its starting amount, the banknote panel takes
    // the first offer.
    bool stand_ins = false;
};
std::string_view player_name(BanknotePlayer p);  // "first", "best"

// One value of a banknote offer (the sum of its multipliers) and its chance.
struct OfferValue {
    int multi_bet = 0;
    double p = 0;
};
// The exact spread of one offer over the size draw and the turns of the draw positions.
std::vector<OfferValue> banknote_offer_distribution();

inline constexpr int kBanknoteOffers = 4;
// A way of playing the four offers: offer k (0..2) is accepted when it is worth at least accept_at[k];
// the fourth is always accepted.
struct BanknotePolicy {
    BanknotePlayer player = BanknotePlayer::Best;
    std::array<double, kBanknoteOffers> accept_at{};
    double mean = 0;         // expected accepted multi_bet
    double second = 0;       // its second moment
    double offers_seen = 0;  // expected number of offers drawn
};
// The first-offer player, or the best one found by backward induction from the last offer.
BanknotePolicy banknote_policy(BanknotePlayer player);
// The policy the model plays (the stand-in takes the first offer).
BanknotePolicy banknote_policy(const BonusModel& model);

// The hydra bonus: final amount / starting amount.
struct HydraValue {
    double mean = 1;
    double second = 1;
    std::vector<std::pair<int, double>> spread;  // factor, chance
};
HydraValue hydra_value(const BonusModel& model);

}  // namespace zel::sim
