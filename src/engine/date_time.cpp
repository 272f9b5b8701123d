// Conversions between DateTime seconds and civil fields, on the proleptic Gregorian calendar.
#include "engine/date_time.h"

#include <climits>

namespace zel {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
// Days from 0001-01-01 to 1970-01-01; the day-count helpers below count from 1970.
constexpr std::int64_t kDaysTo1970 = 719162;

// C++ division truncates toward zero, so a negative inexact quotient is moved one lower:
// floor_div(-1, 400) is -1, not 0. This keeps the offsets within an era non-negative.
constexpr std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Days since 1970-01-01. Works in 400-year eras with March as the first month, so leap days fall at the
// end of each year and the arithmetic holds for years before 1 as well (no overflow for any int year).
constexpr std::int64_t days_from_civil(std::int64_t y, std::int64_t m, std::int64_t d) {
    // January and February count as the end of the previous year, so 2000-02-29 is the last day of
    // year 1999 here.
    y -= m <= 2 ? 1 : 0;
    std::int64_t era = floor_div(y, 400);
    std::int64_t yoe = y - era * 400;                                    // [0, 399]
    // The division by 5 gives the days before each month, counted from March: 0 for March, 31 for
    // April, 61 for May.
    std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;  // [0, 365]
    // The 400-year leap day needs no term of its own, because it is the era's last day, 146096.
    std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;            // [0, 146096]
    return era * 146097 + doe - 719468;
}

struct Ymd {
    std::int64_t y, m, d;
};

constexpr Ymd civil_from_days(std::int64_t z) {
    z += 719468;
    std::int64_t era = floor_div(z, 146097);
    std::int64_t doe = z - era * 146097;                                       // [0, 146096]
    // Takes the leap days out before dividing by 365. The last term matters only on the era's
    // final day: 146096 - 100 + 4 - 1 = 145999 gives year 399, where 146000 would give 400.
    std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;  // [0, 399]
    std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);                // [0, 365]
    // Undoes the month step: day 30 gives 152 / 153 = 0, still March, and day 31 gives 157 / 153 =
    // 1, April.
    std::int64_t mp = (5 * doy + 2) / 153;                                     // [0, 11]
    std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
    std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
    return {yoe + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

constexpr bool is_leap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

constexpr int days_in_month(int y, int m) {
    constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && is_leap(y) ? 29 : kDays[m - 1];
}

// Far-out moments (only reachable through from_seconds) keep their calendar fields but the year is
// pinned to what an int holds.
constexpr int saturate_int(std::int64_t v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// Ties kDaysTo1970 to the 719468 used above; changing one without the other stops the build.
static_assert(days_from_civil(1, 1, 1) == -kDaysTo1970);
static_assert(days_from_civil(2000, 3, 1) == 11017);

}  // namespace

// Checks nothing itself: an impossible day runs on into the next month, so 2023-02-30 would become
// 2023-03-02.
DateTime DateTime::from_civil(const CivilTime& c) {
    std::int64_t days = days_from_civil(c.year, c.month, c.day) + kDaysTo1970;
    return DateTime(days * kSecondsPerDay + std::int64_t{c.hour} * 3600 + std::int64_t{c.minute} * 60 +
                    c.second);
}

CivilTime DateTime::civil() const {
    // Split without multiplying back, so the extremes of int64 do not overflow.
    std::int64_t days = s_ / kSecondsPerDay;
    auto in_day = static_cast<int>(s_ % kSecondsPerDay);
    // The remainder takes the sign of s_, so -1 second becomes second 86399 of the day before,
    // 23:59:59.
    if (in_day < 0) {
        in_day += static_cast<int>(kSecondsPerDay);
        --days;
    }
    Ymd ymd = civil_from_days(days - kDaysTo1970);
    return {saturate_int(ymd.y), static_cast<int>(ymd.m), static_cast<int>(ymd.d),
            in_day / 3600,       in_day / 60 % 60,        in_day % 60};
}

bool is_valid(const CivilTime& c) {
    if (c.year < 1 || c.year > 9999 || c.month < 1 || c.month > 12) return false;
    // Relies on the month check above, since days_in_month uses the month as a table index.
    if (c.day < 1 || c.day > days_in_month(c.year, c.month)) return false;
    return c.hour >= 0 && c.hour < 24 && c.minute >= 0 && c.minute < 60 && c.second >= 0 && c.second < 60;
}

namespace {

struct IsoReader {
    std::string_view s;
    std::size_t at = 0;
    bool digits(int count, int& out) {
        out = 0;
        for (int i = 0; i < count; ++i, ++at) {
            if (at >= s.size() || s[at] < '0' || s[at] > '9') return false;
            out = out * 10 + (s[at] - '0');
        }
        return true;
    }
    // A failed match leaves the position alone, so callers can also use this to try an optional
    // part.
    bool literal(char c) {
        if (at >= s.size() || s[at] != c) return false;
        ++at;
        return true;
    }
    bool done() const { return at == s.size(); }
};

}  // namespace

std::optional<DateTime> parse_iso_date_time(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    IsoReader r{text};
    CivilTime c;
    if (!r.digits(4, c.year) || !r.literal('-') || !r.digits(2, c.month) || !r.literal('-') ||
        !r.digits(2, c.day)) {
        return std::nullopt;
    }
    if (!r.literal('T') && !r.literal(' ')) return std::nullopt;
    if (!r.digits(2, c.hour) || !r.literal(':') || !r.digits(2, c.minute) || !r.literal(':') ||
        !r.digits(2, c.second)) {
        return std::nullopt;
    }
    if (r.literal('.') || r.literal(',')) {
        int digit = 0;
        if (!r.digits(1, digit)) return std::nullopt;
        while (!r.done() && r.s[r.at] >= '0' && r.s[r.at] <= '9') ++r.at;
    }
    std::int64_t offset = 0;
    if (r.literal('Z') || r.literal('z')) {
    } else if (!r.done()) {
        const char sign = r.s[r.at];
        if (sign != '+' && sign != '-') return std::nullopt;
        ++r.at;
        int oh = 0, om = 0;
        if (!r.digits(2, oh)) return std::nullopt;
        // The result is ignored because the colon is optional. The minutes are not: "+01" alone is
        // refused.
        r.literal(':');
        if (!r.digits(2, om) || oh > 23 || om > 59) return std::nullopt;
        offset = (sign == '+' ? 1 : -1) * (oh * 3600 + om * 60);
    }
    // Leftover text fails here, and the fields must pass before from_civil may take them.
    if (!r.done() || !is_valid(c)) return std::nullopt;
    // With "+01:00" the offset is 3600, so 10:00:00 becomes 09:00:00.
    return DateTime::from_civil(c).plus_seconds(-offset);
}

}  // namespace zel
