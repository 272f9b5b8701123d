/*
 * Copies text as well-formed UTF-8 within a byte limit. Each step takes one whole character, or
 * puts U+FFFD for a byte that starts none, and copying stops at the first piece that does not fit,
 * so no character is cut.
 */
#include "server/rules/player_text.h"

namespace zel::server {
namespace {

constexpr std::string_view replacement = "\xEF\xBF\xBD";

bool continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Length of the well-formed character at the start of `s`, 0 when there is none (overlong forms,
// surrogates and code points past U+10FFFF are not well formed).
std::size_t character_length(std::string_view s) {
    // s must not be empty. A zero byte matches no range below and counts as malformed.
    auto at = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char c = at(0);
    if (c >= 0x01 && c <= 0x7F) return 1;
    if (c >= 0xC2 && c <= 0xDF) return s.size() >= 2 && continuation(at(1)) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (s.size() < 3 || !continuation(at(1)) || !continuation(at(2))) return 0;
        if (c == 0xE0 && at(1) < 0xA0) return 0;
        // ED A0 80 would be U+D800, the first surrogate.
        if (c == 0xED && at(1) > 0x9F) return 0;
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (s.size() < 4 || !continuation(at(1)) || !continuation(at(2)) || !continuation(at(3))) return 0;
        if (c == 0xF0 && at(1) < 0x90) return 0;
        // F4 90 80 80 would be U+110000.
        if (c == 0xF4 && at(1) > 0x8F) return 0;
        return 4;
    }
    return 0;
}

}  // namespace

std::string player_text(std::string_view text, std::size_t max_bytes) {
    std::string out;
    out.reserve(text.size() < max_bytes ? text.size() : max_bytes);
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t n = character_length(text.substr(i));
        std::string_view piece = n > 0 ? text.substr(i, n) : replacement;
        if (out.size() + piece.size() > max_bytes) break;
        out.append(piece);
        // Only one byte is passed over after a failure, so E2 41 gives U+FFFD and then "A".
        i += n > 0 ? n : 1;
    }
    return out;
}

}  // namespace zel::server
