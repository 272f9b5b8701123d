// Facebook from the headless driver against the game's own server: the first login pays its bonus
// once, and a reinstall (a fresh profile on the same server) logging in with the same Facebook id gets
// no second one; the wheel's share reward only for a share that went out.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/zelvano/game_host.h"
#include "app/zelvano/options.h"
#include "headless_answers.h"

namespace zel {
namespace {

std::vector<std::string> run(const std::string& store, const std::string& script) {
    Options o;
    o.seed = 7;
    o.store = store;
    std::vector<std::string> lines = headless_answers(script, o);
    // The server's own notes are not answers.
    std::erase_if(lines, [](const std::string& l) { return l.rfind("game server:", 0) == 0; });
    return lines;
}

const char* kLoginScript =
    "frames 30\n"
    "tap WELCOME_COLLECT\n"
    "wait 1.5\n"
    "tap ACEPTARPOLITICAS\n"
    "wait 2\n"
    "net wait\n"
    "social login ok\n"  // 6
    "wait 0.5\n"
    "net wait\n"
    "get V1000 string\n"  // 9
    "social\n"            // 10
    "quit\n";

TEST(DriverFacebook, TheFirstLoginBonusIsPaidOnceEvenAcrossAReinstall) {
    const auto dir = std::filesystem::temp_directory_path() / ("zelvano-social-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string profile = (dir / "player.db").string();

    auto first = run(profile, kLoginScript);
    ASSERT_GE(first.size(), 11u);
    EXPECT_EQ(first[6], "login answered ok");
    EXPECT_EQ(first[9], "V1000=11000");
    EXPECT_NE(first[10].find("V0010=1 logged_in id=100000000000001 name=Lucia link=confirmed"),
              std::string::npos)
        << first[10];

    // The game removed and installed again: a new profile, the same server beside it.
    for (const char* suffix : {"", "-wal", "-shm", "-changes", "-changes2"})
        std::filesystem::remove(profile + suffix);
    auto again = run(profile, kLoginScript);
    ASSERT_GE(again.size(), 11u);
    EXPECT_EQ(again[9], "V1000=1000");
    EXPECT_NE(again[10].find("link=confirmed"), std::string::npos) << again[10];
    std::filesystem::remove_all(dir);
}

TEST(DriverFacebook, ACancelledWheelShareLeavesTheRewardLockedAndAShareThatWentOutPaysOnce) {
    const auto out = run("",
                         "frames 30\n"
                         "tap WELCOME_COLLECT\n"
                         "wait 1.5\n"
                         "tap ACEPTARPOLITICAS\n"
                         "social login ok\n"
                         "social share spin\n"  // 5
                         "social share cancel\n"
                         "get V_FB int\n"  // 7
                         "social share spin\n"
                         "social share ok\n"
                         "get V_FB int\n"  // 10
                         "get V1000 string\n"
                         "social share spin\n"
                         "social share ok\n"
                         "get V1000 string\n"  // 14
                         "quit\n");
    ASSERT_GE(out.size(), 15u);
    EXPECT_NE(out[5].find("facebook_spin.php"), std::string::npos) << out[5];
    EXPECT_EQ(out[7], "V_FB=0");
    EXPECT_EQ(out[10], "V_FB=1");
    EXPECT_NE(out[11], "V1000=1000");
    EXPECT_EQ(out[14], out[11]);
}

}  // namespace
}  // namespace zel
