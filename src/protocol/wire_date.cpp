/*
 * Turns a UTC moment between its 20-character text, its calendar fields and a count of seconds
 * since 1970. Parsing checks the shape, then the digits, then the ranges, and gives nothing at the
 * first failure. Formatting and both conversions to and from seconds check nothing, so they rely
 * on fields or counts in range.
 */
#include "protocol/wire_date.h"

#include <cstdio>

namespace zel::protocol {

namespace {

bool leap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int days_in_month(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leap(y) ? 29 : kDays[m - 1];
}

// Days from 1970-01-01 to y-m-d in the proleptic Gregorian calendar (Hinnant's civil-day formula).
long long days_from_civil(long long y, unsigned m, unsigned d) {
    // January and February count as months 10 and 11 of the year before, which puts the leap day
    // last in the counted year.
    y -= m <= 2;
    // Division truncates toward zero, so negative years shift first: y = -1 gives era -1 and yoe
    // 399.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// Does no bounds check: s must hold at + n characters.
bool digits(std::string_view s, std::size_t at, std::size_t n, int& out) {
    out = 0;
    for (std::size_t i = at; i < at + n; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

}  // namespace

std::string format_wire_date(const WireDate& d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02dZ", d.year, d.month, d.day, d.hour, d.minute,
                  d.second);
    return buf;
}

std::optional<WireDate> parse_wire_date(std::string_view s) {
    // The size test must stay first, as the indexing here and in digits depends on it.
    if (s.size() != 20 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':' ||
        s[19] != 'Z')
        return std::nullopt;
    WireDate d;
    if (!digits(s, 0, 4, d.year) || !digits(s, 5, 2, d.month) || !digits(s, 8, 2, d.day) ||
        !digits(s, 11, 2, d.hour) || !digits(s, 14, 2, d.minute) || !digits(s, 17, 2, d.second))
        return std::nullopt;
    // The month is checked before days_in_month uses it as an index.
    if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > days_in_month(d.year, d.month) ||
        d.hour > 23 || d.minute > 59 || d.second > 59)
        return std::nullopt;
    return d;
}

long long wire_date_to_unix(const WireDate& d) {
    return days_from_civil(d.year, static_cast<unsigned>(d.month), static_cast<unsigned>(d.day)) * 86400 +
           d.hour * 3600LL + d.minute * 60LL + d.second;
}

WireDate wire_date_from_unix(long long seconds) {
    long long days = seconds / 86400;
    long long rest = seconds % 86400;
    // Moves a negative remainder into the day before: -1 becomes day -1 with rest 86399, which is
    // 1969-12-31T23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    // Inverse of days_from_civil.
    const long long z = days + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned day = doy - (153 * mp + 2) / 5 + 1;
    const unsigned month = mp < 10 ? mp + 3 : mp - 9;
    WireDate d;
    // January and February close a March-based year, so they get one year more: 0 seconds gives
    // era 4, yoe 369, month 1, hence 1970.
    d.year = static_cast<int>(static_cast<long long>(yoe) + era * 400 + (month <= 2));
    d.month = static_cast<int>(month);
    d.day = static_cast<int>(day);
    d.hour = static_cast<int>(rest / 3600);
    d.minute = static_cast<int>(rest % 3600 / 60);
    d.second = static_cast<int>(rest % 60);
    return d;
}

}  // namespace zel::protocol
