// A scripted game from a fixed seed and clock ends on one pinned state, so a change that alters play
// (a draw moved, a timing changed, a behaviour's state) shows at once.
//
// When a change of play is intended: run this test, check in its failure message that the answers
// still tell the story you expect (the welcome coins, the forced win and its payout), and put the value
// it reports into kPinnedHash. The same game can be played by hand with
//   zelvano --headless --offline --seed 20261225 --now 2026-03-14T12:00:00
// and the script's lines typed in; "hash" answers the same value at the end.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/zelvano/game_host.h"
#include "app/zelvano/options.h"

namespace zel {
namespace {

constexpr const char* kPinnedHash = "2489c7e88ba6590a";

constexpr const char* kScript =
    "frames 30\n"
    "active CARTEL_15\n"     // a first launch greets the player in the lobby
    "tap WELCOME_COLLECT\n"  // and the welcome coins are taken
    "wait 1.5\n"
    "active CARTEL_20\n"      // then the privacy notice comes up
    "tap ACEPTARPOLITICAS\n"  // and is accepted
    "wait 0.5\n"
    "server-date 2026-03-14T12:00:00Z\n"
    "tap 24H\n"  // the day's wheel ticket
    "frames 30\n"
    "get V004 int\n"
    "preview 4\n"  // into the first machine through its card
    "frames 60\n"
    "active CARTEL_8\n"  // where the first start's Facebook invitation waits
    "tap FB_EXIT\n"      // and the player goes on as a guest
    "wait 0.3\n"
    "get V1000 string\n"
    "tap SPIN\n"
    "wait 6\n"
    "window\n"
    "force 0,6,0,0,6,0,0,6,0\n"  // three of a kind on the middle line
    "tap SPIN\n"
    "wait 4\n"
    "coins\n"  // the win's shower is in the air
    "wait 4\n"
    "get V1000 string\n"
    "lobby\n"  // back to the lobby, where machine 4 now leads the strip
    "frames 30\n"
    "machine 7\n"
    "frames 60\n"
    "tap SPIN\n"
    "wait 8\n"
    "window\n"
    "get V1000 string\n"
    "frames 120\n"
    "hash\n";

TEST(Replay, AScriptedGameFromAFixedSeedEndsOnThePinnedState) {
    Options o;
    o.headless = true;
    o.offline = true;  // answers from a server would come at real-time moments
    o.seed = 20261225;
    std::string error;
    o.now = parse_options({"--now", "2026-03-14T12:00:00"}, error)->now;
    std::istringstream in(kScript);
    std::ostringstream out;
    ASSERT_EQ(run_headless(o, in, out), 0);
    std::string last;
    std::istringstream answers(out.str());
    for (std::string line; std::getline(answers, line);) {
        EXPECT_EQ(line.rfind("error", 0), std::string::npos) << line;
        last = line;
    }
    EXPECT_EQ(last, kPinnedHash) << "the answers were:\n" << out.str();
}

}  // namespace
}  // namespace zel
