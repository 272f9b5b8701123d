/*
 * Reads a whole text as an integer or a finite decimal, and gives null when from_chars stops early
 * or the value is out of range.
 */
#include "server/rules/numbers.h"

#include <charconv>
#include <cmath>

namespace zel::server {

std::optional<std::int64_t> parse_integer(std::string_view text) {
    // from_chars takes no leading plus, so one is dropped here; "+" alone leaves an empty text and
    // gives null.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<double> parse_decimal(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace zel::server
