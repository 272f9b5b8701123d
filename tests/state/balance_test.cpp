// The coin balance text: what reads as a balance, and credits and debits beyond 32 bits.
#include "state/balance.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "state/state_test_support.h"

namespace zel {
namespace {

// Checks how the coin balance, kept as decimal text under V1000, is parsed, changed and written
// back. read_balance turns the text into a 64-bit count and falls back to zero with a log line
// when it cannot; add_to_balance builds on that reading, stores the sum and returns it. Cases that
// check the log start their capture before touching the store, so its lines can be counted
// exactly.
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

TEST(Balance, CleanIntegerTextsRead) {
    const struct {
        const char* text;
        std::int64_t coins;
    } cases[] = {
        {"0", 0},
        {"-12", -12},
        {"007", 7},
        {"3000000000", 3'000'000'000},
        {"9223372036854775807", kMax},
        {"-9223372036854775808", kMin},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        test::LogCapture logs;
        PrefStore s;
        s.set_string("V1000", c.text);
        EXPECT_EQ(read_balance(s), c.coins);
        EXPECT_TRUE(logs.lines().empty());
    }
}

// The last three texts are numbers too large for 64 bits, two of them by just one; they read as
// zero and are not clamped to the limit.
TEST(Balance, AnythingElseReadsAsZeroWithOneDiagnostic) {
    const char* texts[] = {"",
                           "abc",
                           "12abc",
                           " 12",
                           "12 ",
                           "+12",
                           "1,000",
                           "1e5",
                           "12.0",
                           "--1",
                           "-",
                           "9223372036854775808",
                           "-9223372036854775809",
                           "99999999999999999999"};
    for (const char* t : texts) {
        SCOPED_TRACE(std::string("\"") + t + "\"");
        test::LogCapture logs;
        PrefStore s;
        s.set_string("V1000", t);
        EXPECT_EQ(read_balance(s), 0);
        ASSERT_EQ(logs.lines().size(), 1u);
        EXPECT_NE(logs.lines()[0].find("V1000"), std::string::npos);
        EXPECT_EQ(s.get_string("V1000"), t);  // reading never changes the stored text
    }
}

TEST(Balance, AbsentIsZeroAndAnotherTypeIsReported) {
    test::LogCapture logs;
    PrefStore s;
    // A missing balance is normal and logs nothing, unlike the wrong type below.
    EXPECT_EQ(read_balance(s), 0);
    EXPECT_TRUE(logs.lines().empty());
    s.set_int("V1000", 500);
    EXPECT_EQ(read_balance(s), 0);
    EXPECT_EQ(logs.count_containing("stored as int"), 1u);
}

TEST(Balance, CreditsAndDebitsAboveThirtyTwoBitsAreExact) {
    PrefStore s;
    write_balance(s, 2'147'483'647);
    EXPECT_EQ(add_to_balance(s, 1), 2'147'483'648);
    EXPECT_EQ(add_to_balance(s, 5'000'000'000), 7'147'483'648);
    EXPECT_EQ(add_to_balance(s, -7'000'000'001), 147'483'647);
    EXPECT_EQ(s.get_string("V1000"), "147483647");
    // The total fits in 32 bits again, yet the stored type stays text.
    EXPECT_EQ(s.type_of("V1000"), PrefType::String);
    // A debit larger than the balance goes below zero: 147483647 - 147483650 = -3.
    EXPECT_EQ(add_to_balance(s, -147'483'650), -3);
    EXPECT_EQ(s.get_string("V1000"), "-3");
}

TEST(Balance, AddingSaturatesAtTheLimits) {
    PrefStore s;
    write_balance(s, kMax - 5);
    EXPECT_EQ(add_to_balance(s, 10), kMax);
    EXPECT_EQ(add_to_balance(s, kMax), kMax);
    EXPECT_EQ(s.get_string("V1000"), "9223372036854775807");
    write_balance(s, kMin + 5);
    EXPECT_EQ(add_to_balance(s, -10), kMin);
    EXPECT_EQ(add_to_balance(s, kMin), kMin);
    // Opposite signs cannot overflow, so the sum is exact even from the lower limit.
    EXPECT_EQ(add_to_balance(s, kMax), -1);
}

TEST(Balance, CreditOnABadTextStartsFromZero) {
    test::LogCapture logs;
    PrefStore s;
    s.set_string("V1000", "12x");
    EXPECT_EQ(add_to_balance(s, 250), 250);
    EXPECT_EQ(s.get_string("V1000"), "250");
    // One line only: the bad text is reported once and then replaced by the new total.
    EXPECT_EQ(logs.lines().size(), 1u);
}

}  // namespace
}  // namespace zel
