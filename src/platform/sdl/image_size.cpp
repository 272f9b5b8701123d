// Header-only reads of SVG and PNG picture sizes.
#include "platform/sdl/image_size.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <fstream>

namespace zel::sdl {
namespace {

// Finds a picture's size from the first part of its file, without decoding it. For SVG, the root
// tag's text is cut out, its attributes are scanned, and width and height are converted to px,
// with the viewBox as second choice. For PNG, the size is read at fixed offsets after the
// signature. Input that is cut short or malformed gives nothing rather than a guess. The helpers
// return views into the caller's text, which must outlive them.
bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A number with an optional unit, in px; nothing for an unknown unit (such as %) or no number.
std::optional<float> length_px(std::string_view v) {
    while (!v.empty() && is_space(v.front())) v.remove_prefix(1);
    while (!v.empty() && is_space(v.back())) v.remove_suffix(1);
    float num = 0;
    // from_chars ignores the locale and stops at the first character that is not part of the
    // number, so "25.4mm" leaves "mm" as the unit and comes out as 96 px.
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), num);
    if (ec != std::errc{}) return std::nullopt;
    std::string_view unit(end, static_cast<std::size_t>(v.data() + v.size() - end));
    float scale = 0;
    if (unit.empty() || unit == "px")
        scale = 1;
    else if (unit == "pt")
        scale = 96.0f / 72.0f;
    else if (unit == "pc")
        scale = 16;
    else if (unit == "mm")
        scale = 96.0f / 25.4f;
    else if (unit == "cm")
        scale = 96.0f / 2.54f;
    else if (unit == "in")
        scale = 96;
    else
        return std::nullopt;
    return num * scale;
}

// "min-x min-y width height", separated by spaces and/or commas.
std::optional<PixelSize> view_box_size(std::string_view v) {
    float nums[4];
    int n = 0;
    const char* p = v.data();
    const char* e = v.data() + v.size();
    while (n < 4) {
        while (p < e && (is_space(*p) || *p == ',')) ++p;
        if (p == e) break;
        auto [next, ec] = std::from_chars(p, e, nums[n]);
        if (ec != std::errc{}) return std::nullopt;
        p = next;
        ++n;
    }
    // Written as a negated comparison so that NaN, which from_chars can parse, is rejected too.
    // For "0 0 24 16" the size is 24 by 16; the origin is parsed but not used.
    if (n != 4 || !(nums[2] > 0) || !(nums[3] > 0)) return std::nullopt;
    return PixelSize{nums[2], nums[3]};
}

// The attributes of the root element: the text between "<svg" and its closing '>'.
std::optional<std::string_view> root_attributes(std::string_view s) {
    std::size_t at = 0;
    while ((at = s.find("<svg", at)) != std::string_view::npos) {
        std::size_t after = at + 4;
        // The name must end here, so a longer one such as "<svgfoo" is passed over and the search
        // goes on.
        if (after < s.size() && (is_space(s[after]) || s[after] == '>' || s[after] == '/')) break;
        at = after;
    }
    if (at == std::string_view::npos) return std::nullopt;
    std::size_t i = at + 4;
    char quote = 0;
    for (std::size_t j = i; j < s.size(); ++j) {
        char c = s[j];
        // Inside quotes a '>' is part of the value and does not end the tag; only the same kind of
        // quote closes it.
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return s.substr(i, j - i);
        }
    }
    // The tag never closed, as happens when the text was cut off inside it.
    return std::nullopt;
}

// Walks whole name and value pairs instead of searching the text, so "width" does not match inside
// "stroke-width" or within another attribute's value. The first match wins, and case matters.
std::optional<std::string_view> attribute(std::string_view attrs, std::string_view name) {
    std::size_t i = 0;
    while (i < attrs.size()) {
        while (i < attrs.size() && (is_space(attrs[i]) || attrs[i] == '/')) ++i;
        std::size_t name_start = i;
        while (i < attrs.size() && !is_space(attrs[i]) && attrs[i] != '=') ++i;
        std::string_view key = attrs.substr(name_start, i - name_start);
        while (i < attrs.size() && is_space(attrs[i])) ++i;
        // A name without a value: the scan resumes at whatever follows it.
        if (i >= attrs.size() || attrs[i] != '=') {
            if (i == name_start) ++i;  // a stray character: step over it
            continue;
        }
        ++i;
        while (i < attrs.size() && is_space(attrs[i])) ++i;
        if (i >= attrs.size()) break;
        char quote = attrs[i];
        std::string_view value;
        if (quote == '"' || quote == '\'') {
            std::size_t close = attrs.find(quote, i + 1);
            if (close == std::string_view::npos) break;
            value = attrs.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            std::size_t start = i;
            while (i < attrs.size() && !is_space(attrs[i])) ++i;
            value = attrs.substr(start, i - start);
        }
        if (key == name) return value;
    }
    return std::nullopt;
}

std::uint32_t big_endian_u32(std::string_view b, std::size_t at) {
    auto byte = [&](std::size_t k) {
        // Through unsigned char first: where char is signed, a byte of 0x80 or more would
        // otherwise spread its sign over the upper bits.
        return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + k]));
    };
    return (byte(0) << 24) | (byte(1) << 16) | (byte(2) << 8) | byte(3);
}

}  // namespace

std::optional<PixelSize> svg_pixel_size(std::string_view svg_text) {
    auto attrs = root_attributes(svg_text);
    if (!attrs) return std::nullopt;
    std::optional<float> w, h;
    if (auto v = attribute(*attrs, "width")) w = length_px(*v);
    if (auto v = attribute(*attrs, "height")) h = length_px(*v);
    // Both sides must be usable. A width of "100%" yields nothing, so the viewBox decides even if
    // the height is fine.
    if (w && h && *w > 0 && *h > 0) return PixelSize{*w, *h};
    if (auto v = attribute(*attrs, "viewBox")) return view_box_size(*v);
    return std::nullopt;
}

std::optional<PixelSize> png_pixel_size(std::string_view b) {
    static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    // 24 bytes cover the signature (8), the chunk's length (4) and type (4), then width and height
    // (4 each). The length test comes first because big_endian_u32 checks no bounds.
    if (b.size() < 24 || b.substr(0, 8) != kSignature || b.substr(12, 4) != "IHDR") return std::nullopt;
    std::uint32_t w = big_endian_u32(b, 16), h = big_endian_u32(b, 20);
    // Sides up to 1048576 pass, and a float holds each of them exactly.
    if (w == 0 || h == 0 || w > 1u << 20 || h > 1u << 20) return std::nullopt;
    return PixelSize{static_cast<float>(w), static_cast<float>(h)};
}

std::optional<std::string> read_file_prefix(const std::string& path, std::size_t max_bytes) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    // The file was opened at its end, so the position is its size.
    std::streamoff size = in.tellg();
    if (size < 0) return std::nullopt;
    in.seekg(0);
    std::string data(std::min(static_cast<std::size_t>(size), max_bytes), '\0');
    in.read(data.data(), static_cast<std::streamsize>(data.size()));
    // Keeps only the bytes actually read, dropping the zero filling after a short read.
    data.resize(static_cast<std::size_t>(in.gcount()));
    return data;
}

}  // namespace zel::sdl
