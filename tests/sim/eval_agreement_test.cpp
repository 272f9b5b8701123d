// zelvano-sim eval against the game itself: the headless slot screen is made to stop on each window of
// a table, spin after spin through free-spin and respin chains, and what the game does with the stop
// (the coins it credits, the free spins it counts, the respin it arms, the bonus it starts, the banner)
// must be what eval reports for that window from the same starting state.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "app/zelvano_sim/sim_cli.h"
#include "bonus/bonus_9.h"
#include "engine/game_object.h"
#include "slots/rules/bet_ladder.h"
#include "slots/rules/spin_start.h"
#include "slots/slot_screen_fixture.h"

namespace zel::testing {
namespace {

// The comma goes before every cell but the first, giving the list form that --window takes, such
// as 0,6,0.
std::string joined(const std::vector<int>& cells) {
    std::string s;
    for (int c : cells) s += (s.empty() ? "" : ",") + std::to_string(c);
    return s;
}

// Windows are listed reel by reel, three cells each, so middle({6, 5, 4}) is 0,6,0,0,5,0,0,4,0:
// the symbols on the middle row with blanks above and below.
std::vector<int> middle(std::initializer_list<int> symbols) {
    std::vector<int> w;
    for (int s : symbols) w.insert(w.end(), {0, s, 0});
    return w;
}

// Runs the command in this process and passes the game's state as options. A failure returns an
// empty object, which the caller takes as a reason to stop the chain.
nlohmann::json eval(int machine, const std::vector<int>& window, int spinfree, int respin) {
    std::vector<std::string> args{"eval", "--machine", std::to_string(machine), "--window", joined(window)};
    // Tested before the free spins because an armed respin also sets SPINFREE to 1 and would
    // otherwise be passed as --free. A paid spin gets neither option.
    if (respin_pending(machine, spinfree, respin)) {
        args.insert(args.end(), {"--respin", std::to_string(respin)});
    } else if (spinfree > 0) {
        args.insert(args.end(), {"--free", std::to_string(spinfree)});
    }
    std::ostringstream out, err;
    const int status = sim::run_sim_cli(args, out, err, false);
    EXPECT_EQ(status, 0) << err.str();
    return status == 0 ? nlohmann::json::parse(out.str()) : nlohmann::json::object();
}

bool starts_with(const std::string& s, const std::string& prefix) {
    return s.rfind(prefix, 0) == 0;
}

// A paid spin on the first window, then the chained spins (free spins or a respin) on the next ones.
struct Chain {
    int machine;
    std::vector<std::vector<int>> windows;
};

// For each window: ask eval what should happen, force the game to stop there, run until the stop
// is evaluated, then compare. The state left by one spin is the starting state of the next. A
// fatal check leaves only this chain; the caller goes on with the others.
void play(const Chain& chain) {
    const int m = chain.machine;
    SlotScreen screen(m);
    SLOT_1& slot = screen.slot();
    SLOT_C& slotc = screen.slotc();
    PREMIOS_SLOT& premios = screen.get<PREMIOS_SLOT>("PREMIOS");
    BONUS_9* banknote = nullptr;
    // Found only on machine 9; elsewhere the pointer stays null and the checks below allow for
    // that.
    if (m == 9) banknote = screen.world.find("bonus_9(Clone)")->get<BONUS_9>();
    const int bet = slotc.DENOM;

    for (std::size_t k = 0; k < chain.windows.size(); ++k) {
        const std::vector<int>& w = chain.windows[k];
        const std::string what =
            "machine " + std::to_string(m) + " spin " + std::to_string(k) + " " + joined(w);
        SCOPED_TRACE(what);
        if (k > 0) {
            ASSERT_TRUE(slot.SPINFREE > 0 && !slot.BONUS_) << "the table expects a chained spin here";
        }
        // Asked before the spin, since evaluating the stop changes SPINFREE and RESPIN.
        const nlohmann::json want = eval(m, w, slot.SPINFREE, slot.RESPIN);
        ASSERT_FALSE(want.empty());
        ASSERT_EQ(slot.force_window(w), "");

        // Marks the evaluation overwrites, so the frame it runs in is seen whatever it scores.
        premios.ganas.fill(-1);
        slotc.WIN_TEMP = nullptr;
        if (banknote) banknote->DEMON = 0;
        const std::int64_t before = screen.balance();
        // Only the paid spin is started by hand; the chained ones must start on their own within
        // the time allowed below.
        if (k == 0) slotc.spin();
        ASSERT_TRUE(screen.run_until([&] { return premios.ganas[0] != -1; }, 30));

        std::vector<int> shown;
        for (std::size_t i = 0; i < w.size(); ++i) shown.push_back(slot.last_window()[i]);
        EXPECT_EQ(shown, w) << "the game stopped elsewhere";

        // Narrowed to float before it is compared or turned into coins, so both sides carry the
        // same rounding.
        const auto win = static_cast<float>(want["win"].get<double>());
        // The paid spin also takes the bet, which is added back: from 1000 with a bet of 10 and a
        // win of 30 the balance is 1020, and 1020 - 1000 + 10 = 30. Chained spins cost nothing.
        const std::int64_t credited = screen.balance() - before + (k == 0 ? bet : 0);
        const bool hydra = want["bonus"] == "hydra";
        if (hydra) {
            EXPECT_TRUE(slot.BONUS_);
            EXPECT_EQ(credited, 0) << "the hydra bonus pays when it is played";
            EXPECT_FLOAT_EQ(static_cast<float>(slotc.WIN), win) << "its starting amount";
        } else {
            EXPECT_FALSE(slot.BONUS_);
            EXPECT_EQ(credited, coins_for(static_cast<double>(win), bet));
            // After a losing spin WIN is not compared; the credited coins already cover that case.
            if (win > 0) {
                EXPECT_FLOAT_EQ(static_cast<float>(slotc.WIN), win);
            }
        }
        // DEMON was cleared before the spin, so finding the bet there means this stop started the
        // bonus. Without a banknote object the left side is false, and eval must not report one
        // either.
        EXPECT_EQ(banknote && banknote->DEMON == bet, want["bonus"] == "banknote");

        const nlohmann::json& lines = want["lines"];
        std::vector<int> winning;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_FLOAT_EQ(premios.ganas[i], static_cast<float>(lines[i].get<double>())) << "line " << i + 1;
            // Line numbers in the report count from 1, while ganas and numcomb are indexed from 0.
            if (premios.ganas[i] != 0) winning.push_back(static_cast<int>(i) + 1);
        }
        EXPECT_EQ(nlohmann::json(winning), want["winning_lines"]);
        if (m == 8) {
            EXPECT_EQ(premios.bonus, want["scatters"].get<int>());
            std::vector<int> counts;
            // Counts are gathered for the winning lines alone, in line order, to match the shape
            // of line_counts.
            for (int line : winning) counts.push_back(premios.numcomb[static_cast<std::size_t>(line - 1)]);
            EXPECT_EQ(nlohmann::json(counts), want["line_counts"]);
        }
        EXPECT_EQ(want["spin"], k == 0 ? "paid" : (m == 7 ? "respin" : "free"));

        const nlohmann::json& free = want["free_spins"];
        // Machine 7 uses SPINFREE as a flag for its respin: armed is 1 with the value in RESPIN,
        // not armed is 0 with -1.
        if (m == 7) {
            const bool armed = !want["respin"].is_null();
            EXPECT_EQ(slot.SPINFREE, armed ? 1 : 0);
            EXPECT_EQ(slot.RESPIN, armed ? want["respin"].get<int>() : -1);
        } else {
            EXPECT_EQ(slot.SPINFREE, free["left"].get<int>());
            EXPECT_TRUE(want["respin"].is_null());
        }
        // WIN_TEMP was cleared before the spin, so a banner left from an earlier spin cannot count
        // here.
        const bool banner = slotc.WIN_TEMP && starts_with(slotc.WIN_TEMP->name(), "FREESPIN");
        EXPECT_EQ(banner, free["banner"].get<bool>());
        // The report must also add up by itself: 5 free spins before, 1 consumed and 2 added leave
        // 6.
        EXPECT_EQ(free["left"].get<int>(),
                  free["before"].get<int>() - free["consumed"].get<int>() + free["added"].get<int>());
    }
}

TEST(SimEvalAgreesWithTheGame, OnEveryMachineThroughItsChains) {
    // The first window of a chain is the paid spin, and each one before the last must leave a free
    // spin or respin pending, or play stops there. On machine 8 the symbol 10 is the scatter: the
    // two in 10,0,1,2,0,3,10,0,4,5,0,6 are enough to lead into the next window.
    const Chain chains[] = {
        {1, {middle({6, 5, 4})}},
        {1, {middle({4, 5, 6})}},
        {1, {middle({3, 2, 1})}},
        {1, {{1, 0, 2, 0, 1, 0, 0, 1, 0}}},  // a blank on the line
        {2, {middle({6, 7, 7})}},
        {2, {{0, 7, 0, 0, 7, 0, 2, 0, 3}}},
        {2, {middle({1, 2, 5})}},
        {3, {{6, 0, 6, 6, 0, 6, 6, 0, 6}}},  // lines 2 and 3
        {3, {middle({6, 6, 6})}},
        {3, {{0, 6, 0, 1, 0, 6, 6, 0, 6}}},
        {4, {middle({4, 9, 4}), middle({1, 9, 1}), {2, 0, 3, 0, 9, 0, 0, 5, 0}, middle({6, 9, 6})}},
        {4, {middle({5, 7, 6}), middle({3, 7, 2})}},
        {4, {middle({5, 1, 6})}},
        {5, {{0, 1, 0, 0, 2, 0, 0, 3, 0, 0, 9, 0}}},
        {5, {{0, 6, 0, 0, 6, 0, 0, 6, 0, 0, 1, 0}}},
        {5, {{1, 0, 6, 0, 4, 0, 0, 6, 0, 0, 5, 0}}},
        {6, {middle({6, 6, 6})}},
        {6, {{1, 0, 2, 3, 0, 1, 2, 0, 3}}},
        {6, {{6, 0, 1, 0, 6, 0, 2, 0, 6}}},
        {7, {middle({3, 3, 5}), middle({3, 3, 3})}},
        {7, {middle({5, 5, 1}), middle({5, 5, 2})}},
        {7, {middle({1, 7, 3}), middle({4, 7, 4})}},  // the respin shows the hydra
        {7, {middle({4, 2, 4}), middle({4, 4, 4})}},
        {7, {middle({6, 1, 1}), middle({2, 1, 1})}},
        {7, {middle({2, 7, 2})}},
        {8,
         {{10, 0, 1, 2, 0, 3, 10, 0, 4, 5, 0, 6},
          middle({9, 9, 9, 9}),
          {10, 0, 10, 0, 10, 0, 1, 0, 2, 3, 0, 4}}},
        {8,
         {{10, 0, 1, 2, 0, 3, 10, 0, 4, 5, 0, 6},
          middle({1, 2, 3, 4}),
          middle({9, 9, 9, 9})}},  // the last free spin doubles too
        {8,
         {{10, 0, 10, 10, 0, 10, 0, 8, 0, 0, 1, 0},
          {0, 2, 0, 0, 9, 0, 0, 2, 0, 0, 2, 0},
          middle({1, 2, 3, 4})}},
        {8, {{1, 0, 10, 0, 10, 0, 10, 0, 10, 10, 0, 10}}},    // six scatters
        {8, {{10, 0, 10, 10, 0, 10, 10, 0, 10, 10, 0, 10}}},  // eight: 100 free spins
        {9, {middle({1, 2, 7})}},
        {9, {middle({6, 6, 6})}},
        {9, {middle({4, 6, 1})}},
        {9, {{1, 0, 2, 0, 6, 0, 0, 3, 0}}},
    };
    // Each chain gets its own screen inside play, so their order does not matter.
    for (const Chain& c : chains) play(c);
}

}  // namespace
}  // namespace zel::testing
