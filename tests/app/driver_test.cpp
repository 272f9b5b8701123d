// The headless driver: one answer line per command, errors that name the command, and commands that
// reach the store, the scene and the touch ray cast.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <set>

#include <sstream>
#include <string>

#include <unistd.h>
#include <vector>

#include "app/zelvano/driver.h"
#include "app/zelvano/game_host.h"
#include "app/zelvano/options.h"
#include "engine/log.h"

namespace zel {
namespace {

// A line break at the very end adds no empty element, so the size of the result is the number of
// lines the driver printed and tests can index answers by command.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// Runs a script headless; on the demo scene unless the options name another.
std::vector<std::string> run(const std::string& script, Options o = {}) {
    // The options are a copy: what is set here does not reach the caller's object, which several
    // tests pass to more than one run.
    o.headless = true;
    o.offline = true;  // answers from a server would come at real-time moments
    if (o.scene.empty()) o.scene = "demo";
    std::istringstream in(script);
    std::ostringstream out;
    run_headless(o, in, out);
    return lines(out.str());
}

TEST(Driver, EveryCommandAnswersExactlyOneLine) {
    // The blank line and the comment are answered too, each with "ok"; that is why six "ok" lines
    // come before the first value. A script's answers can therefore be counted line by line, up to
    // and including "quit".
    auto out =
        run("seed 3\n"
            "frames 2\n"
            "wait 0.5\n"
            "\n"
            "# a comment\n"
            "set V1000 string 3000000000\n"
            "get V1000 string\n"
            "get V1000 long\n"
            "set V002 float 2.5\n"
            "get V002 float\n"
            "set AVISO bool true\n"
            "get AVISO bool\n"
            "has V002\n"
            "delete V002\n"
            "has V002\n"
            "get V002 float\n"
            "active coin\n"
            "active nothing_here\n"
            "text TITLE\n"
            "tilt 0.5 -0.8\n"
            "back\n"
            "quit\n"
            "frames 1\n");
    // V1000 was stored as a string, so reading it as a long gives 0 and not 3000000000. V002 also
    // reads 0, but because it was deleted.
    std::vector<std::string> expected{"ok",
                                      "ok",
                                      "ok",
                                      "ok",
                                      "ok",
                                      "ok",
                                      "V1000=3000000000",
                                      "V1000=0",
                                      "ok",
                                      "V002=2.5",
                                      "ok",
                                      "AVISO=true",
                                      "1",
                                      "ok",
                                      "0",
                                      "V002=0",
                                      "1",
                                      "0",
                                      "<title>ZELVANO</title>",
                                      "ok",
                                      "ok",
                                      "ok"};
    EXPECT_EQ(out, expected) << "nothing is read after quit";
}

// Each case runs in a fresh game with "has K" after it. The first answer must start with the
// expected error, and the second must be 0, which shows that a refused "set K" left no key behind.
TEST(Driver, BadCommandsAndArgumentsGetAnErrorNamingThemAndChangeNothing) {
    struct Case {
        std::string line, starts_with;
    };
    // Several cases start like a valid number and go wrong later: "1e9x" and "12abc" have trailing
    // characters, and 99999999999 is well formed but does not fit an int.
    for (const Case& c : {Case{"fly away", "error: unknown command 'fly'"},
                          Case{"frames", "error: frames:"},
                          Case{"frames -3", "error: frames:"},
                          Case{"frames 1e9x", "error: frames:"},
                          Case{"wait soon", "error: wait:"},
                          Case{"wait nan", "error: wait:"},
                          Case{"wait 1e9", "error: wait: at most 86400 seconds"},
                          Case{"frames 999999999999", "error: frames: at most"},
                          Case{"set K int 12abc", "error: set: '12abc' is not an int"},
                          Case{"set K int 99999999999", "error: set:"},
                          Case{"set K float nan", "error: set:"},
                          Case{"set K colour red", "error: set: unknown type 'colour'"},
                          Case{"get K", "error: get:"},
                          Case{"tap NOBODY", "error: tap: no active object 'NOBODY'"},
                          Case{"tap TITLE", "error: tap: 'TITLE' has no touch area"},
                          Case{"text coin", "error: text: 'coin' has no text box"},
                          Case{"scene nowhere", "error: scene: unknown scene 'nowhere'"},
                          Case{"log maybe", "error: log:"},
                          Case{"seed x", "error: seed:"},
                          Case{"hash now", "error: hash: takes no arguments"}}) {
        auto out = run(c.line + "\nhas K\n");
        ASSERT_EQ(out.size(), 2u) << c.line;
        EXPECT_EQ(out[0].rfind(c.starts_with, 0), 0u) << c.line << " -> " << out[0];
        EXPECT_EQ(out[1], "0") << c.line << " must not store anything";
    }
}

// The seed command restarts the game's own stream: what --seed said before it no longer matters, and
// another seed plays another game.
TEST(Driver, SeedRestartsTheGamesStreamAndHashTellsGamesApart) {
    Options o;
    o.scene = "slot_all";
    const auto play = [&](std::uint64_t start_seed, int reseed) {
        o.seed = start_seed;
        // The reseed comes first, before any frame has run, so nothing in the play has drawn on
        // the stream that start_seed set up. The script has six commands, hence the six answers
        // checked below.
        auto out = run(
            "seed " + std::to_string(reseed) + "\nframes 30\ntap WELCOME_COLLECT\ntap SPIN\nwait 6\nhash\n",
            o);
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a lambda that
        // returns a string cannot do.
        EXPECT_EQ(out.size(), 6u);
        EXPECT_EQ(out.back().size(), 16u) << out.back();
        return out.back();
    };
    // Games 1 and 2 differ only in the start seed and must hash alike after reseeding with 3; the
    // last one keeps start seed 1 and changes the reseed, so only that can make its hash differ.
    const std::string three = play(1, 3);
    EXPECT_EQ(play(2, 3), three);
    EXPECT_NE(play(1, 4), three);
}

TEST(Driver, TapGoesThroughTheRayCastToTheButton) {
    // Two taps make the first count 2. A press followed by a release then counts as one more tap,
    // so the second text reads 3.
    auto out = run(
        "frames 1\ntap DEMO_BUTTON\ntap DEMO_BUTTON\ntext T_TAPS\npress DEMO_BUTTON\nrelease\ntext T_TAPS\n");
    EXPECT_EQ(out[3], "<label>taps: 2</label>");
    EXPECT_EQ(out[6], "<label>taps: 3</label>");
}

TEST(Driver, LogOnEchoesDiagnosticsAsCommentLinesBeforeTheAnswer) {
    auto out = run("log on\nscene nowhere\nlog off\nscene nowhere\n");
    // Four commands give five lines: the refused scene adds its diagnostic while the log is on.
    // The same command after "log off" adds none, so its error directly follows the "ok" of "log
    // off".
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[1].rfind("# ", 0), 0u);
    EXPECT_EQ(out[2].rfind("error: scene:", 0), 0u);
    EXPECT_EQ(out[4].rfind("error: scene:", 0), 0u);
}

TEST(Driver, ScreenshotDrawsTheSceneWithoutADisplay) {
    // The process id keeps test processes that run at the same time off each other's file, and
    // removing an old picture first means a screenshot that was not written cannot pass.
    std::string path = ::testing::TempDir() + std::to_string(getpid()) + "_driver_shot_test.png";
    std::remove(path.c_str());
    Options o;
    o.width = 270;
    o.height = 480;
    EXPECT_EQ(run("frames 2\nscreenshot " + path + "\n", o), (std::vector<std::string>{"ok", "ok"}));
    SDL_Surface* raw = IMG_Load(path.c_str());
    ASSERT_NE(raw, nullptr) << IMG_GetError();
    // A loaded PNG may come in another pixel layout; converting it to ARGB8888 makes each pixel
    // four bytes, so a row can be read as Uint32 values.
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 270);
    EXPECT_EQ(shot->h, 480);
    // The art, the title and the button make many colours; an empty canvas would have one.
    std::set<Uint32> colours;
    // Every fourth pixel both ways is enough: 68 columns by 120 rows give 8,160 samples. The pitch
    // is in bytes and may exceed the row's pixels, so the offset is added to a byte pointer before
    // the cast.
    for (int y = 0; y < shot->h; y += 4) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(shot->pixels) + y * shot->pitch);
        for (int x = 0; x < shot->w; x += 4) colours.insert(row[x]);
    }
    SDL_FreeSurface(shot);
    EXPECT_GT(colours.size(), 200u);
    EXPECT_EQ(run("screenshot /nonexistent-dir/x.png\n", o)[0].rfind("error: screenshot:", 0), 0u);
}

