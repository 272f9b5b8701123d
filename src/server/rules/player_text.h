// Texts players send (names, e-mails, share results) as the server keeps them: valid UTF-8 without zero
// bytes, at most a given length. A database may refuse anything else (PostgreSQL's text does), and a
// cut in the middle of a character would leave half of one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zel::server {

// `text` with each byte that does not start a well-formed UTF-8 character, and each zero byte, replaced
// by U+FFFD, cut before the first character that would take it past `max_bytes`.
std::string player_text(std::string_view text, std::size_t max_bytes);

}  // namespace zel::server
