/*
 * Turns storage values into the text PostgreSQL reads, and result columns back into values. Reals
 * that are not finite use PostgreSQL's own spellings, Infinity, -Infinity and NaN, in both
 * directions. The number readers take a whole text or give nothing, and column_value then falls
 * back to the raw text.
 */
#include "server/postgres/postgres_values.h"

#include <charconv>
#include <cmath>

namespace zel::server {
namespace {

// Type ids from the server's catalogue (pg_type); fixed since the first releases.
constexpr unsigned bool_oid = 16;
constexpr unsigned bytea_oid = 17;
constexpr unsigned int8_oid = 20;
constexpr unsigned int2_oid = 21;
constexpr unsigned int4_oid = 23;
constexpr unsigned oid_oid = 26;
constexpr unsigned float4_oid = 700;
constexpr unsigned float8_oid = 701;
constexpr unsigned numeric_oid = 1700;

// from_chars also succeeds on a leading number, so the end must be reached as well: "12.5" stops
// at the point and gives nothing, which lets a numeric column try read_real next.
std::optional<std::int64_t> read_int(std::string_view text) {
    std::int64_t out = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (ec == std::errc() && end == text.data() + text.size()) return out;
    return std::nullopt;
}

std::optional<double> read_real(std::string_view text) {
    if (text == "Infinity") return HUGE_VAL;
    if (text == "-Infinity") return -HUGE_VAL;
    if (text == "NaN") return NAN;
    double out = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (ec == std::errc() && end == text.data() + text.size()) return out;
    return std::nullopt;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// bytea's hex output form, "\x0a1b...", back to its bytes; anything else stays as it came.
std::string bytes_from_hex(std::string_view text) {
    // The even length keeps text[i + 1] in range in the loop below. A bare "\x" is an empty bytea
    // and gives an empty string.
    if (text.size() < 2 || text[0] != '\\' || text[1] != 'x' || text.size() % 2 != 0)
        return std::string(text);
    std::string out;
    out.reserve((text.size() - 2) / 2);
    for (std::size_t i = 2; i < text.size(); i += 2) {
        int hi = hex_digit(text[i]), lo = hex_digit(text[i + 1]);
        if (hi < 0 || lo < 0) return std::string(text);
        out.push_back(static_cast<char>(hi * 16 + lo));
    }
    return out;
}

}  // namespace

std::optional<std::string> parameter_text(const Value& value) {
    if (std::holds_alternative<std::monostate>(value)) return std::nullopt;
    if (auto* i = std::get_if<std::int64_t>(&value)) return std::to_string(*i);
    if (auto* d = std::get_if<double>(&value)) {
        if (std::isnan(*d)) return std::string("NaN");
        if (std::isinf(*d)) return std::string(*d > 0 ? "Infinity" : "-Infinity");
        // to_chars writes the shortest text that reads back to the same double, at most 24
        // characters, so it fits in buf.
        char buf[32];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, *d);
        return std::string(buf, ec == std::errc() ? end : buf);
    }
    const std::string& s = std::get<std::string>(value);
    if (s.find('\0') != std::string::npos) {
        throw DatabaseError("a text parameter holds a zero byte, which PostgreSQL text cannot store");
    }
    return s;
}

Value column_value(unsigned type_oid, std::string_view text) {
    switch (type_oid) {
        case bool_oid:
            // Booleans come back as the integers 1 and 0.
            return std::int64_t{text == "t" ? 1 : 0};
        case int2_oid:
        case int4_oid:
        case int8_oid:
        case oid_oid:
            if (auto i = read_int(text)) return *i;
            break;
        case float4_oid:
        case float8_oid:
            if (auto d = read_real(text)) return *d;
            break;
        case numeric_oid:
            // SUM() of integers is numeric: whole values stay exact integers while they fit.
            if (auto i = read_int(text)) return *i;
            // A fraction or a sum past the int64 range becomes the nearest double:
            // 9223372036854775809 comes back as 9223372036854775808.0.
            if (auto d = read_real(text)) return *d;
            break;
        case bytea_oid:
            return bytes_from_hex(text);
        default:
            break;
    }
    // Reached by types without a case and by numbers whose reader gave nothing.
    return std::string(text);
}

}  // namespace zel::server
