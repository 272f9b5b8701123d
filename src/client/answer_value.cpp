// Checked reads of answer values, with the diagnostic line of a refusal.
#include "client/answer_value.h"

#include <cmath>
#include <limits>

#include "engine/log.h"
#include "protocol/answer_value.h"

namespace zel {
namespace {

// Turns the protocol layer's checked reads into optionals. Each public reader passes its read
// result through the checked helper, which logs a refusal's reason under the key; decimal readers
// then pass the double on for a float range check. Keys in log lines and overlong texts go through
// one shared cut that respects UTF-8.
template <class T>
std::optional<T> checked(const protocol::Checked<T>& c, std::string_view key) {
    if (c) return *c;
    log_line("server answer: \"" + cut_text(key, 40) + "\" ignored: " + std::string(c.reason));
    return std::nullopt;
}

std::optional<float> as_float(std::optional<double> d, std::string_view key) {
    // An empty input was already logged by the read before it, so returning quietly keeps one line
    // per refusal.
    if (!d) return std::nullopt;
    // The cast below is undefined for a double beyond float's range, so 1e39 is refused here, as
    // are NaN and the infinities.
    if (!std::isfinite(*d) || std::fabs(*d) > static_cast<double>(std::numeric_limits<float>::max())) {
        log_line("server answer: \"" + cut_text(key, 40) + "\" ignored: out of range");
        return std::nullopt;
    }
    return static_cast<float>(*d);
}

}  // namespace

std::string cut_text(std::string_view text, std::size_t max_bytes) {
    if (text.size() <= max_bytes) return std::string(text);
    // Reading text[n] is in bounds since the text is longer than max_bytes. Cutting the bytes 61
    // C3 B1 62 to 2 starts on B1, a continuation byte, steps back to C3 and keeps only 61.
    std::size_t n = max_bytes;
    // Back up over continuation bytes so the cut lands before a character's first byte.
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return std::string(text.substr(0, n));
}

std::optional<std::string> answer_text(const AnswerJson& v, std::string_view key, std::size_t max_bytes) {
    auto s = checked(protocol::read_text(v), key);
    if (!s) return std::nullopt;
    // Too long is not a refusal: the caller still gets the shortened text.
    if (s->size() > max_bytes) {
        log_line("server answer: \"" + cut_text(key, 40) + "\" cut to " + std::to_string(max_bytes) +
                 " bytes");
        return cut_text(*s, max_bytes);
    }
    return s;
}

std::optional<std::int32_t> answer_int_text(const AnswerJson& v, std::string_view key) {
    return checked(protocol::read_text_int(v), key);
}

std::optional<float> answer_decimal_text(const AnswerJson& v, std::string_view key) {
    return as_float(checked(protocol::read_text_decimal(v), key), key);
}

std::optional<std::int32_t> answer_int_number(const AnswerJson& v, std::string_view key) {
    return checked(protocol::read_number_int(v), key);
}

std::optional<float> answer_decimal_number(const AnswerJson& v, std::string_view key) {
    return as_float(checked(protocol::read_number_decimal(v), key), key);
}

std::optional<bool> answer_truth(const AnswerJson& v, std::string_view key) {
    return checked(protocol::read_truth(v), key);
}

}  // namespace zel