TEST(Driver, AStoreFileKeepsValuesBetweenRuns) {
    std::string path = ::testing::TempDir() + std::to_string(getpid()) + "_driver_store_test.db";
    // A profile left by an earlier process with the same id would let the test pass without the
    // first run having saved anything.
    std::remove(path.c_str());
    Options o;
    o.store = path;
    run("set V1000 string 777\n", o);
    // The value has to come from the file, since this run builds a new game. The run after it uses
    // default options and must not see the value.
    EXPECT_EQ(run("get V1000 string\n", o), std::vector<std::string>{"V1000=777"});
    EXPECT_EQ(run("get V1000 string\n"), std::vector<std::string>{"V1000="})
        << "without --store: a fresh profile";
}

TEST(Options, ReadTheCommandLineAndRefuseWhatTheyDoNotKnow) {
    std::string err;
    auto o = parse_options({"--headless", "--store", "p.db", "--seed", "42", "--size", "720x1280", "--now",
                            "2026-03-14T12:05:09"},
                           err);
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->store, "p.db");
    EXPECT_EQ(*o->seed, 42u);
    EXPECT_EQ(o->width, 720);
    ASSERT_TRUE(o->now);
    EXPECT_EQ(o->now->civil(), (CivilTime{2026, 3, 14, 12, 5, 9}));
    // Some of these look right at first sight: February has no 30th day, a date without its time
    // is incomplete, and the seconds "9x" end in a letter. "--store" lacks its value.
    for (auto bad : std::vector<std::vector<std::string>>{{"--fly"},
                                                          {"--store"},
                                                          {"--seed", "x"},
                                                          {"--size", "9x9"},
                                                          {"--now", "2026-02-30T00:00:00"},
                                                          {"--now", "2026-03-14"},
                                                          {"--now", "2026-03-14T12:05:9x"},
                                                          {"--server-ca", "/nonexistent/ca.pem"}}) {
        EXPECT_FALSE(parse_options(bad, err)) << bad[0];
        EXPECT_FALSE(err.empty());
    }
}

}  // namespace
}  // namespace zel

