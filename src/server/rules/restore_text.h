// The text a restore hands to the game: entries "KEY-VALUE-TYPE" joined by "#", TYPE one of int, float
// and string. The game splits on those two characters, so neither may appear inside a field, and it
// reads an int as a non-negative 32-bit number. This checks a text before it is stored for delivery.
#pragma once

#include <string>
#include <string_view>

namespace zel::server {

// True when every entry has a key of letters, digits and "_", a value its type can read, and a known
// type; otherwise false with the first fault in *error.
bool valid_restore_text(std::string_view text, std::string* error);

// One entry, or "" when key or value cannot travel in this form.
std::string restore_entry(std::string_view key, std::string_view value, std::string_view type);

}  // namespace zel::server
