// The bonus wheel from the headless driver: entered, spun with a tap, looked at, left for the lobby,
// and a spin bought while away played on the next visit.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/zelvano/game_host.h"
#include "app/zelvano/options.h"

namespace zel {
namespace {

std::vector<std::string> run(const std::string& script) {
    Options o;
    o.headless = true;
    o.seed = 7;
    std::istringstream in(script);
    std::ostringstream out;
    run_headless(o, in, out);
    std::vector<std::string> lines;
    std::istringstream read(out.str());
    for (std::string l; std::getline(read, l);) lines.push_back(l);
    return lines;
}

bool has(const std::string& line, const std::string& part) {
    return line.find(part) != std::string::npos;
}

TEST(DriverWheel, TheWheelIsEnteredSpunLeftAndOwesWhatWasBoughtMeanwhile) {
    const auto out =
        run("set V004 int 1\n"
            "scene ruleta\n"
            "frames 30\n"
            "active EstoyEnRuleta\n"  // 3
            "tap SPIN\n"
            "wait 9\n"
            "wheel state\n"  // 6
            "get V004 int\n"
            "tap EXIT\n"
            "wait 1\n"
            "active EstoyEnRuleta\n"  // 10
            "wheel state\n"
            "wheel buy 10\n"
            "get RULETA_PENDIENTE string\n"  // 13
            "scene ruleta\n"
            "wait 9\n"
            "wheel state\n"  // 16
            "quit\n");
    ASSERT_EQ(out.size(), 18u);
    EXPECT_EQ(out[3], "1");
    EXPECT_TRUE(has(out[6], "girando=false")) << out[6];
    EXPECT_TRUE(has(out[6], "spins=1")) << out[6];
    EXPECT_TRUE(has(out[6], "multi=12")) << out[6];
    EXPECT_EQ(out[7], "V004=0");
    EXPECT_EQ(out[10], "0");
    EXPECT_EQ(out[11], "error: wheel: the wheel is not on screen");
    EXPECT_EQ(out[13], "RULETA_PENDIENTE=10");
    EXPECT_TRUE(has(out[16], "spins=1")) << out[16];
    EXPECT_TRUE(has(out[16], "multi=120")) << out[16];
    EXPECT_TRUE(has(out[16], "owed=-")) << out[16];
}

TEST(DriverWheel, BadWheelCommandsAreRefusedAndOweNothing) {
    for (const char* line : {"wheel", "wheel buy", "wheel buy x", "wheel buy 0", "wheel buy -2",
                             "wheel buy 10 20", "wheel buy 99999999999", "wheel spin", "wheel share now"}) {
        const auto out = run(std::string(line) + "\nhas RULETA_PENDIENTE\nquit\n");
        ASSERT_EQ(out.size(), 3u) << line;
        EXPECT_EQ(out[0].rfind("error: wheel:", 0), 0u) << line << " -> " << out[0];
        EXPECT_EQ(out[1], "0") << line;
    }
}

}  // namespace
}  // namespace zel
