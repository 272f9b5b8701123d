// Numbers as they travel on the wire: C locale whatever the device's culture, floats in their shortest
// text that reads back to the same value, integers as plain decimal text. Reading is strict: the whole
// text must be the number, no spaces, no "+", no locale separators, in range.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zel::protocol {

std::string int_text(std::int64_t v);
// Shortest round trip, "." as the decimal point ("3.5", "0.1", "1e+30"). A NaN or an infinity is never
// put on the wire: it is written as "0", which the server treats like any other value it can check.
std::string float_text(float v);
std::string float_text(double v);

std::optional<std::int64_t> parse_int64(std::string_view text);
std::optional<std::int32_t> parse_int32(std::string_view text);
// A finite decimal in plain or exponent form ("3.5", "-2", "1e3"); no hexadecimal, NaN or infinity.
std::optional<double> parse_decimal(std::string_view text);

}  // namespace zel::protocol
