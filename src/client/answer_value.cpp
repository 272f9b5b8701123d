// Checked reads of answer values.
#include "client/answer_value.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "engine/log.h"

namespace zel {
namespace {

void refuse(std::string_view key, std::string_view why) {
    log_line("server answer: \"" + cut_text(key, 40) + "\" ignored: " + std::string(why));
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

template <typename T>
bool parse_whole(std::string_view text, T& out) {
    text = trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end;
}

const char* json_kind(const AnswerJson& v) {
    return v.type_name();
}

}  // namespace

std::string cut_text(std::string_view text, std::size_t max_bytes) {
    if (text.size() <= max_bytes) return std::string(text);
    std::size_t n = max_bytes;
    // Back up over continuation bytes so the cut lands before a character's first byte.
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return std::string(text.substr(0, n));
}

std::optional<std::string> answer_text(const AnswerJson& v, std::string_view key, std::size_t max_bytes) {
    if (!v.is_string()) {
        refuse(key, std::string("expected a text, got ") + json_kind(v));
        return std::nullopt;
    }
    const std::string& s = v.get_ref<const std::string&>();
    if (s.size() > max_bytes) {
        log_line("server answer: \"" + cut_text(key, 40) + "\" cut to " + std::to_string(max_bytes) +
                 " bytes");
    }
    return cut_text(s, max_bytes);
}

std::optional<std::int32_t> answer_int_text(const AnswerJson& v, std::string_view key) {
    if (!v.is_string()) {
        refuse(key, std::string("expected a whole number as text, got ") + json_kind(v));
        return std::nullopt;
    }
    std::int32_t out = 0;
    if (!parse_whole(v.get_ref<const std::string&>(), out)) {
        refuse(key, "not a whole number that fits 32 bits");
        return std::nullopt;
    }
    return out;
}

std::optional<float> answer_decimal_text(const AnswerJson& v, std::string_view key) {
    if (!v.is_string()) {
        refuse(key, std::string("expected a decimal as text, got ") + json_kind(v));
        return std::nullopt;
    }
    float out = 0;
    if (!parse_whole(v.get_ref<const std::string&>(), out) || !std::isfinite(out)) {
        refuse(key, "not a finite decimal");
        return std::nullopt;
    }
    return out;
}

std::optional<std::int32_t> answer_int_number(const AnswerJson& v, std::string_view key) {
    if (v.is_number_integer()) {
        if (v.is_number_unsigned()) {
            const auto u = v.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
                refuse(key, "number out of range");
                return std::nullopt;
            }
            return static_cast<std::int32_t>(u);
        }
        const auto i = v.get<std::int64_t>();
        if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max()) {
            refuse(key, "number out of range");
            return std::nullopt;
        }
        return static_cast<std::int32_t>(i);
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<std::int32_t>::min() ||
            d > std::numeric_limits<std::int32_t>::max()) {
            refuse(key, "not a whole number that fits 32 bits");
            return std::nullopt;
        }
        return static_cast<std::int32_t>(d);
    }
    refuse(key, std::string("expected a number, got ") + json_kind(v));
    return std::nullopt;
}

std::optional<float> answer_decimal_number(const AnswerJson& v, std::string_view key) {
    if (!v.is_number()) {
        refuse(key, std::string("expected a number, got ") + json_kind(v));
        return std::nullopt;
    }
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
        refuse(key, "number out of range");
        return std::nullopt;
    }
    return static_cast<float>(d);
}

std::optional<bool> answer_truth(const AnswerJson& v, std::string_view key) {
    if (!v.is_boolean()) {
        refuse(key, std::string("expected true or false, got ") + json_kind(v));
        return std::nullopt;
    }
    return v.get<bool>();
}

}  // namespace zel
