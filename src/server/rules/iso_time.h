// Instants on the wire and in operator commands: ISO 8601 in UTC, "2026-12-25T09:00:00Z", as whole
// seconds since 1970-01-01T00:00:00Z.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zel::server {

std::string format_iso_utc(std::int64_t seconds);
// Accepts "YYYY-MM-DDTHH:MM:SSZ" (also with a space for the "T", or without the "Z"); null otherwise.
std::optional<std::int64_t> parse_iso_utc(std::string_view text);

}  // namespace zel::server
