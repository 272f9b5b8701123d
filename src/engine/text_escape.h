// Text from outside the game (the game server, a social profile) shown inside a styled text: escaped so
// the style reader takes every character of it literally, and cut to what a text box is meant to hold.
// Plain functions, no state.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zel {

// `text` written so the style reader shows it as it is: '&' becomes "&amp;" and '<' becomes "&lt;",
// which the reader turns back into the characters (a "<coin>" from outside never opens a tag).
std::string escape_styled(std::string_view text);

// A text from outside made safe to show inside a style span: at most `max_chars` code points of it,
// broken UTF-8 bytes shown as "?", control characters as spaces (line breaks kept when
// `keep_line_breaks`, else spaces too), then escaped as above.
std::string literal_outside_text(std::string_view text, std::size_t max_chars, bool keep_line_breaks);

}  // namespace zel
