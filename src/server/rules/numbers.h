// Numbers in operator commands and stored texts, read in the C locale and as whole texts only: "12abc",
// "1e999", "nan" and "inf" are not numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zel::server {

std::optional<std::int64_t> parse_integer(std::string_view text);
// Finite decimals only; an integer text reads as well.
std::optional<double> parse_decimal(std::string_view text);

}  // namespace zel::server
