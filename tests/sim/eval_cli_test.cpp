// zelvano-sim eval on its own: the windows and command lines it refuses, and the stop modes it allows
// held to the simulation's model of the game's stop-mode draw.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "app/zelvano_sim/sim_cli.h"
#include "sim/reel_model.h"
#include "slots/rules/machine_catalogue.h"
#include "slots/rules/reachable_window.h"

namespace zel::sim {
namespace {

// Runs the simulator's eval command in-process and checks its exit status and what it writes to
// its two streams. eval() builds the argument list, run() hands it to run_sim_cli() with string
// streams, and the tests read the Result that comes back. Two tables of refused commands expect
// status 2, nothing on out and a single line on err; one accepted window expects status 0 and JSON
// on out. The last test bypasses the command line and compares stop_modes_possible() with the
// patterns the reel model lists.
struct Result {
    int status;
    std::string out, err;
};

Result run(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = run_sim_cli(args, out, err, false);
    return {status, out.str(), err.str()};
}

// The order is fixed because the window test reads the arguments by position: the machine number
// is a[2] and the window a[4]. Extra options go after them, so they never shift those two.
std::vector<std::string> eval(int machine, const std::string& window, std::vector<std::string> more = {}) {
    std::vector<std::string> a{"eval", "--machine", std::to_string(machine), "--window", window};
    a.insert(a.end(), more.begin(), more.end());
    return a;
}

TEST(SimEval, RefusesWindowsTheWheelsCannotStopOnWithOneLineAndStatusTwo) {
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    // Cells run reel by reel, three rows each, so cell c is row c % 3 of reel c / 3: cell 4 is
    // reel 1, row 1. The cases go from the cell count to symbol ids, the shape of one reel, the
    // machine's stop modes, the symbols a reel draws, and last the reels held by a free spin or
    // respin.
    const Case cases[] = {
        {eval(1, "0,1,0,0,2,0,0,3"), "has 3 reels, so its window has 9 cells, not 8"},
        {eval(8, "0,1,0,0,2,0,0,3,0"), "has 4 reels, so its window has 12 cells, not 9"},
        {eval(5, "0,1,0,0,2,0,0,3,0"), "12 cells"},
        {eval(1, "0,7,0,0,2,0,0,3,0"), "cell 1 (reel 0, row 1): 7 is not a symbol of machine 1 (1 to 6"},
        {eval(2, "0,1,0,0,-1,0,0,3,0"), "cell 4 (reel 1, row 1): -1 is not a symbol"},
        {eval(5, "0,1,0,0,2,0,0,3,0,0,10,0"), "10 is not a multiplier id of machine 5 (1 to 9"},
        {eval(1, "0,1,0,0,0,0,0,3,0"), "reel 1 shows 0,0,0: a reel stops on a symbol (0,s,0) or between two"},
        {eval(1, "1,2,3,0,2,0,0,3,0"), "reel 0 shows 1,2,3"},
        {eval(6, "0,1,0,0,2,0,0,3,4"), "reel 2 shows 0,3,4"},
        {eval(8, "1,0,0,0,2,0,0,3,0,0,4,0"), "reel 0 shows 1,0,0"},
        {eval(7, "1,0,2,0,3,0,0,4,0"), "reel 0 of machine 7 always stops on a symbol"},
        {eval(5, "0,1,0,0,2,0,0,3,0,1,0,2"), "reel 3 of machine 5 always stops on a symbol"},
        {eval(3, "1,0,2,0,3,0,0,4,0"), "machine 3 never stops reel 0 between two symbols while reel 2"},
        {eval(3, "1,0,2,3,0,4,0,4,0"), "machine 3 never stops reel 0"},
        {eval(4, "0,7,0,0,2,0,0,3,0"), "reel 0 of machine 4 never draws symbol 7"},
        {eval(4, "0,1,0,0,2,0,9,0,3"), "reel 2 of machine 4 never draws symbol 9"},
        {eval(7, "0,1,0,0,2,0,0,7,0"), "reel 2 of machine 7 never draws symbol 7"},
        {eval(9, "0,1,0,0,7,0,0,3,0"), "reel 1 of machine 9 never draws symbol 7"},
        {eval(4, "0,1,0,0,2,0,0,1,0", {"--free", "3"}), "holds reel 1 on the 7, 8 or 9"},
        {eval(4, "0,1,0,3,0,3,0,1,0", {"--free", "1"}), "holds reel 1"},
        {eval(7, "0,3,0,0,4,0,0,5,0", {"--respin", "2"}), "a respin of reel 2 holds reels 0 and 1"},
        {eval(7, "0,3,0,0,4,0,0,5,0", {"--respin", "1"}), "a respin of reel 1 holds reels 0 and 2"},
        {eval(7, "0,3,0,0,7,0,0,7,0", {"--respin", "0"}), "never draws symbol 7"},
        {eval(7, "0,3,0,0,4,0,0,4,0", {"--respin", "3"}), "holds reel 1 on the 7"},
    };
    for (const Case& c : cases) {
        const Result r = run(c.args);
        const std::string what = c.args[2] + " " + c.args[4];
        EXPECT_EQ(r.status, 2) << what;
        EXPECT_EQ(r.out, "") << what;
        // rfind() with position 0 can match only at the very start, so this demands the prefix,
        // with the window repeated as it was typed.
        EXPECT_EQ(r.err.rfind("zelvano-sim: --window " + c.args[4] + ": ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << what << "\n" << r.err;
        // The first newline must also be the last character. The text check above is needed too:
        // on an empty err, npos and the wrapped size() - 1 would be equal here.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    }
}

TEST(SimEval, RefusesCommandLinesItCannotScoreWithStatusTwo) {
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    // Where an option is the thing refused, the window beside it suits the machine, so the message
    // must come from the option: machine 4 with --free -1 shows the 7 in the middle that a free
    // spin holds.
    const Case cases[] = {
        {{"eval", "--machine", "1"}, "eval needs --machine and --window"},
        {{"eval", "--window", "0,1,0,0,2,0,0,3,0"}, "eval needs --machine and --window"},
        {{"eval", "--machine", "10", "--window", "0,1,0"}, "the machines are 1 to 9"},
        {eval(1, "0,1,,0,2,0,0,3,0"), "\"\" is not a whole number"},
        {eval(1, "0,1,0,0,x,0,0,3,0"), "\"x\" is not a whole number"},
        {eval(1, "0,1,0,0,2,0,0,3,0,"), "\"\" is not a whole number"},
        {eval(1, "0,1,0,0,2,0,0,3,0", {"--free", "2"}), "machine 1 has no free spins"},
        {eval(4, "0,1,0,0,7,0,0,3,0", {"--free", "-1"}), "0 or more"},
        {eval(8, "0,1,0,0,2,0,0,3,0,0,4,0", {"--respin", "1"}), "machine 8 has no respins"},
        {eval(7, "0,1,0,0,1,0,0,3,0", {"--respin", "4"}), "the respun reel is 0, 1 or 2, or 3"},
        {eval(1, "0,1,0,0,2,0,0,3,0", {"--seed", "1"}), "unknown option --seed for eval"},
        {eval(1, "0,1,0,0,2,0,0,3,0", {"--table", "1:2;x"}), "--table for machine 1"},
    };
    for (const Case& c : cases) {
        const Result r = run(c.args);
        // Labelled by the expected text and not by c.args[4], because the cases lacking an option
        // have only three arguments.
        EXPECT_EQ(r.status, 2) << c.says;
        EXPECT_EQ(r.out, "") << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    }
}

TEST(SimEval, ASymbolWithWeightInTheGivenTableIsAllowedOnItsReel) {
    // Machine 4's default table gives symbols 7 to 9 no weight on reel 0; this one gives 7 a little.
    const std::string table =
        "50:90:125:155:170:175:180:180:180;50:90:125:150:165:175:190:196:198;40:70:95:135:150:155:155:155:"
        "155";
    // The first test has this same window refused under the default table. Here reel 0's running
    // totals rise from 175 at symbol 6 to 180 at symbol 7, so 7 can be drawn, while 8 and 9 repeat
    // 180 and stay without weight.
    const Result r = run(eval(4, "0,7,0,0,2,0,0,3,0", {"--table", table}));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(nlohmann::json::parse(r.out)["machine"], 4);
}

TEST(SimEval, TheStopModesAllowedAreThoseTheGameDrawsAtSomeBalance) {
    for (int machine = 1; machine <= kMachineCount; ++machine) {
        std::set<std::array<bool, 4>> drawn;
        // The patterns a machine draws can vary with the threshold, so they are gathered over the
        // whole range before anything is compared.
        for (int th = kMinThreshold; th <= kMaxThreshold; ++th) {
            for (const StopPattern& p : stop_patterns(machine, th)) drawn.insert(p.hueco);
        }
        const int reels = machine_info(machine).reels;
        // Bit r of the mask stands for reel r stopping between two symbols: mask 5 is reels 0 and
        // 2 between, reel 1 on a symbol. Three reels give 8 masks and four give 16; on three reels
        // the fourth flag stays false.
        for (int mask = 0; mask < (1 << reels); ++mask) {
            std::array<bool, 4> hueco{};
            for (int r = 0; r < reels; ++r) hueco[static_cast<std::size_t>(r)] = (mask >> r) & 1;
            // Checked both ways: a mode that is drawn must be allowed, and one that is drawn at no
            // threshold must be refused.
            EXPECT_EQ(stop_modes_possible(machine, hueco), drawn.count(hueco) == 1)
                << "machine " << machine << " pattern " << mask;
        }
    }
}

}  // namespace
}  // namespace zel::sim
