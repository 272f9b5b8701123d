// Reading one value of a server answer in the form its key travels in, through the wire format's checked
// reads: a value of another JSON type, a text that is not a clean number or a number out of the target's
// range gives nothing, with one diagnostic line naming the key (never the value, which may be a
// credential). Texts are cut to a length the screens can hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "protocol/answer.h"

namespace zel {

using AnswerJson = protocol::Json;

// Longest server text kept, in bytes (cut on a UTF-8 character boundary).
inline constexpr std::size_t kMaxServerText = 512;

// A JSON string, cut to `max_bytes`.
std::optional<std::string> answer_text(const AnswerJson& v, std::string_view key,
                                       std::size_t max_bytes = kMaxServerText);
// A JSON string holding a 32-bit integer ("125"; spaces around it allowed).
std::optional<std::int32_t> answer_int_text(const AnswerJson& v, std::string_view key);
// A JSON string holding a finite decimal ("3.5").
std::optional<float> answer_decimal_text(const AnswerJson& v, std::string_view key);
// A JSON number taken as a whole 32-bit value (a fraction dropped toward zero).
std::optional<std::int32_t> answer_int_number(const AnswerJson& v, std::string_view key);
// A JSON number that fits a float.
std::optional<float> answer_decimal_number(const AnswerJson& v, std::string_view key);
std::optional<bool> answer_truth(const AnswerJson& v, std::string_view key);

// `text` cut to at most `max_bytes` without splitting a UTF-8 character.
std::string cut_text(std::string_view text, std::size_t max_bytes);

}  // namespace zel
