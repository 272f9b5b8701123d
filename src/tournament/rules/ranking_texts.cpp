/*
 * Stateless helpers that turn standings values and server texts into what the tournament panel
 * shows; each depends on its arguments alone, so they can be called in any order.
 */
#include "tournament/rules/ranking_texts.h"

#include <cstdio>

#include "engine/text_escape.h"

namespace zel {

std::string countdown_mm_ss(std::int64_t seconds) {
    // With negatives cleared, both remainders stay in 0..59, so the text is five characters plus
    // the terminator and fits buf.
    if (seconds < 0) seconds = 0;
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d:%02d", static_cast<int>((seconds / 60) % 60),
                  static_cast<int>(seconds % 60));
    return buf;
}

std::string NAMEDEF(std::int32_t n) {
    static constexpr const char* kWords[7] = {"WINNER", "LUCKY",   "SLOT",   "GAMBLER",
                                              "RISKY",  "JACKPOT", "SPINNER"};
    // So -3 gives "SPINNER-3", while -7 has remainder 0 and gives "WINNER-7".
    const int r = n % 7;  // C++ keeps the sign of n
    return std::string(r < 0 ? "SPINNER" : kWords[r]) + std::to_string(n);
}

bool outside_shows_loading(int dentro, float points) {
    return dentro == 1 || points > kEntryPoints;
}

bool ranking_entries(int yo, std::array<int, 3>& entries) {
    if (yo < 0 || yo > 2) return false;
    int next = 0;
    // The counter moves on only for lines that are not the player's: yo 1 fills {0, -1, 1}.
    for (int j = 0; j < 3; ++j) entries[static_cast<std::size_t>(j)] = j == yo ? kOwnLine : next++;
    return true;
}

std::string shown_server_text(std::string_view text, std::size_t max_chars) {
    return literal_outside_text(text, max_chars, false);
}

std::string upper_name(std::string_view name) {
    std::string out(name);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        if (c >= 'a' && c <= 'z') {
            out[i] = static_cast<char>(c - 'a' + 'A');
        } else if (c == 0xc3 && i + 1 < out.size()) {
            // U+00E0..U+00FE are 0xc3 0xa0..0xbe; their capitals lie 0x20 below.
            const auto d = static_cast<unsigned char>(out[i + 1]);
            // For example 0xa9 becomes 0x89; the length of the text never changes.
            if (d >= 0xa0 && d <= 0xbe && d != 0xb7) out[i + 1] = static_cast<char>(d - 0x20);
            ++i;
        }
    }
    return out;
}

bool is_facebook_id(std::string_view id) {
    if (id.empty() || id.size() > 32) return false;
    for (char c : id)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace zel
