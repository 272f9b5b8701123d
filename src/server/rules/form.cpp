/*
 * Decodes a posted form by cutting the body at each "&" and each piece at its first "=", and only
 * then undoing the escapes, so an escaped separator stays part of its name or value. encode_form
 * does the reverse. The number parsers take a text only when from_chars consumes all of it.
 */
#include "server/rules/form.h"

#include <charconv>
#include <cmath>

namespace zel::server {
namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// On false, out holds just the part decoded before the broken escape, so the caller must drop it.
bool unescape(std::string_view in, std::string& out) {
    out.clear();
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        char c = in[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%') {
            // Both digits must be there: "%4" is refused, while "%41" gives 4 * 16 + 1 = 65, an
            // "A".
            if (i + 2 >= in.size()) return false;
            int hi = hex_digit(in[i + 1]);
            int lo = hex_digit(in[i + 2]);
            if (hi < 0 || lo < 0) return false;
            out.push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return true;
}

// Appends to out, so encode_form can build one string from many calls. A space becomes "%20",
// which unescape reads as well as "+".
void escape(std::string_view in, std::string& out) {
    static const char* digits = "0123456789ABCDEF";
    for (char c : in) {
        // Where char is signed, a byte such as 0xE9 is negative, and shifting it would index
        // outside digits.
        auto u = static_cast<unsigned char>(c);
        bool plain = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' ||
                     u == '.' || u == '_' || u == '~';
        if (plain) {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(digits[u >> 4]);
            out.push_back(digits[u & 15]);
        }
    }
}

}  // namespace

// The pointer leads into fields and is good only until fields changes or the form is destroyed.
const std::string* Form::find(std::string_view name) const {
    for (const auto& [key, value] : fields) {
        if (key == name) return &value;
    }
    return nullptr;
}

// A field posted empty gives "" too; only find tells it from an absent one.
std::string Form::text(std::string_view name) const {
    const std::string* value = find(name);
    return value ? *value : std::string();
}

std::optional<Form> decode_form(std::string_view body, std::string* error) {
    Form form;
    std::size_t start = 0;
    // An empty body, or one ending in "&", leaves an empty last piece, which is skipped. The loop
    // ends because end + 1 then passes the size.
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string_view::npos) end = body.size();
        std::string_view pair = body.substr(start, end - start);
        if (!pair.empty()) {
            // "a=b=c" gives the name "a" and the value "b=c".
            std::size_t eq = pair.find('=');
            if (eq == std::string_view::npos) {
                if (error) *error = "form field without '='";
                return std::nullopt;
            }
            std::string name, value;
            if (!unescape(pair.substr(0, eq), name) || !unescape(pair.substr(eq + 1), value)) {
                if (error) *error = "broken %-escape in the form";
                return std::nullopt;
            }
            form.fields.emplace_back(std::move(name), std::move(value));
        }
        start = end + 1;
    }
    return form;
}

std::string encode_form(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        // Each pair writes at least its "=", so out is empty only before the first one.
        if (!out.empty()) out.push_back('&');
        escape(name, out);
        out.push_back('=');
        escape(value, out);
    }
    return out;
}

std::optional<std::int64_t> parse_integer(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<double> parse_decimal(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace zel::server
