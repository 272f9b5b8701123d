// The server's date text: one exact form, real dates only, and the seconds count both ways.
#include "protocol/wire_date.h"

#include <gtest/gtest.h>

namespace zel::protocol {
namespace {

// Writes and parses the date text, then converts dates to seconds since 1970 and back. The last
// test joins both halves by parsing the text made from a converted count.
TEST(WireDate, WritesAndReadsTheOneForm) {
    const WireDate d{2026, 12, 25, 9, 0, 0};
    EXPECT_EQ(format_wire_date(d), "2026-12-25T09:00:00Z");
    EXPECT_EQ(parse_wire_date("2026-12-25T09:00:00Z"), d);
    EXPECT_EQ(parse_wire_date("2024-02-29T23:59:59Z"), (WireDate{2024, 2, 29, 23, 59, 59}));
    // 2023 has no 29 February, unlike 2024 above; hour 24, year 0000 and a numeric offset are
    // refused too.
    for (const char* bad :
         {"", "2026-12-25 09:00:00", "2026-12-25T09:00:00", "2026-12-25T09:00:00+01:00",
          "2026-13-01T00:00:00Z", "2023-02-29T00:00:00Z", "2026-12-25T24:00:00Z", "2026-12-25T09:60:00Z",
          "0000-01-01T00:00:00Z", "25/12/2026 09:00:00", "2026-1-25T09:00:00Z", "2026-12-25T09:00:00Zx"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parse_wire_date(bad));
    }
}

TEST(WireDate, SecondsSinceTheEpochRoundTrip) {
    EXPECT_EQ(wire_date_to_unix({1970, 1, 1, 0, 0, 0}), 0);
    EXPECT_EQ(wire_date_to_unix({2026, 12, 25, 9, 0, 0}), 1798189200);
    // Counts before 1970 must round down to the previous day; division that truncates toward zero
    // would put -1 in day 0.
    EXPECT_EQ(wire_date_from_unix(-1), (WireDate{1969, 12, 31, 23, 59, 59}));
    // Besides the epoch, these include 2000-02-29, the last second of year 9999 and the first of
    // year 1.
    for (long long s : {0LL, 951782400LL, 1798189200LL, 253402300799LL, -62135596800LL}) {
        SCOPED_TRACE(s);
        EXPECT_EQ(wire_date_to_unix(wire_date_from_unix(s)), s);
        EXPECT_TRUE(parse_wire_date(format_wire_date(wire_date_from_unix(s))));
    }
}

}  // namespace
}  // namespace zel::protocol
