// Tests for the cultures: date-time text both ways, the calendar under it, and the number forms.
#include "engine/culture.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace zel {
namespace {

// Looks a culture up for a test. An unknown name is recorded as a failure and replaced by en-US,
// so the test goes on instead of dereferencing an empty optional.
Culture culture(std::string_view name) {
    std::optional<Culture> c = Culture::by_name(name);
    EXPECT_TRUE(c.has_value()) << name;
    return c.value_or(Culture::en_us());
}

DateTime at(int y, int mo, int d, int h, int mi, int s) {
    return DateTime::from_civil({y, mo, d, h, mi, s});
}

// ---- The calendar ----

TEST(DateTime, CountsSecondsFromYearOneAndWalksEveryDayToYear9999) {
    // Second 0 is midnight on 1 January of year 1, so a moment is 86400 times the days passed plus
    // the second of its day. 1 January 1970 comes 719162 days later.
    EXPECT_EQ(at(1, 1, 1, 0, 0, 0).seconds(), 0);
    EXPECT_EQ(at(1, 1, 2, 0, 0, 1).seconds(), 86401);
    EXPECT_EQ(at(1970, 1, 1, 0, 0, 0).seconds(), 719162LL * 86400);
    EXPECT_EQ(at(9999, 12, 31, 23, 59, 59).seconds(), 315537897599);

    // An independent day-by-day walk: every date of years 1..9999 sits exactly one day after the last.
    const int month_days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // This is the walk's own count of days passed, kept without help from the code under test. It
    // moves on with each day and does not restart with a month or year.
    std::int64_t day_index = 0;
    int failures = 0;
    // The cap on failures is looked at once a year, so a broken calendar ends the walk after the
    // year in which the fifth failure falls, rather than reporting millions of days.
    for (int y = 1; y <= 9999 && failures < 5; ++y) {
        bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
        for (int m = 1; m <= 12; ++m) {
            int days = month_days[m - 1] + (m == 2 && leap ? 1 : 0);
            for (int d = 1; d <= days; ++d, ++day_index) {
                CivilTime c{y, m, d, 0, 0, 0};
                DateTime t = DateTime::from_civil(c);
                if (t.seconds() != day_index * 86400 || !(t.civil() == c) || !is_valid(c)) {
                    ADD_FAILURE() << y << "-" << m << "-" << d;
                    ++failures;
                }
            }
        }
    }
    // 9999 * 365 days plus 2424 leap days. A different total means the walk stopped early or
    // miscounted.
    EXPECT_EQ(day_index, 3652059);
}

// The split has to round down, not toward zero. For -1, plain division gives day 0 and a remainder
// of -1; rounding down gives day -1 and second 86399, which is 23:59:59 on 31 December of year 0.
TEST(DateTime, CivilSplitsAnySecondCount) {
    EXPECT_EQ(DateTime::from_seconds(86399).civil(), (CivilTime{1, 1, 1, 23, 59, 59}));
    EXPECT_EQ(at(2024, 2, 29, 13, 14, 15).plus_seconds(86400).civil(), (CivilTime{2024, 3, 1, 13, 14, 15}));
    // Before year 1 the proleptic calendar simply continues (year 0 is a leap year).
    EXPECT_EQ(DateTime::from_seconds(-1).civil(), (CivilTime{0, 12, 31, 23, 59, 59}));
    // Year 0 has 366 days, so going back that many lands exactly on its first day.
    EXPECT_EQ(DateTime::from_seconds(-366LL * 86400).civil(), (CivilTime{0, 1, 1, 0, 0, 0}));
    // The extremes of the count must not overflow.
    for (std::int64_t s :
         {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()}) {
        // Only the fields from month to second are checked for range. The year is left out, as
        // these counts lie some 292 billion years away.
        CivilTime c = DateTime::from_seconds(s).civil();
        EXPECT_TRUE(c.month >= 1 && c.month <= 12 && c.day >= 1 && c.day <= 31);
        EXPECT_TRUE(c.hour >= 0 && c.hour < 24 && c.minute >= 0 && c.minute < 60 && c.second >= 0 &&
                    c.second < 60);
    }
}

TEST(DateTime, IsValidRejectsImpossibleFields) {
    // Each row spoils a single field and keeps the others possible, so a missing bound shows
    // itself. 1900 is no leap year because centuries need to divide by 400, and second 60 is
    // refused because leap seconds do not exist here.
    const CivilTime bad[] = {
        {0, 1, 1, 0, 0, 0},     {10000, 1, 1, 0, 0, 0}, {2026, 0, 1, 0, 0, 0},  {2026, 13, 1, 0, 0, 0},
        {2026, 1, 0, 0, 0, 0},  {2026, 1, 32, 0, 0, 0}, {2026, 4, 31, 0, 0, 0}, {2025, 2, 29, 0, 0, 0},
        {1900, 2, 29, 0, 0, 0}, {2026, 1, 1, 24, 0, 0}, {2026, 1, 1, -1, 0, 0}, {2026, 1, 1, 0, 60, 0},
        {2026, 1, 1, 0, 0, 60}, {2026, 1, 1, 0, 0, -1},
    };
    for (const CivilTime& c : bad)
        EXPECT_FALSE(is_valid(c)) << c.year << "-" << c.month << "-" << c.day << " " << c.hour;
    EXPECT_TRUE(is_valid({2000, 2, 29, 23, 59, 59}));
    EXPECT_TRUE(is_valid({2024, 2, 29, 0, 0, 0}));
    EXPECT_TRUE(is_valid({1, 1, 1, 0, 0, 0}));
    EXPECT_TRUE(is_valid({9999, 12, 31, 23, 59, 59}));
}

// ---- Date-time text ----

TEST(CultureDates, EnUsWritesTwelveHourTextWithoutLeadingZeros) {
    Culture us = Culture::en_us();
    struct Case {
        DateTime t;
        const char* text;
    };
    // On the 12-hour clock hours 0 and 12 are both written 12, told apart by AM and PM, and 13
    // becomes 1. Minutes and seconds keep two digits and the year four, so year 999 reads 0999.
    const Case cases[] = {
        {at(2026, 12, 22, 23, 21, 54), "12/22/2026 11:21:54 PM"},
        {at(2026, 1, 1, 0, 0, 0), "1/1/2026 12:00:00 AM"},
        {at(2026, 1, 1, 0, 59, 59), "1/1/2026 12:59:59 AM"},
        {at(2026, 1, 1, 1, 5, 9), "1/1/2026 1:05:09 AM"},
        {at(2026, 1, 1, 11, 59, 59), "1/1/2026 11:59:59 AM"},
        {at(2026, 1, 1, 12, 0, 0), "1/1/2026 12:00:00 PM"},
        {at(2026, 1, 1, 13, 0, 0), "1/1/2026 1:00:00 PM"},
        {DateTime(), "1/1/0001 12:00:00 AM"},
        {at(999, 7, 4, 9, 30, 0), "7/4/0999 9:30:00 AM"},
        {at(9999, 12, 31, 23, 59, 59), "12/31/9999 11:59:59 PM"},
        // Out-of-range moments show the nearest end of the calendar.
        {DateTime::from_seconds(-5), "1/1/0001 12:00:00 AM"},
        {DateTime::from_seconds(std::numeric_limits<std::int64_t>::max()), "12/31/9999 11:59:59 PM"},
    };
    for (const Case& c : cases) EXPECT_EQ(us.format_date_time(c.t), c.text);
    EXPECT_EQ(Culture().format_date_time(at(2026, 12, 22, 23, 21, 54)), "12/22/2026 11:21:54 PM");
}

TEST(CultureDates, EachCultureWritesItsOwnPattern) {
    struct Case {
        const char* name;
        const char* morning;    // 2026-03-05 07:08:09
        const char* afternoon;  // 2026-11-25 17:48:59
    };
    // The morning has one digit in month, day and hour, so it shows which fields a culture pads:
    // ru-RU pads day and month but not the hour, es-ES none of the three. The afternoon, with day
    // 25 and hour 17, shows the field order and the choice of clock.
    const Case cases[] = {
        {"en-US", "3/5/2026 7:08:09 AM", "11/25/2026 5:48:59 PM"},
        {"en-GB", "05/03/2026 07:08:09", "25/11/2026 17:48:59"},
        {"de-DE", "05.03.2026 07:08:09", "25.11.2026 17:48:59"},
        {"fr-FR", "05/03/2026 07:08:09", "25/11/2026 17:48:59"},
        {"es-ES", "5/3/2026 7:08:09", "25/11/2026 17:48:59"},
        {"pt-BR", "05/03/2026 07:08:09", "25/11/2026 17:48:59"},
        {"it-IT", "05/03/2026 07:08:09", "25/11/2026 17:48:59"},
        {"ru-RU", "05.03.2026 7:08:09", "25.11.2026 17:48:59"},
    };
    for (const Case& c : cases) {
        Culture cul = culture(c.name);
        EXPECT_EQ(cul.format_date_time(at(2026, 3, 5, 7, 8, 9)), c.morning) << c.name;
        EXPECT_EQ(cul.format_date_time(at(2026, 11, 25, 17, 48, 59)), c.afternoon) << c.name;
        EXPECT_EQ(cul.parse_date_time(c.morning), at(2026, 3, 5, 7, 8, 9)) << c.name;
        EXPECT_EQ(cul.parse_date_time(c.afternoon), at(2026, 11, 25, 17, 48, 59)) << c.name;
    }
}

TEST(CultureDates, ParserToleratesSpacingZerosAndLetterCase) {
    Culture us = Culture::en_us();
    const DateTime expected = at(2026, 3, 5, 19, 8, 9);
    // The slack allowed is spaces in front, whitespace behind, a missing or an extra leading zero
    // in a field, and either letter case in AM and PM. Each variant must still give 19:08:09.
    for (const char* text : {"3/5/2026 7:08:09 PM", "  3/5/2026 7:08:09 PM", "3/5/2026 7:08:09 PM \t\r\n",
                             "03/05/2026 07:08:09 PM", "3/5/2026 7:8:9 PM", "3/5/2026 7:08:09 pm",
                             "3/5/2026 7:08:09 pM", "3/5/2026 7:08:09 Pm"}) {
        EXPECT_EQ(us.parse_date_time(text), expected) << text;
    }
    // 12 AM is hour 0, and a one-digit year is read as it stands, which gives the very first
    // moment.
    EXPECT_EQ(us.parse_date_time("1/1/1 12:00:00 am"), DateTime());
    EXPECT_EQ(us.parse_date_time("12/31/9999 11:59:59 PM"), at(9999, 12, 31, 23, 59, 59));
    // 12 PM stays 12; adding 12 to it, as to the other PM hours, would give 24.
    EXPECT_EQ(us.parse_date_time("2/29/2024 12:30:00 PM"), at(2024, 2, 29, 12, 30, 0));
    Culture es = culture("es-ES");
    // Padding is free both ways: es-ES, which writes no leading zeros, reads them, and en-GB,
    // which writes them, reads text without.
    EXPECT_EQ(es.parse_date_time("05/03/2026 07:08:09"), at(2026, 3, 5, 7, 8, 9));
    Culture gb = culture("en-GB");
    EXPECT_EQ(gb.parse_date_time("5/3/2026 7:08:09"), at(2026, 3, 5, 7, 8, 9));
    EXPECT_EQ(gb.parse_date_time("31/12/2026 00:00:00"), at(2026, 12, 31, 0, 0, 0));
}

TEST(CultureDates, ParserRejectsAnythingElse) {
    Culture us = Culture::en_us();
    // A string_view carries its length, which the last two entries need: each is 20 bytes with a
    // zero byte among them, and a plain C string would end there. The first of the two would then
    // look like a good date.
    const std::string_view bad_us[] = {
        "",
        "   ",
        "junk",
        "12/22/2026",
        "11:21:54 PM",
        "13/1/2026 1:00:00 AM",  // month 13
        "0/1/2026 1:00:00 AM",   // month 0
        "2/30/2026 1:00:00 AM",  // Feb 30
        "2/29/2025 1:00:00 AM",  // not a leap year
        "4/31/2026 1:00:00 AM",  // April has 30 days
        "1/0/2026 1:00:00 AM",   // day 0
        "1/1/0 1:00:00 AM",      // year 0
        "1/1/10000 1:00:00 AM",  // five-digit year
        "1/1/2026 13:00:00 PM",  // 13 PM
        "1/1/2026 0:00:00 AM",   // the 12-hour clock has no hour 0
        "1/1/2026 25:00:00 PM",  // hour 25
        "1/1/2026 1:60:00 AM",
        "1/1/2026 1:00:60 AM",
        "1/1/2026 1:00:00",  // missing AM/PM
        "1/1/2026 1:00:00 XM",
        "1/1/2026 1:00:00 A",
        "1/1/2026 1:00:00 AMM",
        "1/1/2026 1:00:00 A.M.",
        "1/1/2026 1:00:00 AM junk",  // trailing garbage
        "1/1/2026 1:00:00 AM 1",
        "1/1/2026 1:00:00AM",
        "1/1/2026  1:00:00 AM",
        "1/1/2026\t1:00:00 AM",
        "001/1/2026 1:00:00 AM",
        "1/1/2026 001:00:00 AM",
        "1/1/2026 1:000:00 AM",
        "1-1-2026 1:00:00 AM",
        "1.1.2026 1:00:00 AM",
        "1/1/2026 1.00.00 AM",
        "+1/1/2026 1:00:00 AM",
        "-1/1/2026 1:00:00 AM",
        "1/1/-2026 1:00:00 AM",
        "1//2026 1:00:00 AM",
        "1/1/2026 1::00 AM",
        "\xEF\xBC\x91/1/2026 1:00:00 AM",  // a full-width digit one
        std::string_view("1/1/2026 1:00:00 AM\0", 20),
        std::string_view("1/1/2026\0 1:00:00 AM", 20),
    };
    for (std::string_view text : bad_us) EXPECT_EQ(us.parse_date_time(text), std::nullopt) << text;

    Culture de = culture("de-DE");
    // de-DE reads a 24-hour clock with hours 0 to 23, points between the date fields and the day
    // first, so AM or PM, slashes, hour 24, day 32 and month 25 are refused.
    for (std::string_view text : {"25.11.2026 17:48:59 PM", "25.11.2026 5:48:59 PM", "25/11/2026 17:48:59",
                                  "25.11.2026 24:00:00", "32.01.2026 10:00:00", "11.25.2026 17:48:59"}) {
        EXPECT_EQ(de.parse_date_time(text), std::nullopt) << text;
    }
    // One culture's text is not another's.
    EXPECT_EQ(us.parse_date_time("25/11/2026 17:48:59"), std::nullopt);
}

// Every field of the text is independent of the others, so every date at a varying time of day plus
// every second of a day covers every second of years 1..9999. The cultures share the calendar code and
// differ only in pattern, so en-US walks every date and the others every 29th (in about a second).
TEST(CultureDates, EveryDateAndEverySecondOfTheDayRoundTripInEveryCulture) {
    for (std::string_view name : Culture::known_names()) {
        Culture c = culture(name);
        int failures = 0;
        auto check = [&](DateTime t) {
            std::string text = c.format_date_time(t);
            if (failures < 5 && c.parse_date_time(text) != t) {
                ADD_FAILURE() << name << ": " << text;
                ++failures;
            }
        };
        const std::int64_t last_day = 3652058;
        const std::int64_t stride = name == "en-US" ? 1 : 29;
        for (std::int64_t day = 0; day <= last_day; day += stride) {
            // The time of day moves on by 7919 seconds a day, modulo one day, so day 1 is checked
            // at 02:11:59. 7919 shares no factor with 86400, so the times do not repeat until
            // 86400 days have gone by.
            check(DateTime::from_seconds(day * 86400 + (day * 7919) % 86400));
        }
        // A stride of 29 stops at day 3652057 and does not land on the last day, so the final
        // second of the calendar is checked by itself.
        check(DateTime::from_seconds(last_day * 86400 + 86399));
        for (std::int64_t s = 0; s < 86400; ++s) check(at(2026, 12, 22, 0, 0, 0).plus_seconds(s));
    }
}

// Any bytes at all: no crash, and whatever is accepted is a real moment that formats back to itself.
TEST(CultureDates, ParserSurvivesArbitraryAndMutatedBytes) {
    // The seed is fixed and numbers are taken by remainder rather than through a standard
    // distribution, so the same texts come up with every standard library.
    std::mt19937_64 gen(20261222);
    const std::string alphabet = "0123456789/.: APMapm\t-+";
    int accepted = 0;  // some mutants (a changed digit, a dropped leading zero) are still dates
    for (std::string_view name : Culture::known_names()) {
        Culture c = culture(name);
        std::string good = c.format_date_time(at(2026, 12, 22, 23, 21, 54));
        for (int i = 0; i < 20000; ++i) {
            std::string text;
            // Even rounds damage a good date with one to three edits, which stays near the edge of
            // what is accepted. Odd rounds build up to 29 bytes from nothing, on average three in
            // four of them drawn from the date alphabet.
            if (i % 2 == 0) {
                text = good;
                for (std::uint64_t k = gen() % 3 + 1; k > 0; --k) {
                    std::size_t pos = gen() % (text.size() + 1);
                    char byte = gen() % 2 ? alphabet[gen() % alphabet.size()] : static_cast<char>(gen());
                    if (gen() % 3 == 0 && pos < text.size()) {
                        text.erase(pos, 1);
                    } else if (gen() % 2 == 0 && pos < text.size()) {
                        text[pos] = byte;
                    } else {
                        text.insert(pos, 1, byte);
                    }
                }
            } else {
                for (std::uint64_t n = gen() % 30; n > 0; --n) {
                    text += gen() % 4 ? alphabet[gen() % alphabet.size()] : static_cast<char>(gen());
                }
            }
            std::optional<DateTime> t = c.parse_date_time(text);
            if (!t) continue;
            ++accepted;
            ASSERT_TRUE(is_valid(t->civil())) << name << ": " << text;
            // The moments are compared, not the texts: an accepted text may lack a zero that
            // formatting puts back.
            ASSERT_EQ(c.parse_date_time(c.format_date_time(*t)), t) << name << ": " << text;
        }
    }
    // If the parser refused nearly everything, the checks in the loop would hardly run and the
    // test would pass without proving anything.
    EXPECT_GT(accepted, 100);
}

// ---- Cultures by name ----

TEST(CultureNames, KnownNamesResolveIgnoringCaseAndOthersDoNot) {
    ASSERT_EQ(Culture::known_names().size(), 8u);
    EXPECT_EQ(Culture::known_names().front(), "en-US");
    for (std::string_view name : Culture::known_names()) {
        std::optional<Culture> c = Culture::by_name(name);
        ASSERT_TRUE(c.has_value()) << name;
        EXPECT_EQ(c->name(), name);
    }
    ASSERT_TRUE(Culture::by_name("de-de").has_value());
    // A lookup gives back the culture's own spelling, whatever letter case was asked for.
    EXPECT_EQ(Culture::by_name("DE-de")->name(), "de-DE");
    // Just the full name counts: no bare language, underscore, stray space or longer name that
    // starts with a known one.
    for (std::string_view name : {"", "en", "de", "xx-XX", "en_US", "en-US ", " en-US", "en-USA"}) {
        EXPECT_FALSE(Culture::by_name(name).has_value()) << name;
    }
    Culture us = culture("en-US");
    EXPECT_EQ(us.name(), Culture::en_us().name());
    EXPECT_EQ(us.group_separator(), Culture::en_us().group_separator());
    EXPECT_EQ(us.decimal_separator(), Culture::en_us().decimal_separator());
    EXPECT_EQ(us.format_date_time(at(2026, 12, 22, 0, 5, 0)),
              Culture::en_us().format_date_time(at(2026, 12, 22, 0, 5, 0)));
}

TEST(CultureNames, SeparatorsPerCulture) {
    struct Case {
        const char* name;
        const char* group;
        const char* decimal;
    };
    // fr-FR groups with a narrow no-break space and ru-RU with a no-break space. In UTF-8 these
    // take three and two bytes, so separators have to be handled as strings and not as single
    // characters.
    const Case cases[] = {
        {"en-US", ",", "."}, {"en-GB", ",", "."}, {"de-DE", ".", ","}, {"fr-FR", "\u202F", ","},
        {"es-ES", ".", ","}, {"pt-BR", ".", ","}, {"it-IT", ".", ","}, {"ru-RU", "\u00A0", ","},
    };
    for (const Case& c : cases) {
        Culture cul = culture(c.name);
        EXPECT_EQ(cul.group_separator(), c.group) << c.name;
        EXPECT_EQ(cul.decimal_separator(), c.decimal) << c.name;
        EXPECT_EQ(cul.grouped2(-1234567.5),
                  std::string("-1") + c.group + "234" + c.group + "567" + c.decimal + "50");
        EXPECT_EQ(cul.fixed(2.5, 2), std::string("2") + c.decimal + "50");
        EXPECT_EQ(cul.plain(2.5f), std::string("2") + c.decimal + "5");
        EXPECT_EQ(cul.grouped(std::int64_t{1234}), std::string("1") + c.group + "234");
    }
}

// ---- Number forms ----

TEST(CultureNumbers, GroupedIntegers) {
    Culture us = Culture::en_us();
    struct Case {
        std::int64_t n;
        const char* text;
    };
    // The minus sign is not a digit when groups are counted: -999 gets no separator and -100000
    // gets one. The lowest value's magnitude is one beyond the 64-bit maximum, so its digits
    // cannot come from simple negation.
    const Case cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {100000, "100,000"},
        {1234567, "1,234,567"},
        {-1, "-1"},
        {-999, "-999"},
        {-1234, "-1,234"},
        {-100000, "-100,000"},
        {std::numeric_limits<std::int64_t>::max(), "9,223,372,036,854,775,807"},
        {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const Case& c : cases) EXPECT_EQ(us.grouped(c.n), c.text);
    EXPECT_EQ(us.grouped(12345), "12,345");  // a plain int picks the integer form
}

TEST(CultureNumbers, RoundedForms) {
    Culture us = Culture::en_us();
    struct Case {
        double x;
        const char* grouped;
        const char* grouped2;
        const char* f0;
        const char* f1;
        const char* f2;
    };
    // Halves go away from zero, judged on the exact stored value and each time from the original
    // number, not from an already rounded form: 0.49999999999999994 reads 0.5 with one decimal but
    // 0 with none. Adding 0.5 and cutting would fail there, as that sum rounds up to 1 in a
    // double. 1e20 is too large for a 64-bit integer, so its digits cannot pass through one.
    const Case cases[] = {
        {0.0, "0", "0.00", "0", "0.0", "0.00"},
        {2.5, "3", "2.50", "3", "2.5", "2.50"},
        {-2.5, "-3", "-2.50", "-3", "-2.5", "-2.50"},
        {0.5, "1", "0.50", "1", "0.5", "0.50"},
        {1.5, "2", "1.50", "2", "1.5", "1.50"},
        {0.49999999999999994, "0", "0.50", "0", "0.5", "0.50"},
        {1234.5, "1,235", "1,234.50", "1235", "1234.5", "1234.50"},
        {1234567.891, "1,234,568", "1,234,567.89", "1234568", "1234567.9", "1234567.89"},
        {0.125, "0", "0.13", "0", "0.1", "0.13"},  // exact tie: away from zero
        {-0.125, "0", "-0.13", "0", "-0.1", "-0.13"},
        {0.25, "0", "0.25", "0", "0.3", "0.25"},   // exact tie in f1
        {0.35, "0", "0.35", "0", "0.3", "0.35"},   // stored just below 0.35
        {1.005, "1", "1.00", "1", "1.0", "1.00"},  // stored just below 1.005
        {999.995, "1,000", "1,000.00", "1000", "1000.0",
         "1000.00"},  // stored just above: carries all through
        {999999.995, "1,000,000", "999,999.99", "1000000", "1000000.0", "999999.99"},  // just below
        {9.96, "10", "9.96", "10", "10.0", "9.96"},
        {-9.96, "-10", "-9.96", "-10", "-10.0", "-9.96"},
        {-0.001, "0", "0.00", "0", "0.0", "0.00"},  // no "-0.00"
        {-0.0, "0", "0.00", "0", "0.0", "0.00"},
        {5e-324, "0", "0.00", "0", "0.0", "0.00"},
        {1e20, "100,000,000,000,000,000,000", "100,000,000,000,000,000,000.00", "100000000000000000000",
         "100000000000000000000.0", "100000000000000000000.00"},
        // Values the game shows.
        {1234 / 1000.0f, "1", "1.23", "1", "1.2", "1.23"},
        {98765 / 1000.0f, "99", "98.76", "99", "98.8", "98.76"},  // the float sits below 98.765
        {4500000 / 1e6, "5", "4.50", "5", "4.5", "4.50"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(us.grouped(c.x), c.grouped) << c.x;
        EXPECT_EQ(us.grouped2(c.x), c.grouped2) << c.x;
        EXPECT_EQ(us.fixed(c.x, 0), c.f0) << c.x;
        EXPECT_EQ(us.fixed(c.x, 1), c.f1) << c.x;
        EXPECT_EQ(us.fixed(c.x, 2), c.f2) << c.x;
    }
}

TEST(CultureNumbers, NonFiniteAndOddDecimals) {
    Culture us = Culture::en_us();
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(us.fixed(nan, 2), "NaN");
    EXPECT_EQ(us.grouped(inf), "Infinity");
    EXPECT_EQ(us.grouped2(-inf), "-Infinity");
    EXPECT_EQ(us.plain(std::numeric_limits<float>::quiet_NaN()), "NaN");
    EXPECT_EQ(us.plain(-std::numeric_limits<float>::infinity()), "-Infinity");
    // A negative number of decimals works as zero, so 2.5 rounds to 3.
    EXPECT_EQ(us.fixed(2.5, -3), "3");
    EXPECT_EQ(us.fixed(0.1, 25), "0.10000000000000000555");  // capped at 20 places, exact digits
    const double big = std::numeric_limits<double>::max();
    std::string text = us.fixed(big, 2);
    // The largest double has 309 digits before the point; the other three characters are the point
    // and two decimals.
    EXPECT_EQ(text.size(), 309u + 3u);
    EXPECT_EQ(text.substr(0, 6), "179769");
    EXPECT_EQ(us.grouped(-big).substr(0, 8), "-179,769");
}

// Away from exact ties the fixed forms are the correctly rounded exact value, which printf also gives.
TEST(CultureNumbers, FixedAgreesWithPrintfOffTiesAndRoundsTiesAway) {
    Culture us = Culture::en_us();
    std::mt19937_64 gen(7);
    std::uniform_real_distribution<double> any(-1e7, 1e7);  // values only; their exact bits do not matter
    for (int i = 0; i < 20000; ++i) {
        double x = any(gen) / static_cast<double>(1 + gen() % 1000);
        for (int decimals = 0; decimals <= 2; ++decimals) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.*f", decimals, x);
            std::string expected = buf;
            // printf writes -0.00 for a tiny negative value, while the culture's forms drop the
            // sign of a zero, so it is taken off before comparing.
            if (expected.find_first_not_of("-0.") == std::string::npos && expected[0] == '-')
                expected.erase(0, 1);
            ASSERT_EQ(us.fixed(x, decimals), expected) << x;
        }
    }
    // Multiples of 1/8 are exact, and every odd one is a tie somewhere in f0..f2.
    for (int k = -2000; k <= 2000; ++k) {
        double x = k / 8.0;
        // An eighth is 12.5 hundredths, so whole-number arithmetic does the rounding: k = 1 gives
        // (25 + 1) / 2 = 13, hence 0.13, and k = 2 gives 51 / 2 = 25, hence 0.25.
        int hundredths = (std::abs(k) * 25 + 1) / 2;  // |x| * 100 rounded half up
        char buf[64];
        // The sign is printed apart, because -0.13 has the whole part 0 and %d would lose the
        // minus.
        std::snprintf(buf, sizeof buf, "%s%d.%02d", k < 0 && hundredths > 0 ? "-" : "", hundredths / 100,
                      hundredths % 100);
        ASSERT_EQ(us.fixed(x, 2), buf) << x;
    }
}

TEST(CultureNumbers, PlainIsTheShortestTextThatReadsBack) {
    Culture us = Culture::en_us();
    struct Case {
        float x;
        const char* text;
    };
    // Numbers are written out in full at 1e7 and at 0.0000001, but the exponent form has taken
    // over by 1E+15. Negative zero loses its sign.
    const Case cases[] = {
        {2500 / 1000.0f, "2.5"},
        {5000000 / 1000000.0f, "5"},
        {98.765f, "98.765"},
        {0.1f, "0.1"},
        {-2.5f, "-2.5"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {1e7f, "10000000"},
        {123456.7f, "123456.7"},
        {1e-7f, "0.0000001"},
        {16777216.0f, "16777216"},
        {1e15f, "1E+15"},
        {3e38f, "3E+38"},
        {1.5e15f, "1.5E+15"},
    };
    for (const Case& c : cases) EXPECT_EQ(us.plain(c.x), c.text) << c.x;
    EXPECT_EQ(us.plain(0.1), "0.1");
    EXPECT_EQ(us.plain(1 / 3.0), "0.3333333333333333");
    EXPECT_EQ(us.plain(1e20), "1E+20");
    EXPECT_EQ(us.plain(0), "0");
    EXPECT_EQ(us.plain(-42), "-42");
    EXPECT_EQ(us.plain(std::int64_t{1234567}), "1234567");  // never grouped
    EXPECT_EQ(us.plain(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");

    std::mt19937 gen(11);
    for (int i = 0; i < 100000; ++i) {
        // Random bits taken as a float reach every size, both signs and the tiny subnormal values,
        // which a random range would hardly hit. Infinities and NaN turn up too and are passed
        // over.
        float x = std::bit_cast<float>(static_cast<std::uint32_t>(gen()));
        if (!std::isfinite(x)) continue;
        std::string text = us.plain(x);
        float back = 0;
        auto res = std::from_chars(text.data(), text.data() + text.size(), back);
        // from_chars stops at the first character it cannot use, so the end pointer shows whether
        // the whole text was a number.
        ASSERT_EQ(res.ptr, text.data() + text.size()) << text;
        // Negative zero prints as 0 and still passes, since the two zeros compare equal.
        ASSERT_EQ(back, x) << text;
    }
}

TEST(StoredDates, ReadInTheCulturesFormOrAsIso8601) {
    const DateTime nine = DateTime::from_civil({2026, 12, 25, 9, 0, 0});
    struct Case {
        const char* text;
        std::optional<DateTime> read;
    };
    // An offset is taken off to reach the same moment: 10:30 at +01:30 and 04:00 at -0500 are both
    // 09:00. Without an offset the time stands as written, and the .750 is dropped. A date alone,
    // 30 February, an offset of 25 hours or text after the Z reads as nothing.
    const Case cases[] = {
        {"2026-12-25T09:00:00Z", nine},
        {"2026-12-25 09:00:00", nine},
        {"2026-12-25T09:00:00.750Z", nine},
        {"2026-12-25T10:30:00+01:30", nine},
        {"2026-12-25T04:00:00-0500", nine},
        {" 12/25/2026 9:00:00 AM ", nine},
        {"2026-12-25", std::nullopt},
        {"2026-02-30T09:00:00Z", std::nullopt},
        {"2026-12-25T09:00:00Q", std::nullopt},
        {"2026-12-25T09:00:00+25:00", std::nullopt},
        {"2026-12-25T09:00:00Z trailing", std::nullopt},
        {"", std::nullopt},
    };
    const Culture us = Culture::en_us();
    for (const Case& c : cases) {
        EXPECT_EQ(read_date_text(us, c.text), c.read) << c.text;
    }
    // Another culture still reads the server's ISO form, and its own form.
    const Culture de = *Culture::by_name("de-DE");
    EXPECT_EQ(read_date_text(de, "2026-12-25T09:00:00Z"), nine);
    EXPECT_EQ(read_date_text(de, de.format_date_time(nine)), nine);
}

}  // namespace
}  // namespace zel
