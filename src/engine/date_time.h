// Local civil date and time with one-second resolution, as the game stores and compares dates.
// The zero value is 0001-01-01 00:00:00 (what a never-set date means in the game's rules).
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zel {

struct CivilTime {
    int year = 1, month = 1, day = 1;  // proleptic Gregorian calendar
    int hour = 0, minute = 0, second = 0;
    friend constexpr bool operator==(const CivilTime&, const CivilTime&) = default;
};

// A moment as whole seconds since 0001-01-01 00:00:00 local time. Cheap to add to and subtract.
class DateTime {
public:
    constexpr DateTime() = default;
    static constexpr DateTime from_seconds(std::int64_t s) { return DateTime(s); }
    static DateTime from_civil(const CivilTime& c);  // c must be a valid date (see is_valid)
    CivilTime civil() const;
    constexpr std::int64_t seconds() const { return s_; }
    constexpr DateTime plus_seconds(std::int64_t d) const { return DateTime(s_ + d); }
    // Whole seconds from `from` to *this (negative when *this is earlier).
    constexpr std::int64_t seconds_since(DateTime from) const { return s_ - from.s_; }
    friend constexpr auto operator<=>(DateTime, DateTime) = default;

private:
    constexpr explicit DateTime(std::int64_t s) : s_(s) {}
    std::int64_t s_ = 0;
};

// True when the fields name a real calendar date and time (years 1..9999).
bool is_valid(const CivilTime& c);

// Reads an ISO 8601 date and time as the game server writes it ("2026-12-25T09:00:00Z"): a four-digit
// year, two-digit fields, "T" (or a space) between date and time, optional fractions of the second
// (dropped), and an optional zone - "Z", or an offset "+01:00" / "-0500" that is taken off so the result
// is UTC; no zone reads as written. Nothing for any other text or an impossible date.
std::optional<DateTime> parse_iso_date_time(std::string_view text);

}  // namespace zel
