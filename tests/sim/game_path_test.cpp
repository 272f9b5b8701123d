// The whole game, headless on auto-spin, against the exact par sheet: one machine of each family (three
// reels, four reels with the multiplier wheel, 35 lines) and machine 4 for the wheel that holds in free
// spins. Pay is read from the balance, so the controller's transfer is in what is compared.
#include "sim/game_path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "sim/exact_par.h"

namespace zel::sim {
namespace {

struct Case {
    int machine;
    std::int64_t spins;
    std::uint64_t seed;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << "machine " << c.machine << ", " << c.spins << " paid spins, seed " << c.seed;
}

class GamePath : public ::testing::TestWithParam<Case> {};

TEST_P(GamePath, PlaysTheSameMachineAsTheExactParSheet) {
    const Case c = GetParam();
    GameOptions g;
    g.spins = c.spins;
    g.seed = c.seed;
    const GameReport r = run_game_path(c.machine, g);
    ASSERT_TRUE(r.finished);
    ASSERT_EQ(r.tallies.n, c.spins);
    // A fresh player bets the lowest step; the exact sheet counts coins at that bet.
    ExactOptions x;
    x.pay.bet = r.bet;
    ASSERT_EQ(r.thresholds.size(), 1u);
    const ParSheet exact = exact_par(c.machine, r.table, r.thresholds.begin()->first, x);

    // Every paid spin credited exactly what the rules say its windows pay, and held wheels held.
    EXPECT_EQ(r.transfer_mismatches, 0);
    EXPECT_EQ(r.held_wheel_changes, 0);
    // The turning wheels' cells and stop modes come out by the chances the exact sheet uses.
    for (const WheelCheck& w : r.wheels) {
        EXPECT_GT(w.p_value, 1e-3) << "wheel " << w.reel << " cells chi-square " << w.chi_square;
        const double n = static_cast<double>(w.stops);
        const double sd = std::sqrt(w.hueco_expected * (1 - w.hueco_expected) / n);
        EXPECT_NEAR(static_cast<double>(w.hueco) / n, w.hueco_expected, 3.89 * sd + 1e-12)
            << "wheel " << w.reel;
    }
    // The figures, by intervals no narrower than the exact spread gives this many spins, and at 99.99 %:
    // the game's draws are shared with every behaviour on screen, so a change elsewhere reshuffles them
    // and the check must hold for any shuffle of a sound game.
    Figures f = r.figures;
    const Figures& e = exact.figures;
    use_exact_spread(f, e, r.tallies.n);
    const auto agrees = [](Estimate s, double reference) {
        s.half_width *= 3.89 / 1.96;
        return s.contains(reference);
    };
    EXPECT_TRUE(agrees(f.rtp, e.rtp.value))
        << f.rtp.value << " +- " << f.rtp.half_width << " vs " << e.rtp.value;
    EXPECT_TRUE(agrees(f.hit_frequency, e.hit_frequency.value))
        << f.hit_frequency.value << " +- " << f.hit_frequency.half_width << " vs " << e.hit_frequency.value;
    EXPECT_TRUE(agrees(f.base_hit_frequency, e.base_hit_frequency.value));
    EXPECT_TRUE(agrees(f.free_spin_trigger, e.free_spin_trigger.value));
    EXPECT_TRUE(agrees(f.free_spins, e.free_spins.value));
    for (const WheelCheck& w : r.wheels) EXPECT_EQ(w.misshapen, 0) << "wheel " << w.reel;
}

INSTANTIATE_TEST_SUITE_P(Families, GamePath,
                         ::testing::Values(Case{1, 600, 11}, Case{5, 400, 12}, Case{8, 400, 13},
                                           Case{4, 400, 14}),
                         [](const ::testing::TestParamInfo<Case>& i) {
                             return "Machine" + std::to_string(i.param.machine);
                         });

// Each game draws from its own stream: two played side by side on two threads come out exactly as they
// do one after the other. Machine 7 plays a hydra bonus and machine 9 a banknote bonus in these runs, so
// the coin showers and the bonus games' draws are in it too.
TEST(GamePathSessions, TwoGamesOnTwoThreadsPlayAsTheyDoOneAfterTheOther) {
    GameOptions hydra, banknote;
    hydra.spins = banknote.spins = 150;
    hydra.seed = banknote.seed = 1;
    const GameReport alone_hydra = run_game_path(7, hydra);
    const GameReport alone_banknote = run_game_path(9, banknote);
    ASSERT_GT(alone_hydra.figures.hydra.value, 0) << "the run should hold a hydra bonus";
    ASSERT_GT(alone_banknote.figures.banknote.value, 0) << "the run should hold a banknote bonus";

    GameReport side_hydra, side_banknote;
    std::thread a([&] { side_hydra = run_game_path(7, hydra); });
    std::thread b([&] { side_banknote = run_game_path(9, banknote); });
    a.join();
    b.join();
    for (const auto& [alone, side] :
         {std::pair{&alone_hydra, &side_hydra}, {&alone_banknote, &side_banknote}}) {
        EXPECT_EQ(side->balance_path, alone->balance_path) << "machine " << alone->machine;
        EXPECT_EQ(side->frames, alone->frames) << "machine " << alone->machine;
        EXPECT_EQ(side->spins_seen, alone->spins_seen) << "machine " << alone->machine;
        EXPECT_EQ(side->thresholds, alone->thresholds) << "machine " << alone->machine;
        for (std::size_t w = 0; w < alone->wheels.size(); ++w) {
            EXPECT_EQ(side->wheels[w].cells, alone->wheels[w].cells) << "machine " << alone->machine;
            EXPECT_EQ(side->wheels[w].hueco, alone->wheels[w].hueco) << "machine " << alone->machine;
        }
    }
}

}  // namespace
}  // namespace zel::sim
