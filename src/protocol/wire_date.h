// The server's date and time as it travels: ISO 8601 in UTC with whole seconds,
// "2026-12-25T09:00:00Z". Nothing about the device's culture or time zone enters it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zel::protocol {

struct WireDate {
    int year = 1970, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    friend bool operator==(const WireDate&, const WireDate&) = default;
};

// Writes exactly "YYYY-MM-DDTHH:MM:SSZ"; the date must be valid (years 1..9999).
std::string format_wire_date(const WireDate& d);
// Reads exactly that form: a real calendar date, hours 0..23, minutes and seconds 0..59, "Z" at the end.
std::optional<WireDate> parse_wire_date(std::string_view text);

// Seconds since 1970-01-01T00:00:00Z, both ways (the server's clock keeps them).
long long wire_date_to_unix(const WireDate& d);
WireDate wire_date_from_unix(long long seconds);

}  // namespace zel::protocol
