// Reading and applying the server restore answer.
#include "state/data_renew.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "state/state_test_support.h"

namespace zel {
namespace {

// An expected entry. The alternative held by value also states the expected type, which is why the
// tables spell out std::int32_t{5}, 2.5f or std::string.
struct Parsed {
    std::string key;
    PrefValue value;
};

// The first "-" ends the key and the last one starts the type, with everything between them as the
// value. So "NOTE-a-b-c-string" gives the key NOTE and the string a-b-c, and "V0011--3-int" gives
// -3.
TEST(DataRenew, ReadsEntries) {
    const struct {
        const char* answer;
        std::vector<Parsed> entries;
        // Counts refused entries. Blank pieces between "#" signs are not refusals, so "##  #\n"
        // expects 0.
        std::size_t skipped;
    } cases[] = {
        {"V1000-5000-string#V0011-3-int#V002-2.5-float",
         {{"V1000", std::string("5000")}, {"V0011", std::int32_t{3}}, {"V002", 2.5f}},
         0},
        // A "-" inside the value belongs to the value.
        {"V1000--500-string", {{"V1000", std::string("-500")}}, 0},
        {"V0011--3-int#V002--0.25-float", {{"V0011", std::int32_t{-3}}, {"V002", -0.25f}}, 0},
        {"NOTE-a-b-c-string", {{"NOTE", std::string("a-b-c")}}, 0},
        {"V0006-12/22/2026 11:21:54 PM-string", {{"V0006", std::string("12/22/2026 11:21:54 PM")}}, 0},
        {"M1-32:62:89;28:54-string", {{"M1", std::string("32:62:89;28:54")}}, 0},
        {"EMPTY--string", {{"EMPTY", std::string()}}, 0},
        // Whitespace around the entry, key, type and numbers is dropped; a string is kept as sent.
        {" V1 - 5 - int \r\n# T- x -string\n", {{"V1", std::int32_t{5}}, {"T", std::string(" x ")}}, 0},
        {"", {}, 0},
        {"##  #\n", {}, 0},
        {"V1-5-int#", {{"V1", std::int32_t{5}}}, 0},
        {"V1-1-int#V1-2-int", {{"V1", std::int32_t{1}}, {"V1", std::int32_t{2}}}, 0},
        {"V1-2147483647-int#V2-3.4e38-float", {{"V1", std::int32_t{2147483647}}, {"V2", 3.4e38f}}, 0},
        // Skipped entries leave the good ones around them.
        {"A-1-int#B-2#C-3-int", {{"A", std::int32_t{1}}, {"C", std::int32_t{3}}}, 1},
        {"V1-5-long#V2-1-bool#V3-x-String#V4-1-", {}, 4},
        {"V1#V1-5", {}, 2},
        {"-5-int", {}, 1},
        {"V1-abc-int#V1--int#V1-2147483648-int#V1-1e3-int#V1-5.0-int#V1-+5-int", {}, 6},
        {"V2-nan-float#V2-inf-float#V2-1,5-float#V2-1e39-float#V2--float", {}, 5},
    };
    for (const auto& c : cases) {
        // The quotes make an empty answer or trailing whitespace visible in a failure message.
        SCOPED_TRACE(std::string("\"") + c.answer + "\"");
        const DataRenew r = parse_data_renew(c.answer);
        // Has to stop the test on a mismatch, because the loop below indexes r.entries by the
        // expected size.
        ASSERT_EQ(r.entries.size(), c.entries.size());
        for (std::size_t i = 0; i < c.entries.size(); ++i) {
            EXPECT_EQ(r.entries[i].key, c.entries[i].key);
            EXPECT_TRUE(same_value(r.entries[i].value, c.entries[i].value)) << "entry " << i;
        }
        EXPECT_EQ(r.skipped.size(), c.skipped);
    }
}

TEST(DataRenew, SkipsSayWhy) {
    const DataRenew r = parse_data_renew("V1-5#-5-int#V1-5-long#V1-x-int#V2-x-float");
    // The lines below index up to skipped[4], so a shorter list must end the test here.
    ASSERT_EQ(r.skipped.size(), 5u);
    EXPECT_EQ(r.skipped[0].entry, "V1-5");
    EXPECT_EQ(r.skipped[0].reason, "fewer than three fields");
    EXPECT_EQ(r.skipped[1].reason, "empty key");
    EXPECT_EQ(r.skipped[2].reason, "unknown type \"long\"");
    // For a bad number the reason must name the wanted type, while the rest of its wording stays
    // free.
    EXPECT_NE(r.skipped[3].reason.find("int"), std::string::npos);
    EXPECT_NE(r.skipped[4].reason.find("float"), std::string::npos);
}

// Of the four entries V1000 and V002 are stored. V0011 fails on its number and V0019 on its type,
// so both keep the values set beforehand.
TEST(DataRenew, ApplyStoresTypedValuesAndLeavesSkippedKeysAlone) {
    PrefStore s;
    s.set_int("V0011", 40);
    s.set_int("V0019", 7);
    s.set_string("V1000", "100");
    test::LogCapture logs;
    const std::size_t stored = apply_data_renew(
        s, parse_data_renew("V1000-9000000000-string#V0011-abc-int#V002-1.5-float#V0019-8-long#"));
    EXPECT_EQ(stored, 2u);
    EXPECT_EQ(s.get_string("V1000"), "9000000000");
    EXPECT_EQ(s.type_of("V002"), PrefType::Float);
    EXPECT_EQ(s.get_float("V002"), 1.5f);
    EXPECT_EQ(s.get_int("V0011"), 40);  // a bad number is not stored as 0
    EXPECT_EQ(s.get_int("V0019"), 7);
    EXPECT_EQ(logs.count_containing("V0011-abc-int"), 1u);
    EXPECT_EQ(logs.count_containing("V0019-8-long"), 1u);
    EXPECT_EQ(logs.lines().size(), 3u);  // two skips and the summary
}

// The summary line belongs to answers with skips; one stored entry and no skip logs nothing.
TEST(DataRenew, ApplyOfACleanAnswerIsQuiet) {
    PrefStore s;
    test::LogCapture logs;
    EXPECT_EQ(apply_data_renew(s, parse_data_renew("V1-1-int")), 1u);
    EXPECT_TRUE(logs.lines().empty());
}

}  // namespace
}  // namespace zel