namespace zel {
namespace {

TEST(DriverSlots, MachineWindowInspectAndForceRefuseWhatTheyCannotDo) {
    Options o;
    o.scene = "slot_all";
    // The force cases are for machine 1, three cells to a reel: "6,6,0" puts two symbols on reel
    // 1, and "0,7,0" puts there one that the reel does not have. The "x" in the last cell is
    // refused before any reel is judged.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"machine 0", "error: machine:"},
        {"machine ten", "error: machine:"},
        {"force 1,2,3", "error: force: expected 9 cells for machine 1"},
        {"force 0,6,0,0,5,0,0,4,x", "error: force: 'x' is not a symbol id"},
        {"force 6,6,0,0,5,0,0,4,0", "error: force: reel 1 must show one symbol"},
        {"force 0,7,0,0,5,0,0,4,0", "error: force: reel 1: no symbol 7"},
        {"inspect NOBODY", "error: inspect: no object 'NOBODY'"},
        {"inspect Main Camera", "error: inspect:"},
        {"window now", "error: window: takes no arguments"},
    };
    for (const auto& [command, answer] : cases) {
        // One frame runs first, so the answer under test is the second line.
        auto out = run("frames 1\n" + command + "\n", o);
        ASSERT_EQ(out.size(), 2u) << command;
        EXPECT_EQ(out[1].rfind(answer, 0), 0u) << command << " -> " << out[1];
    }
}

TEST(DriverSlots, TheGameOpensOnTheLobbyAndACardOrMachineOpensTheSlotScreen) {
    Options o;
    // This test calls run_headless() itself because run() would replace the empty scene name with
    // "demo".
    o.headless = true;  // no --scene: the game's own first scene
    std::istringstream in(
        "frames 30\nactive previa_4\nactive SLOT\ntap WELCOME_COLLECT\nwait 1.5\ntap ACEPTARPOLITICAS\n"
        "wait 0.5\npreview 4\nframes 60\n"
        "active previa_4\ninspect SLOT\nmachine 7\nframes 30\nwindow\nget V0017 int\n");
    std::ostringstream answers;
    run_headless(o, in, answers);
    const auto out = lines(answers.str());
    // Answers are numbered by command from 0: the popups are closed in 3 to 6, "preview 4" is 7,
    // and the 60 frames of 8 let the zoom finish before the card is looked for again.
    ASSERT_EQ(out.size(), 15u);
    EXPECT_EQ(out[1], "1");  // the lobby's strip is up
    EXPECT_EQ(out[2], "0");  // and no machine
    EXPECT_EQ(out[9], "0");  // the zoom into the card ended on the slot screen
    EXPECT_EQ(out[10].rfind("IDSLOT=4 N_SLOTS=3", 0), 0u) << out[10];
    // The window and the stored V0017 are read 30 frames after "machine 7", so they show that the
    // slot screen changed from machine 4 without going back to the lobby.
    EXPECT_EQ(out[13], "0,6,0,0,7,0,0,6,0");
    EXPECT_EQ(out[14], "V0017=7");
}

TEST(DriverSlots, TiltingTheDeviceOnItsSideTurnsTheSlotScreenToLandscapeAndUprightAgain) {
    Options o;
    // The test starts on the slot screen directly. Each tilt is followed by 30 frames, since the
    // turn is followed over frames and an inspection straight after the tilt could still show the
    // old layout.
    o.scene = "slot_all";
    o.width = 960;
    o.height = 540;
    auto out =
        run("frames 30\ntilt -1 0\nframes 30\ninspect SLOTS\ninspect accelerometro\n"
            "tilt 0 -1\nframes 30\ninspect SLOTS\n",
            o);
    ASSERT_EQ(out.size(), 8u);
    // Only part of the answer is matched, so other fields of SLOTS may change freely. The sign
    // height has to move with the layout: -0.75 on its side and 2.5 once upright again.
    EXPECT_NE(out[3].find("POSICION_VERTICAL=false altura_cartel=-0.75"), std::string::npos) << out[3];
    EXPECT_EQ(out[4], "DEV_POS=-1 POSICION_H=90 bloqueo=false");
    EXPECT_NE(out[7].find("POSICION_VERTICAL=true altura_cartel=2.5"), std::string::npos) << out[7];
}

}  // namespace
}  // namespace zel
