// The bonus wheel from the headless driver: entered, spun with a tap, looked at, left for the lobby,
// and a spin bought while away played on the next visit.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/zelvano/game_host.h"
#include "app/zelvano/options.h"
#include "headless_answers.h"

namespace zel {
namespace {

// The fixed seed makes the wheel's draws repeat from run to run. The answers come back one line
// per command, so out[n] in the tests below answers the n-th command counted from zero; a command
// added to a script shifts every index after it.
std::vector<std::string> run(const std::string& script) {
    Options o;
    o.seed = 7;
    return headless_answers(script, o);
}

// A substring match, so a check on one field of the "wheel state" line holds wherever that field
// stands and whatever surrounds it.
bool has(const std::string& line, const std::string& part) {
    return line.find(part) != std::string::npos;
}

TEST(DriverWheel, TheLobbysWheelButtonEntersTheWheelWhichSpinsLeavesAndOwesWhatWasBoughtMeanwhile) {
    const auto out =
        run("frames 30\n"
            "tap WELCOME_COLLECT\n"
            "wait 1.5\n"
            "tap ACEPTARPOLITICAS\n"  // the privacy notice that follows the welcome
            "set V004 int 1\n"
            "wait 2\n"
            "tap irarueda\n"
            "wait 1\n"
            "active EstoyEnRuleta\n"  // 8
            "tap SPIN\n"
            "wait 9\n"
            "wheel state\n"  // 11
            "get V004 int\n"
            "get V1000 string\n"  // 13
            "tap EXIT_ruleta\n"   // the offer of more spins once the tickets ran out
            "wait 1\n"
            "tap EXIT\n"
            "wait 1\n"
            "active EstoyEnRuleta\n"  // 18
            "wheel state\n"
            "wheel buy 10\n"
            "get RULETA_PENDIENTE string\n"  // 21
            "scene ruleta\n"
            "wait 9\n"
            "wheel state\n"  // 24
            "quit\n");
    // One answer for each of the 26 commands. It is an ASSERT because the lines below index up to
    // out[24] and would read past the end of a shorter answer.
    ASSERT_EQ(out.size(), 26u);
    EXPECT_EQ(out[6], "ok") << "the lobby's wheel button";
    EXPECT_EQ(out[8], "1");
    EXPECT_TRUE(has(out[11], "girando=false")) << out[11];
    EXPECT_TRUE(has(out[11], "spins=1")) << out[11];
    EXPECT_TRUE(has(out[11], "multi=12")) << out[11];
    EXPECT_EQ(out[12], "V004=0");
    // "last_prize=" is 11 characters long, so the substring starts at the number, and stoll stops
    // at the first character that is not a digit. The prize is read back rather than pinned; the
    // balance must then be the 1000 welcome coins plus it.
    const std::string prize = out[11].substr(out[11].find("last_prize=") + 11);
    EXPECT_EQ(out[13], "V1000=" + std::to_string(1000 + std::stoll(prize)));
    EXPECT_EQ(out[14], "ok") << "the offer of more spins was on screen";
    EXPECT_EQ(out[18], "0");
    EXPECT_EQ(out[19], "error: wheel: the wheel is not on screen");
    EXPECT_EQ(out[21], "RULETA_PENDIENTE=10");
    EXPECT_TRUE(has(out[24], "spins=1")) << out[24];
    // The ticket's spin above showed multi=12; the spin bought with 10 shows 12 x 10 = 120. It ran
    // without a tap on SPIN, and owed=- tells that the stored purchase was used up.
    EXPECT_TRUE(has(out[24], "multi=120")) << out[24];
    EXPECT_TRUE(has(out[24], "owed=-")) << out[24];
}

TEST(DriverWheel, ASpinBoughtInTheWheelAndConfirmedInTheLobbyIsPlayedOnTheNextVisit) {
    const auto out =
        run("frames 30\n"
            "tap WELCOME_COLLECT\n"
            "wait 1.5\n"
            "tap ACEPTARPOLITICAS\n"  // the privacy notice that follows the welcome
            "set V004 int 1\n"
            "wait 2\n"
            "tap irarueda\n"
            "wait 1\n"
            "purchase buy-spin 100 5000 10\n"
            "tap EXIT\n"
            "wait 1\n"
            "purchase confirm\n"
            "wait 0.5\n"
            "get RULETA_PENDIENTE string\n"  // 13
            "get V1000 string\n"
            "tap FB_EXIT\n"  // back in the lobby, the first start's Facebook invitation: as a guest
            "wait 0.3\n"
            "tap irarueda\n"
            "wait 9\n"
            "wheel state\n"  // 19
            "get V1000 string\n"
            "quit\n");
    ASSERT_EQ(out.size(), 22u);
    EXPECT_EQ(out[11].rfind("confirmed pack100", 0), 0u) << out[11];
    EXPECT_EQ(out[13], "RULETA_PENDIENTE=10");
    // 1000 from the welcome and 5000 from the pack, credited in the lobby when the purchase is
    // confirmed, before the owed spin is played.
    EXPECT_EQ(out[14], "V1000=6000");  // the welcome coins and the pack's
    EXPECT_TRUE(has(out[19], "spins=1")) << out[19];
    EXPECT_TRUE(has(out[19], "multi=120")) << out[19];
    // The ticket set at the start is still there: SPIN is not tapped in this script, so the one
    // spin counted is the bought one.
    EXPECT_TRUE(has(out[19], "V004=1")) << "no ticket spent: " << out[19];
    EXPECT_TRUE(has(out[19], "owed=-")) << out[19];
    const std::string prize = out[19].substr(out[19].find("last_prize=") + 11);
    EXPECT_EQ(out[20], "V1000=" + std::to_string(6000 + std::stoll(prize)));
}

TEST(DriverWheel, BadWheelCommandsAreRefusedAndOweNothing) {
    // A missing word or number, text, zero, a negative, an extra argument, a number beyond 32
    // bits, and words the command does not take in that form.
    for (const char* line : {"wheel", "wheel buy", "wheel buy x", "wheel buy 0", "wheel buy -2",
                             "wheel buy 10 20", "wheel buy 99999999999", "wheel spin", "wheel share now"}) {
        // A new run for each line, so nothing an earlier line did could hide in the profile; "has"
        // answers 0 while the key is absent.
        const auto out = run(std::string(line) + "\nhas RULETA_PENDIENTE\nquit\n");
        ASSERT_EQ(out.size(), 3u) << line;
        EXPECT_EQ(out[0].rfind("error: wheel:", 0), 0u) << line << " -> " << out[0];
        EXPECT_EQ(out[1], "0") << line;
    }
}

}  // namespace
}  // namespace zel
