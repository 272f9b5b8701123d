// The exact par sheet on small hand-made machines whose figures are worked out by hand, on a small
// machine 8 against scoring every window with evaluate(), and the bonus games' values.
#include "sim/exact_par.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "bonus/rules/banknote_offer.h"
#include "sim/reel_model.h"
#include "slots/rules/evaluation.h"

namespace zel::sim {
namespace {

WeightTable hand_table(int machine, const char* text) {
    std::string why;
    const auto t = parse_weight_table(machine, text, &why);
    EXPECT_TRUE(t) << why;
    return *t;
}

// Machine 4's rules on three tiny reels: the first always shows 1, the middle 1 or the free-spin symbol
// 9 (five free spins) half and half, the last 1 or 2 half and half. At threshold 12 each wheel stops
// between symbols (a blank on the line) with chance 11/99 = 1/9.
//
// By hand: a spin pays only with all three wheels on a symbol, (8/9)^2 for the outer ones; then 1-x-1
// pays 1 and 1-x-2 pays 0.5 (two bars, or 9 as a wild without multiplier), so the outer wheels are worth
// Y with P(Y=1) = P(Y=0.5) = 32/81, E[Y] = 16/27, E[Y^2] = 40/81. The middle on 9 (chance 4/9) holds for
// five free spins that pay Y each; on 1 (4/9) the spin pays Y; a blank (1/9) pays nothing.
TEST(ExactPar, HandMadeMachineWithAFreeSpinChain) {
    const WeightTable t = hand_table(4, "1;0:0:0:0:0:0:0:0:2;0:2");
    const ParSheet s = exact_par(4, t, 12);
    const Figures& f = s.figures;
    const double ey = 16.0 / 27, ey2 = 40.0 / 81, trigger = 4.0 / 9;
    EXPECT_NEAR(f.rtp.value, trigger * 6 * ey + 4.0 / 9 * ey, 1e-12);  // 448/243
    EXPECT_NEAR(f.rtp.value, 448.0 / 243, 1e-12);
    EXPECT_NEAR(f.rtp_free.value, trigger * 5 * ey, 1e-12);
    EXPECT_NEAR(f.rtp_base.value, 512.0 / 729 * 0.75, 1e-12);
    EXPECT_NEAR(f.free_spin_trigger.value, trigger, 1e-12);
    EXPECT_NEAR(f.free_spins.value, trigger * 5, 1e-12);
    EXPECT_NEAR(f.free_chain.value, 5, 1e-12);
    EXPECT_NEAR(f.base_hit_frequency.value, 512.0 / 729, 1e-12);
    const double miss = 17.0 / 81;
    EXPECT_NEAR(f.hit_frequency.value, trigger * (1 - std::pow(miss, 6)) + 4.0 / 9 * 64 / 81, 1e-12);
    // Six Y's after a trigger: E[(sum)^2] = 6 E[Y^2] + 30 E[Y]^2.
    const double second = trigger * (6 * ey2 + 30 * ey * ey) + 4.0 / 9 * ey2;
    EXPECT_NEAR(f.sd.value, std::sqrt(second - f.rtp.value * f.rtp.value), 1e-12);
    // Row 5 (1 bet) is 1-x-1; row 6 (half a bet) is 1-x-2.
    EXPECT_NEAR(f.rows[5].base_chance.value, 256.0 / 729, 1e-12);
    EXPECT_NEAR(f.rows[6].lines.value, 256.0 / 729 + trigger * 5 * 32.0 / 81, 1e-12);
}

// Machine 7's rules on tiny reels: the first always 1, the middle 1 or 7, the last 1 or 2 (machine 7
// always stops on symbols). 1-1-1 pays 2; 1-1-2 respins the last wheel (1-1-1 then pays 2); 1-7-1 is the
// hydra bonus on a start of 2; 1-7-2 respins the outer wheels, which give 1-7-1 (the bonus) half the time.
TEST(ExactPar, HandMadeMachineWithRespinsAndTheHydraBonus) {
    const WeightTable t = hand_table(7, "1;0:0:0:0:0:0:2;0:2");
    for (bool stand_ins : {true, false}) {
        SCOPED_TRACE(stand_ins ? "stand-ins" : "the hydra's rules");
        ExactOptions o;
        o.bonus.stand_ins = stand_ins;
        const ParSheet s = exact_par(7, t, 25, o);
        const HydraValue h = hydra_value(o.bonus);
        const Figures& f = s.figures;
        EXPECT_NEAR(f.rtp.value, 0.75 + 0.75 * h.mean, 1e-12);
        EXPECT_NEAR(f.rtp_base.value, 0.5, 1e-12);
        EXPECT_NEAR(f.rtp_respin.value, 0.25, 1e-12);
        EXPECT_NEAR(f.rtp_bonus.value, 0.75 * h.mean, 1e-12);
        EXPECT_NEAR(f.respin_trigger.value, 0.5, 1e-12);
        EXPECT_NEAR(f.respin_chain.value, 1, 1e-12);
        EXPECT_NEAR(f.hydra.value, 3.0 / 8, 1e-12);
        EXPECT_NEAR(f.hit_frequency.value, 0.75, 1e-12);
        const double second = 1.5 + 1.5 * h.second;
        EXPECT_NEAR(f.sd.value, std::sqrt(second - f.rtp.value * f.rtp.value), 1e-12);
    }
}

// Machine 8 on reels of symbol 1 (12 in 16), the wild 9 (3 in 16) and the scatter (1 in 16): its paid
// spin's figures against scoring each of its 20,736 windows with evaluate().
TEST(ExactPar, MachineEightsFoldedCountMatchesEveryWindowScored) {
    const char* reel = "11:11:11:11:11:11:11:11:14:16";
    const std::string text = std::string(reel) + ";" + reel + ";" + reel + ";" + reel;
    const WeightTable t = hand_table(8, text.c_str());
    for (std::optional<int> bet : {std::optional<int>{}, std::optional<int>{25}}) {
        ExactOptions o;
        o.pay.bet = bet;
        const ParSheet s = exact_par(8, t, 25, o);

        std::array<CellDistribution, 4> d;
        for (int r = 0; r < 4; ++r) d[static_cast<std::size_t>(r)] = cell_distribution(t, r);
        double base = 0, hit = 0, trigger = 0;
        for (const StopPattern& p : stop_patterns(8, 25)) {
            // Each wheel: a symbol in the middle row, or two in the outer rows.
            std::array<std::vector<std::pair<std::array<int, 3>, double>>, 4> ways;
            for (std::size_t r = 0; r < 4; ++r) {
                for (int a : d[r].values()) {
                    if (!p.hueco[r]) {
                        ways[r].push_back({{0, a, 0}, d[r].p[static_cast<std::size_t>(a)]});
                        continue;
                    }
                    for (int b : d[r].values()) {
                        ways[r].push_back(
                            {{a, 0, b},
                             d[r].p[static_cast<std::size_t>(a)] * d[r].p[static_cast<std::size_t>(b)]});
                    }
                }
            }
            for (const auto& [w0, p0] : ways[0]) {
                for (const auto& [w1, p1] : ways[1]) {
                    for (const auto& [w2, p2] : ways[2]) {
                        for (const auto& [w3, p3] : ways[3]) {
                            SlotWindow w{};
                            for (std::size_t row = 0; row < 3; ++row) {
                                w[row] = w0[row];
                                w[3 + row] = w1[row];
                                w[6 + row] = w2[row];
                                w[9 + row] = w3[row];
                            }
                            const double q = p.p * p0 * p1 * p2 * p3;
                            const Evaluation e = evaluate(8, w, 0, 0);
                            const double pay = e.win ? o.pay.pay(e.total) : 0;
                            base += q * pay;
                            if (pay > 0) hit += q;
                            if (e.win && e.free_spins > 0) trigger += q;
                        }
                    }
                }
            }
        }
        EXPECT_NEAR(s.figures.rtp_base.value, base, 1e-12);
        EXPECT_NEAR(s.figures.base_hit_frequency.value, hit, 1e-12);
        EXPECT_NEAR(s.figures.free_spin_trigger.value, trigger, 1e-12);
        EXPECT_GT(s.figures.rtp_free.value, 0);
    }
}

TEST(ExactPar, FreeSpinsThatNeverEndAreRefused) {
    // Every fourth cell a scatter: a free spin gives more than one free spin on average.
    const char* reel = "1:1:1:1:1:1:1:1:2:4";
    const std::string text = std::string(reel) + ";" + reel + ";" + reel + ";" + reel;
    EXPECT_THROW(exact_par(8, hand_table(8, text.c_str()), 25), ParError);
}

TEST(BonusValues, BanknoteOffersFromTheirDrawRule) {
    const std::vector<OfferValue> offer = banknote_offer_distribution();
    double total = 0, mean = 0;
    std::map<int, double> p;
    for (const OfferValue& o : offer) {
        total += o.p;
        mean += o.p * o.multi_bet;
        p[o.multi_bet] = o.p;
    }
    EXPECT_NEAR(total, 1, 1e-12);
    // Two to four banknotes: from the two x2 notes (4) to 200 + 25 + 10 + 10 (245).
    EXPECT_EQ(offer.front().multi_bet, 4);
    EXPECT_EQ(offer.back().multi_bet, 245);
    // Against the game's own draw.
    Random rng(8);
    const int n = 300000;
    std::map<int, int> seen;
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        const BanknoteOffer o = draw_banknote_offer(rng);
        seen[o.multi_bet] += 1;
        sum += o.multi_bet;
    }
    EXPECT_NEAR(sum / n, mean, 0.15);
    for (const auto& [v, k] : seen) {
        ASSERT_TRUE(p.count(v)) << v;
        EXPECT_NEAR(k, p[v] * n, 5 * std::sqrt(p[v] * n) + 2) << "offer worth " << v;
    }

    const BanknotePolicy first = banknote_policy(BanknotePlayer::First);
    const BanknotePolicy best = banknote_policy(BanknotePlayer::Best);
    EXPECT_NEAR(first.mean, mean, 1e-12);
    EXPECT_GT(best.mean, first.mean);
    // The best player asks more of the earlier offers, and sees more than one on average.
    EXPECT_GE(best.accept_at[0], best.accept_at[1]);
    EXPECT_GE(best.accept_at[1], best.accept_at[2]);
    EXPECT_GT(best.offers_seen, 1);
    EXPECT_LE(best.offers_seen, 4);
}

}  // namespace
}  // namespace zel::sim
