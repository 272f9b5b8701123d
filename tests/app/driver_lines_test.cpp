// The driver's one-answer-line rule holds whatever the bytes: stored texts with line breaks and control
// bytes come out escaped, in answers and in diagnostic lines alike, and an overlong command line gets
// one error line and is skipped without being kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include <unistd.h>
#include <vector>

#include "app/zelvano/driver.h"
#include "app/zelvano/game_host.h"
#include "app/zelvano/options.h"
#include "headless_answers.h"
#include "platform/store/sqlite_pref_backend.h"

namespace zel {
namespace {

std::vector<std::string> run_script(const std::string& script, Options o = {}) {
    o.offline = true;  // answers from a server would come at real-time moments
    if (o.scene.empty()) o.scene = "demo";
    return headless_answers(script, o);
}

TEST(DriverLines, ControlBytesAndBackslashesAreEscapedAndEverythingElsePasses) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"plain text, 1,234", "plain text, 1,234"},
        {"two\nlines", "two\\nlines"},
        {"cr\r lf\n tab\t", "cr\\r lf\\n tab\\t"},
        {"back\\slash", "back\\\\slash"},
        {"\\n is not a line break", "\\\\n is not a line break"},
        {std::string("nul\0bell\a esc\x1b del\x7f", 19), "nul\\x00bell\\x07 esc\\x1b del\\x7f"},
        {"\x1f \x20", "\\x1f  "},
        {"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},  // UTF-8 stays as it is
    };
    for (const auto& [raw, shown] : cases) EXPECT_EQ(Driver::one_line(raw), shown) << shown;
}

TEST(DriverLines, AStoredTextWithLineBreaksIsPrintedOnOneLine) {
    const std::filesystem::path path =
        ::testing::TempDir() + std::to_string(getpid()) + "_driver_lines_profile.db";
    std::filesystem::remove(path);
    // A profile can hold any bytes; a restored value is where a line break comes from.
    open_pref_store(path).set_string("NOTE", "first\nsecond\r\n\tthird \\ end");
    Options o;
    o.store = path.string();
    const auto out = run_script("get NOTE string\nhas NOTE\n", o);
    EXPECT_EQ(out, (std::vector<std::string>{"NOTE=first\\nsecond\\r\\n\\tthird \\\\ end", "1"}));
}

TEST(DriverLines, DiagnosticLinesAreEscapedToo) {
    const auto out = run_script("log on\nscene bad\x01name\\\nlog off\n");
    ASSERT_EQ(out.size(), 4u) << "a diagnostic and an answer, each on one line";
    EXPECT_EQ(out[1].rfind("# ", 0), 0u);
    EXPECT_NE(out[1].find("bad\\x01name\\\\"), std::string::npos) << out[1];
    EXPECT_EQ(out[2], "error: scene: unknown scene 'bad\\x01name\\\\'");
}

TEST(DriverLines, AnOverlongLineGetsOneErrorAndTheNextLineRuns) {
    const std::size_t max = Driver::kMaxLineBytes;
    const std::string prefix = "set K string ";
    const std::string fits = prefix + std::string(max - prefix.size(), 'a');  // exactly the limit
    const std::string over = prefix + std::string(max - prefix.size() + 1, 'b');
    const std::string huge(3 * max, 'c');
    const auto out = run_script(fits + "\nget K string\n" + over + "\nhas L\n" + huge + "\nhas K\n" +
                                "set L string " + std::string(max, 'd'));  // the input ends mid-line
    const std::string error = "error: line longer than " + std::to_string(max) + " bytes, skipped";
    ASSERT_EQ(out.size(), 7u);
    EXPECT_EQ(out[0], "ok");
    EXPECT_EQ(out[1], "K=" + std::string(max - prefix.size(), 'a'));
    EXPECT_EQ(out[2], error);
    EXPECT_EQ(out[3], "0");
    EXPECT_EQ(out[4], error);
    EXPECT_EQ(out[5], "1");
    EXPECT_EQ(out[6], error);
}

}  // namespace
}  // namespace zel
