// Coupons against the game's own server, played through the driver as a player would: the code typed
// into the coupon popup, the server's result shown, and what its collect pays, for every result.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/zelvano/game_host.h"
#include "app/zelvano/options.h"

namespace zel {
namespace {

// The "coupon" line comes before the tap on COLLECT_REINAPP, so its answer shows the prize while
// it is still owed; "net wait" before it lets the server's result arrive first.
std::string redeem(const std::string& code) {
    return "popup open 19\nwait 0.5\ntap txb_cupon\ntype " + code +
           "\ntap VALIDATE\nnet wait\nwait 1.5\ncoupon\ntap COLLECT_REINAPP\nwait 1.5\n";
}

TEST(CouponsWithTheServer, EveryResultShowsAndPaysWhatTheServerGranted) {
    std::string script =
        "wait 1\n"
        "tap WELCOME_COLLECT\n"
        "wait 1.5\n"
        "tap ACEPTARPOLITICAS\n"
        "wait 0.5\n"
        "server admin coupon add COINS500 2 500 +86400 10\n"
        "server admin coupon add SPINS2 3 2 +86400 10\n"
        "server admin coupon add BOOST60 4 60 +86400 10\n"
        "server admin coupon add OLD 2 100 -3600 10\n"
        "net wait\n"
        "get V004 int\n";
    // The last code is COINS500 again in lower case. It gets result 5 with no amount, unlike the
    // unknown NOPE with 0, and must not pay a second time.
    for (const char* code : {"NOPE", "OLD", "COINS500", "SPINS2", "BOOST60", "coins500"})
        script += redeem(code);
    script += "get V1000 string\nget V004 int\nhas V0013\ncoupon\n";

    Options o;
    o.headless = true;
    o.seed = 3;
    std::string error;
    o.now = parse_options({"--now", "2026-12-25T10:00:00"}, error)->now;
    std::istringstream in(script);
    std::ostringstream out;
    ASSERT_EQ(run_headless(o, in, out), 0);
    std::vector<std::string> coupons, values;
    std::istringstream answers(out.str());
    for (std::string line; std::getline(answers, line);) {
        if (line.rfind("# ", 0) == 0) continue;
        EXPECT_EQ(line.rfind("error", 0), std::string::npos) << line << "\nthe answers were:\n" << out.str();
        // The text from " field=" on is cut off, so only the owed prize and the shown result are
        // compared. Six codes and the closing "coupon" make the seven entries below.
        if (line.rfind("owed=", 0) == 0) coupons.push_back(line.substr(0, line.find(" field=")));
        // Keeps the answers of the three "get" lines and of "has", which is a bare 0 or 1: four
        // values in script order.
        if (line.rfind("V", 0) == 0 || line == "0" || line == "1") values.push_back(line);
    }
    const std::vector<std::string> shown{
        "owed=none shown=0:0",  "owed=none shown=1:0", "owed=2:500 shown=2:500", "owed=3:2 shown=3:2",
        "owed=4:60 shown=4:60", "owed=none shown=5:0", "owed=none shown=0:0"};
    EXPECT_EQ(coupons, shown) << out.str();
    ASSERT_EQ(values.size(), 4u) << out.str();
    // "V004=" is five characters long, so the number starts at position 5. This reading was taken
    // before the first code, and SPINS2 must raise it by exactly 2.
    const int tickets_before = std::stoi(values[0].substr(5));
    EXPECT_EQ(values[1], "V1000=1500") << "the welcome's 1,000 and the coupon's 500, once";
    EXPECT_EQ(values[2], "V004=" + std::to_string(tickets_before + 2));
    EXPECT_EQ(values[3], "1") << "the boost runs";
}

}  // namespace
}  // namespace zel
