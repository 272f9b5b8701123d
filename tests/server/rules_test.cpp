/*
 * Exercises the server's rules by calling their functions directly, with no server or database:
 * number and date parsing, tournament runs, prize tables, the cap on claimed points, restore
 * texts, ranking neighbours and player text. The tests share no state and can run in any order.
 * Where a test walks a table of inputs, a failure prints the input, so a new case is just one more
 * entry.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "server/rules/iso_time.h"
#include "server/rules/numbers.h"
#include "server/rules/player_text.h"
#include "server/rules/points.h"
#include "server/rules/prize_table.h"
#include "server/rules/ranking_lines.h"
#include "server/rules/restore_text.h"
#include "server/rules/schedule.h"

namespace zel::server {
namespace {

TEST(ServerNumbers, AreWholeTextsInTheCLocale) {
    EXPECT_EQ(parse_integer("42"), 42);
    EXPECT_EQ(parse_integer("-7"), -7);
    // The twenty-digit number is past what 64 bits can hold, so overflow has to be refused, not
    // wrapped or clamped.
    for (const char* no : {"", "4.5", "12abc", " 1", "99999999999999999999", "0x10"})
        EXPECT_FALSE(parse_integer(no)) << no;
    EXPECT_EQ(parse_decimal("3.5"), 3.5);
    EXPECT_EQ(parse_decimal("12"), 12.0);
    // 1e999 is well formed but too large for a double; like nan and inf it must yield no value, so
    // nothing non-finite gets into later arithmetic.
    for (const char* no : {"3,5", "nan", "inf", "1e999", "", "1.5x"}) EXPECT_FALSE(parse_decimal(no)) << no;
}

TEST(ServerIsoTime, RoundTripsAndRefusesImpossibleDates) {
    EXPECT_EQ(format_iso_utc(0), "1970-01-01T00:00:00Z");
    auto t = parse_iso_utc("2026-12-25T09:00:00Z");
    ASSERT_TRUE(t);
    EXPECT_EQ(format_iso_utc(*t), "2026-12-25T09:00:00Z");
    // 2028 is a leap year and 2027 is not, so February 29th is accepted here and refused below.
    EXPECT_EQ(parse_iso_utc("2028-02-29T23:59:59Z").has_value(), true);
    for (const char* no : {"2027-02-29T00:00:00Z", "2026-13-01T00:00:00Z", "2026-12-25T24:00:00Z",
                           "2026-12-25", "25/12/2026 09:00:00", "2026-12-25T09:00:00+01:00"}) {
        EXPECT_FALSE(parse_iso_utc(no)) << no;
    }
}

TEST(ServerSchedule, RunsStartEndAndRepeat) {
    // Start, duration, period: with period 0 there is a single run, covering seconds 1000 to 1099.
    Schedule once{1000, 100, 0};
    EXPECT_FALSE(run_at(once, 999));
    EXPECT_EQ(run_at(once, 1000)->end, 1100);
    EXPECT_FALSE(run_at(once, 1100));  // the end second belongs to nobody
    // A run counts as ended in the very second it stops being current, leaving no gap between the
    // two answers.
    EXPECT_EQ(last_ended_run(once, 1100)->start, 1000);
    EXPECT_FALSE(last_ended_run(once, 1099));
    EXPECT_EQ(next_run(once, 0)->start, 1000);
    // Only a run starting strictly later is next; at 1000 this one has already begun.
    EXPECT_FALSE(next_run(once, 1000));

    Schedule hourly{1000, 1800, 3600};
    // 19010 is ten seconds into the run that starts at 19000.
    EXPECT_EQ(run_at(hourly, 1000 + 3600 * 5 + 10)->start, 1000 + 3600 * 5);
    // Second 2800 opens the pause before the next run at 4600.
    EXPECT_FALSE(run_at(hourly, 1000 + 1800));
    // The run from 19000 is still going, so the last one over is the run from 15400, which ended
    // at 17200.
    EXPECT_EQ(last_ended_run(hourly, 1000 + 3600 * 5 + 10)->start, 1000 + 3600 * 4);
    EXPECT_EQ(next_run(hourly, 1000 + 10)->start, 1000 + 3600);
    // A duration longer than the period is cut so runs never overlap.
    Schedule long_runs{0, 5000, 3600};
    EXPECT_EQ(run_at(long_runs, 3599)->end, 3600);
    EXPECT_EQ(run_at(long_runs, 3600)->start, 3600);
}

TEST(ServerPrizeTable, ParsesPlacesAndRangesAndRefusesNonsense) {
    std::string error;
    // The places come out of order on purpose: text() must give them back sorted.
    auto table = PrizeTable::parse("3-10:500,1:5000,2:2000", &error);
    ASSERT_TRUE(table) << error;
    EXPECT_EQ(table->prize_for(1), 5000);
    EXPECT_EQ(table->prize_for(7), 500);
    EXPECT_EQ(table->prize_for(11), 0);
    EXPECT_EQ(table->paid_places(), 10);
    EXPECT_EQ(table->top_prize(), 5000);
    EXPECT_EQ(table->text(), "1:5000,2:2000,3-10:500");
    // Refused in turn: a place given twice, place zero, a reversed range, a negative prize, a
    // wrong separator, a trailing comma, words for numbers, and a range reaching too far down.
    for (const char* no : {"1:5,1:6", "0:5", "3-2:5", "1:-5", "1=5", "1:5,", "a:b", "1-99999:1"}) {
        EXPECT_FALSE(PrizeTable::parse(no, &error)) << no;
    }
}

TEST(ServerPoints, ClaimsAreBoundedByTheTimeSinceTheLastUpload) {
    PointLimits limits;  // 20000 a second, 5e6 an upload, an hour at most
    struct Case {
        double claimed;
        std::int64_t elapsed;
        double taken;
    };
    // Five seconds allow 5 x 20000 = 100000. No time, or a clock gone backwards, still counts as
    // one second. 100000 seconds are cut to an hour, worth 72 million, and the upload cap then
    // leaves 5 million. Infinity gives 0, not the cap.
    for (Case c : {Case{12.5, 5, 12.5}, Case{-3, 5, 0}, Case{1e9, 5, 100000}, Case{1e9, 0, 20000},
                   Case{1e9, -50, 20000}, Case{1e9, 100000, 5000000},
                   Case{std::numeric_limits<double>::quiet_NaN(), 5, 0},
                   Case{std::numeric_limits<double>::infinity(), 5, 0}}) {
        EXPECT_EQ(points_taken(c.claimed, c.elapsed, limits), c.taken) << c.claimed << " after " << c.elapsed;
    }
}

TEST(ServerRestoreText, OnlyWhatTheGameCanSplitAndRead) {
    std::string error;
    EXPECT_TRUE(valid_restore_text("V1000-25000-string#V003-12-int#V002-3.5-float", &error)) << error;
    // Dashes split an entry into key, value and type, so two or four parts fail, as does an empty
    // entry at either end. 2147483648 is one past the largest 32-bit int.
    for (const char* no :
         {"", "V1000-25000", "V1000-25000-string-x", "V003-12-long", "V003-2147483648-int", "V003-x-int",
          "V002-nan-float", "bad key-1-int", "V1000-1-string#", "#V003-1-int"}) {
        EXPECT_FALSE(valid_restore_text(no, &error)) << no;
    }
    EXPECT_EQ(restore_entry("M1", "1:2;3", "string"), "M1-1:2;3-string");
    // A dash inside the value would split into a fourth part, so no entry is made.
    EXPECT_EQ(restore_entry("M1", "1-2", "string"), "");
}

TEST(ServerRankingLines, NeighboursAtTheTopMiddleAndBottom) {
    struct Case {
        // yo is the player's own line among the three, counted from 0; a and b are the places on
        // the other two, 0 where nobody stands.
        std::int64_t place, ranked;
        int yo;
        std::int64_t a, b;
    };
    for (Case c : {Case{1, 1, 0, 0, 0}, Case{1, 5, 0, 2, 3}, Case{2, 2, 1, 1, 0}, Case{3, 5, 1, 2, 4},
                   Case{5, 5, 2, 3, 4}, Case{3, 3, 2, 1, 2}}) {
        RankingLines l = ranking_lines(c.place, c.ranked);
        EXPECT_EQ(l.yo, c.yo) << c.place << "/" << c.ranked;
        EXPECT_EQ(l.others[0], c.a) << c.place << "/" << c.ranked;
        EXPECT_EQ(l.others[1], c.b) << c.place << "/" << c.ranked;
    }
}

TEST(ServerPlayerText, KeepsValidUtf8WithinTheLengthAndReplacesTheRest) {
    const std::string r = "\xEF\xBF\xBD";  // U+FFFD
    struct Case {
        // A std::string, not a char pointer, so the case with a zero byte keeps its full length.
        std::string in;
        std::size_t max;
        std::string out;
    };
    const Case cases[] = {
        {"Zoë 🎰", 64, "Zoë 🎰"},
        {"ab\xff\xfe", 64, "ab" + r + r},
        {std::string("a\0b", 3), 64, "a" + r + "b"},
        {"\xC3", 64, r},                          // a character cut short
        {"\xC0\xAF", 64, r + r},                  // an overlong "/"
        {"\xED\xA0\x80", 64, r + r + r},          // a surrogate
        {"\xF4\x90\x80\x80", 64, r + r + r + r},  // past U+10FFFF
        {"abcdë", 5, "abcd"},                     // never half a character
        {"abc\xff", 5, "abc"},                    // nor half a replacement
        {"", 0, ""},
    };
    // The limit counts bytes: "abcdë" takes six, and so would "abc" with a three-byte replacement,
    // so at 5 both lose their last character whole.
    for (const Case& c : cases) EXPECT_EQ(player_text(c.in, c.max), c.out) << c.in;
}

}  // namespace
}  // namespace zel::server
