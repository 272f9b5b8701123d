#include "tournament/rules/ranking_texts.h"

#include <cstdio>

namespace zel {
namespace {

// The length of the UTF-8 sequence that starts at s[i], or 0 when the bytes there are not one.
std::size_t sequence_length(std::string_view s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t n = 0;
    unsigned min = 0;
    if (b < 0x80) return 1;
    if (b >= 0xc2 && b <= 0xdf) {
        n = 2;
        min = 0x80;
    } else if (b >= 0xe0 && b <= 0xef) {
        n = 3;
        min = 0x800;
    } else if (b >= 0xf0 && b <= 0xf4) {
        n = 4;
        min = 0x10000;
    } else {
        return 0;
    }
    if (i + n > s.size()) return 0;
    unsigned cp = b & (0x7fu >> n);
    for (std::size_t k = 1; k < n; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xc0) != 0x80) return 0;
        cp = (cp << 6) | (c & 0x3fu);
    }
    if (cp < min || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return 0;
    return n;
}

}  // namespace

std::string countdown_mm_ss(std::int64_t seconds) {
    if (seconds < 0) seconds = 0;
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d:%02d", static_cast<int>((seconds / 60) % 60),
                  static_cast<int>(seconds % 60));
    return buf;
}

std::string NAMEDEF(std::int32_t n) {
    static constexpr const char* kWords[7] = {"WINNER", "LUCKY",   "SLOT",   "GAMBLER",
                                              "RISKY",  "JACKPOT", "SPINNER"};
    const int r = n % 7;  // C++ keeps the sign of n
    return std::string(r < 0 ? "SPINNER" : kWords[r]) + std::to_string(n);
}

bool outside_shows_loading(int dentro, float points) {
    return dentro == 1 || points > kEntryPoints;
}

bool ranking_entries(int yo, std::array<int, 3>& entries) {
    if (yo < 0 || yo > 2) return false;
    int next = 0;
    for (int j = 0; j < 3; ++j) entries[static_cast<std::size_t>(j)] = j == yo ? kOwnLine : next++;
    return true;
}

std::string shown_server_text(std::string_view text, std::size_t max_chars) {
    std::string out;
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size() && chars < max_chars; ++chars) {
        const std::size_t n = sequence_length(text, i);
        if (n == 0) {
            out += '?';
            ++i;
            continue;
        }
        const char c = text[i];
        if (n == 1 && c == '<') {
            out += "\u2039";
        } else if (n == 1 && c == '>') {
            out += "\u203a";
        } else if (n == 1 && (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)) {
            out += ' ';
        } else if (n == 2 && static_cast<unsigned char>(c) == 0xc2 &&
                   static_cast<unsigned char>(text[i + 1]) < 0xa0) {
            out += ' ';  // the C1 controls U+0080..U+009F
        } else {
            out.append(text.substr(i, n));
        }
        i += n;
    }
    return out;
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
