// The exact par sheets against Monte Carlo through the game's rule functions, on every machine, and the
// Monte Carlo's reproducibility.
#include "sim/monte_carlo.h"

#include <gtest/gtest.h>

#include <cmath>

#include "sim/exact_par.h"
#include "sim/reel_model.h"
#include "slots/rules/default_weight_tables.h"

namespace zel::sim {
namespace {

// Plays machines by Monte Carlo and checks that the exact par sheet's figures fall inside the
// sampled intervals. The tests give the same weight table, threshold and pay or bonus options to
// run_monte_carlo() and exact_par(), then pass both sets of figures to expect_agree(), which holds
// the return to its own interval and the rest to the one widened by wide(). Other tests pin down
// coin rounding, equal results on one thread and four, and the error for free spins that never
// end. Seeds are fixed where figures are compared, so a run repeats.
WeightTable table(int machine) {
    return *parse_weight_table(machine, default_weight_table(machine));
}

// The contract is the 95 % interval for the return; the many other figures are held to a 99.99 % one,
// so that the one in twenty a 95 % interval misses does not make a false alarm among them.
Estimate wide(Estimate e) {
    // A 95 % half-width is about 1.96 standard errors, so this makes it 3.89 of them, roughly
    // double. The estimate is a copy, and the caller's keeps its width.
    e.half_width *= 3.89 / kZ95;
    return e;
}

void expect_agree(const Figures& mc, const Figures& exact, const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_TRUE(mc.rtp.contains(exact.rtp.value))
        << "return " << mc.rtp.value << " +- " << mc.rtp.half_width << ", exact " << exact.rtp.value;
    // Pointers to members let one loop read the same field from both sets of figures. A new figure
    // is compared only once it is listed here.
    const std::pair<const char*, Estimate Figures::*> others[] = {
        {"base return", &Figures::rtp_base},
        {"free-spin return", &Figures::rtp_free},
        {"respin return", &Figures::rtp_respin},
        {"bonus return", &Figures::rtp_bonus},
        {"hit frequency", &Figures::hit_frequency},
        {"own hit frequency", &Figures::base_hit_frequency},
        {"sd", &Figures::sd},
        {"free-spin trigger", &Figures::free_spin_trigger},
        {"respin trigger", &Figures::respin_trigger},
        {"hydra", &Figures::hydra},
        {"banknote", &Figures::banknote},
        {"free spins", &Figures::free_spins},
        {"respins", &Figures::respins},
        {"free chain", &Figures::free_chain},
        {"respin chain", &Figures::respin_chain},
    };
    for (const auto& [name, field] : others) {
        const Estimate m = mc.*field;
        const double x = (exact.*field).value;
        EXPECT_TRUE(wide(m).contains(x))
            << name << " " << m.value << " +- " << m.half_width << ", exact " << x;
    }
    // An ASSERT, because the loop below indexes both lists with r; on a mismatch it leaves this
    // function before any row is read.
    ASSERT_EQ(mc.rows.size(), exact.rows.size());
    for (std::size_t r = 0; r < mc.rows.size(); ++r) {
        EXPECT_TRUE(wide(mc.rows[r].base_chance).contains(exact.rows[r].base_chance.value)) << "row " << r;
        EXPECT_TRUE(wide(mc.rows[r].lines).contains(exact.rows[r].lines.value)) << "row " << r;
    }
}

TEST(MonteCarlo, ExactFiguresLieInsideTheIntervalsOnEveryMachine) {
    for (int machine = 1; machine <= 9; ++machine) {
        for (int threshold : {25, 12}) {
            // Where the threshold does not change a machine's figures, a second run at 12 would
            // only repeat the comparison made at 25.
            if (threshold == 12 && !threshold_matters(machine)) continue;
            McOptions o;
            // A quarter of the spins at 12 makes those intervals about twice as wide, since the
            // width goes with one over the square root of the count.
            o.spins = threshold == 25 ? 2000000 : 500000;
            // The return is held to a 95 % interval, which misses a correct value one time in
            // twenty. Another seed or spin count can therefore fail here with nothing wrong in the
            // rules.
            o.seed = 2024;
            o.threshold = threshold;
            const McReport mc = run_monte_carlo(machine, table(machine), o);
            const ParSheet exact = exact_par(machine, table(machine), threshold);
            expect_agree(mc.figures, exact.figures,
                         "machine " + std::to_string(machine) + " threshold " + std::to_string(threshold));
        }
    }
}

TEST(MonteCarlo, HandMadeMachinesAgreeWithTheirExactFigures) {
    struct Case {
        int machine, threshold;
        const char* text;
        bool stand_ins;
    };
    for (const Case& c :
         {Case{4, 12, "1;0:0:0:0:0:0:0:0:2;0:2", false}, Case{7, 25, "1;0:0:0:0:0:0:2;0:2", false},
          Case{7, 25, "1;0:0:0:0:0:0:2;0:2", true}}) {
        const WeightTable t = *parse_weight_table(c.machine, c.text);
        McOptions o;
        o.spins = 1000000;
        o.seed = 77;
        o.threshold = c.threshold;
        o.bonus.stand_ins = c.stand_ins;
        ExactOptions x;
        // Must match o.bonus.stand_ins above, or the two sides would value the bonus game
        // differently. Machine 7 is listed twice to cover both settings.
        x.bonus.stand_ins = c.stand_ins;
        expect_agree(run_monte_carlo(c.machine, t, o).figures,
                     exact_par(c.machine, t, c.threshold, x).figures,
                     std::string("hand-made machine ") + std::to_string(c.machine));
    }
}

TEST(MonteCarlo, CoinsAreCountedAsTheControllerRoundsThem) {
    // At bet 25 machine 5's wins of 0.1 and 0.3 bets are 2.5 and 7.5 coins, paid as 2 and 8: the lowest bet
    // returns a little differently from the bet multiples.
    McOptions o;
    o.spins = 2000000;
    o.seed = 5;
    o.pay.bet = 25;
    ExactOptions x;
    x.pay.bet = 25;
    const ParSheet exact = exact_par(5, table(5), 25, x);
    // Shows that the bet does move the exact return; without it, the agreement below could hold
    // even if both sides ignored pay.bet.
    EXPECT_GT(std::abs(exact.figures.rtp.value - exact_par(5, table(5), 25).figures.rtp.value), 1e-4);
    expect_agree(run_monte_carlo(5, table(5), o).figures, exact.figures, "machine 5 at bet 25");
    // Every win is a whole number of tenths of a bet, so from bet 50 up the coins are the bet multiples.
    for (int machine = 1; machine <= 9; ++machine) {
        ExactOptions fifty;
        // A tenth of a bet is 5 coins here, so a win of 0.3 bets is exactly 15 and nothing is
        // rounded.
        fifty.pay.bet = 50;
        EXPECT_NEAR(exact_par(machine, table(machine), 25, fifty).figures.rtp.value,
                    exact_par(machine, table(machine), 25).figures.rtp.value, 1e-12)
            << "machine " << machine;
    }
}

TEST(MonteCarlo, SameSeedSameFiguresOnAnyNumberOfThreads) {
    McOptions o;
    // The odd 123 spins leave a block that is not full, and the check on tallies.n shows that they
    // are played and counted too.
    o.spins = 5 * kBlockSpins + 123;
    o.seed = 99;
    o.threads = 1;
    const McReport one = run_monte_carlo(8, table(8), o);
    o.threads = 4;
    const McReport four = run_monte_carlo(8, table(8), o);
    EXPECT_EQ(one.tallies.n, o.spins);
    // Exact equality of doubles is intended. Floating-point sums depend on the order of adding, so
    // the blocks' results must be combined in an order that does not depend on which thread
    // finishes first.
    EXPECT_EQ(one.figures.rtp.value, four.figures.rtp.value);
    EXPECT_EQ(one.figures.sd.value, four.figures.sd.value);
    EXPECT_EQ(one.figures.free_spins.value, four.figures.free_spins.value);
    EXPECT_EQ(one.tallies.histogram.count, four.tallies.histogram.count);
    o.seed = 100;
    // A different seed has to change the return; otherwise the equalities above would hold for a
    // run that ignored its seed.
    EXPECT_NE(run_monte_carlo(8, table(8), o).figures.rtp.value, one.figures.rtp.value);
}

TEST(MonteCarlo, FreeSpinsThatNeverEndStopTheRunWithAReason) {
    // The last step, from 2 to 4, gives the scatter one cell in four on all four reels, so a free
    // spin brings more than one further free spin on average and a chain can grow without end.
    const char* reel = "1:1:1:1:1:1:1:1:2:4";
    const std::string text = std::string(reel) + ";" + reel + ";" + reel + ";" + reel;
    McOptions o;
    o.spins = 1000;
    EXPECT_THROW(run_monte_carlo(8, *parse_weight_table(8, text), o), ParError);
}

}  // namespace
}  // namespace zel::sim
