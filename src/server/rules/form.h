// Reading a posted form (application/x-www-form-urlencoded) and the numbers in it. Numbers are read in
// the C locale, whole texts only: "12abc", "1e999", "nan" and "inf" are not numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zel::server {

struct Form {
    std::vector<std::pair<std::string, std::string>> fields;  // in the order posted

    // The first value posted under `name`, or null.
    const std::string* find(std::string_view name) const;
    std::string text(std::string_view name) const;  // "" when absent
};

// Decodes `body`; "+" is a space, "%XY" a byte. Null, with the reason, for a broken escape or a field
// without "=".
std::optional<Form> decode_form(std::string_view body, std::string* error);
// The inverse, for tests and tools: every name and value percent-encoded.
std::string encode_form(const std::vector<std::pair<std::string, std::string>>& fields);

std::optional<std::int64_t> parse_integer(std::string_view text);
// Finite decimals only; an integer text reads as well.
std::optional<double> parse_decimal(std::string_view text);

}  // namespace zel::server
