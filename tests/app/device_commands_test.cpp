// The driver's device commands (how the picture is turned, the vibrations asked for) and --machine,
// which opens a machine at the start as the "machine" command does.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/zelvano/driver_help.h"
#include "app/zelvano/game_host.h"
#include "app/zelvano/options.h"
#include "headless_answers.h"

namespace zel {
namespace {

// The answers of a headless run of `script`, one per line.
std::vector<std::string> answers(const std::string& script, Options o) {
    o.offline = true;  // answers from a server would come at real-time moments
    return headless_answers(script, o);
}

TEST(DeviceCommands, OrientationTellsTheLayoutAndTheTurnAsTheDeviceIsHeld) {
    Options o;
    o.machine = 1;
    struct Step {
        const char* tilt;  // accelerometer x and y, in g
        const char* shown;
    };
    const Step steps[] = {
        {"0 -1", "portrait upright"}, {"0 1", "portrait upside-down"}, {"-1 0", "landscape left"},
        {"1 0", "landscape right"},   {"0 -1", "portrait upright"},    {"0.05 0.02", "portrait upright"},
    };
    std::string script = "frames 30\norientation\n";
    for (const Step& s : steps) script += std::string("tilt ") + s.tilt + "\nframes 60\norientation\n";
    const auto out = answers(script + "orientation now\n", o);
    ASSERT_EQ(out.size(), 3 + 3 * std::size(steps));
    EXPECT_EQ(out[1], "portrait upright");
    for (std::size_t i = 0; i < std::size(steps); ++i)
        EXPECT_EQ(out[4 + 3 * i], steps[i].shown) << "after tilt " << steps[i].tilt;
    EXPECT_EQ(out.back(), "error: orientation: takes no arguments");

    // A scene without the orientation handler never turns; sideways is the slot screen's alone.
    Options demo;
    demo.scene = "demo";
    EXPECT_EQ(answers("frames 2\ntilt -1 0\nframes 60\norientation\n", demo).back(), "portrait upright");
}

TEST(DeviceCommands, VibrationsAnswerWhatWasAskedSinceTheLastCallWhileTheSettingIsOn) {
    Options o;
    o.machine = 2;
    const auto out = answers(
        "frames 30\nvibrations\ntap WELCOME_COLLECT\nwait 1.5\ntap ACEPTARPOLITICAS\nwait 0.5\n"
        "tap SPIN\nwait 6\nvibrations\nvibrations\n"  // a spin's start and three reel stops, told once
        "set V0035 int 0\ntap SPIN\nwait 6\nvibrations\n"
        "set V0035 int 1\ntap SPIN\ntap SPIN\nwait 6\nvibrations\nvibrations soon\n",
        o);
    ASSERT_EQ(out.size(), 20u);
    EXPECT_EQ(out[1], "0");
    EXPECT_EQ(out[8], "4 50,20,20,20");
    EXPECT_EQ(out[9], "0");
    EXPECT_EQ(out[13], "0") << "vibration switched off";
    EXPECT_EQ(out[18], "4 50,20,20,20") << "a tap while the reels turn starts no second spin";
    EXPECT_EQ(out[19].rfind("error: vibrations:", 0), 0u);
}

TEST(DeviceCommands, MachineOnTheCommandLineOpensThatMachineAtTheStart) {
    Options o;
    o.machine = 7;
    const auto out = answers("frames 30\nwindow\nget V0017 int\ninspect SLOT\n", o);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[1], "0,6,0,0,7,0,0,6,0");
    EXPECT_EQ(out[2], "V0017=7");
    EXPECT_EQ(out[3].rfind("IDSLOT=7 ", 0), 0u) << out[3];

    std::string error;
    auto ok = parse_options({"--machine", "9", "--scene", "slot_all"}, error);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(ok->machine, 9);
    const std::vector<std::vector<std::string>> bad{{"--machine"},
                                                    {"--machine", "0"},
                                                    {"--machine", "10"},
                                                    {"--machine", "7x"},
                                                    {"--machine", "3", "--scene", "demo"}};
    for (const auto& args : bad) {
        EXPECT_FALSE(parse_options(args, error)) << args.size();
        EXPECT_NE(error.find("--machine"), std::string::npos) << error;
    }

    const std::string help = options_help() + driver_help();
    for (const char* listed : {"--machine N", "\n  orientation ", "\n  vibrations "})
        EXPECT_NE(help.find(listed), std::string::npos) << listed;
}

}  // namespace
}  // namespace zel
