// Numbers on the wire are the same text on every device, and read back strictly.
#include "protocol/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace zel::protocol {
namespace {

// Writes floats and integers as text, reads them back, and feeds both readers texts they must
// refuse. Integers are tried at the edges of their ranges, and SCOPED_TRACE puts the text being
// tried into a failure message.
TEST(NumberText, FloatsAreShortestCLocaleText) {
    const struct {
        float v;
        const char* text;
    } cases[] = {
        {3.5f, "3.5"}, {0.1f, "0.1"}, {-2.0f, "-2"}, {0.0f, "0"}, {1e30f, "1e+30"}, {123456.79f, "123456.79"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(float_text(c.v), c.text);
        // The text reads back to the very same float.
        EXPECT_EQ(static_cast<float>(parse_decimal(float_text(c.v)).value_or(-1)), c.v);
    }
    // Neither value has a plain decimal form, and parse_decimal refuses "nan" and "-inf", so both
    // go out as 0.
    EXPECT_EQ(float_text(std::numeric_limits<float>::quiet_NaN()), "0");
    EXPECT_EQ(float_text(-std::numeric_limits<double>::infinity()), "0");
    // A double this time. Writing 0.1f after widening it to double would instead give
    // 0.10000000149011612.
    EXPECT_EQ(float_text(0.1), "0.1");
}

TEST(NumberText, IntegersReadOnlyWhenTheWholeTextIsInRange) {
    EXPECT_EQ(int_text(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(parse_int64("9223372036854775807"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(parse_int32("-2147483648"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(parse_int32("007"), 7);
    // 2147483648 is one past the 32-bit maximum; 1.0 and 1e3 are whole in value but not in form.
    for (const char* bad : {"", " 1", "1 ", "+1", "1.0", "1e3", "0x10", "2147483648", "abc", "-"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parse_int32(bad));
    }
    EXPECT_FALSE(parse_int64("9223372036854775808"));
}

TEST(NumberText, DecimalsAreFiniteAndPlain) {
    EXPECT_EQ(parse_decimal("3.5"), 3.5);
    EXPECT_EQ(parse_decimal("-2"), -2.0);
    EXPECT_EQ(parse_decimal("1e3"), 1000.0);
    // 1e999 is well formed but beyond a double's range of about 1.8e308.
    for (const char* bad : {"", "nan", "inf", "-inf", "1e999", "3,5", " 3.5", "3.5x", "0x1p3", "+1"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parse_decimal(bad));
    }
}

}  // namespace
}  // namespace zel::protocol
