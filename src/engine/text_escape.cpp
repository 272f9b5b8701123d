// Escaping and cutting of outside texts for the style reader.
#include "engine/text_escape.h"

namespace zel {
namespace {

// Length of the well-formed UTF-8 sequence at s[i] (shortest form, no surrogates, at most U+10FFFF);
// 0 when the bytes there are not one.
std::size_t sequence_length(std::string_view s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t n = 0;
    unsigned min = 0;
    if (b < 0x80) return 1;
    // Lead bytes 0xc0 and 0xc1 could only spell values below 0x80, so they fall through to 0, as
    // does a stray continuation byte.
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
    // Must come before the loop, which reads up to s[i + n - 1].
    if (i + n > s.size()) return 0;
    // Keeps the lead byte's payload bits: 0x1f, 0x0f or 0x07 for n = 2, 3, 4. For c3 a9 that is 3,
    // then (3 << 6) | 0x29 = 0xe9.
    unsigned cp = b & (0x7fu >> n);
    for (std::size_t k = 1; k < n; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xc0) != 0x80) return 0;
        cp = (cp << 6) | (c & 0x3fu);
    }
    // The lead byte alone can't rule these out: e0 80 80 decodes to 0, below 0x800, and f4 90 80
    // 80 to 0x110000.
    if (cp < min || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return 0;
    return n;
}

void append_escaped(std::string& out, char c) {
    if (c == '&') {
        out += "&amp;";
    } else if (c == '<') {
        out += "&lt;";
    } else {
        out += c;
    }
}

}  // namespace

std::string escape_styled(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) append_escaped(out, c);
    return out;
}

std::string literal_outside_text(std::string_view text, std::size_t max_chars, bool keep_line_breaks) {
    std::string out;
    std::size_t chars = 0;
    // Counts source characters, not output bytes: an '&' uses one of max_chars though it writes
    // five bytes.
    for (std::size_t i = 0; i < text.size() && chars < max_chars; ++chars) {
        const std::size_t n = sequence_length(text, i);
        if (n == 0) {
            out += '?';
            ++i;
            continue;
        }
        const char c = text[i];
        const auto u = static_cast<unsigned char>(c);
        if (n == 1 && c == '\n' && keep_line_breaks) {
            out += '\n';
        } else if (n == 1 && (u < 0x20 || u == 0x7f)) {
            out += ' ';
        } else if (n == 2 && u == 0xc2 && static_cast<unsigned char>(text[i + 1]) < 0xa0) {
            out += ' ';  // the C1 controls U+0080..U+009F
        } else if (n == 1) {
            append_escaped(out, c);
        } else {
            // Needs no escaping, as every byte of a longer sequence is at least 0x80.
            out.append(text.substr(i, n));
        }
        i += n;
    }
    return out;
}

}  // namespace zel
