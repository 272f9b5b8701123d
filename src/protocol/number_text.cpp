/*
 * Converts numbers to and from text with std::to_chars and std::from_chars, which ignore the
 * locale. Writers return a string in all cases, with "0" standing for a value that is not finite.
 * Parsers return nothing unless the entire text was consumed and the result is in range.
 */
#include "protocol/number_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace zel::protocol {

namespace {

template <class T>
std::string shortest(T v) {
    if (!std::isfinite(v)) return "0";
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    if (ec != std::errc{}) return "0";
    return std::string(buf, end);
}

}  // namespace

std::string int_text(std::int64_t v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    (void)ec;  // 32 characters always hold a 64-bit integer
    return std::string(buf, end);
}

// Kept apart from the double overload because widening first would change the text: 0.1f would be
// written as 0.10000000149011612 instead of 0.1.
std::string float_text(float v) {
    return shortest(v);
}
std::string float_text(double v) {
    return shortest(v);
}

std::optional<std::int64_t> parse_int64(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::int64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars stops quietly at the first character it can't use, so "12a" yields 12 with no
    // error; comparing `end` is what refuses it.
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return v;
}

std::optional<std::int32_t> parse_int32(std::string_view text) {
    // Parsing in 64 bits lets 2147483648 be read and then refused by the range test, before the
    // narrowing cast.
    auto v = parse_int64(text);
    if (!v || *v < std::numeric_limits<std::int32_t>::min() || *v > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(*v);
}

std::optional<double> parse_decimal(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // from_chars accepts "inf" and "nan"; the wire never carries them.
    for (char c : text) {
        // "+" is let through for exponents such as "1e+30"; a leading "+" is still refused by
        // from_chars.
        const bool ok = (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
        if (!ok) return std::nullopt;
    }
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace zel::protocol
