// Account tokens: 256 random bits handed to the client once, kept on the server only as a SHA-256, and
// compared in constant time (as is the shared secret).
#pragma once

#include <string>
#include <string_view>

namespace zel::server {

std::string random_hex(std::size_t bytes);  // from the system's strong generator; "" if it fails
std::string sha256_hex(std::string_view data);
bool equal_in_constant_time(std::string_view a, std::string_view b);
// Two digests (whose length is no secret) compared in constant time without hashing them again.
bool same_digest(std::string_view a, std::string_view b);
bool is_hex(std::string_view text, std::size_t length);

}  // namespace zel::server
