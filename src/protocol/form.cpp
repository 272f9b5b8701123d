/*
 * Holds request fields in order and converts them to and from form-encoded text. encode_form
 * escapes names and values separately and then joins them with "=" and "&". decode_form goes the
 * other way: it splits on the raw separators first and unescapes each piece afterwards, so an
 * escaped "&" or "=" stays inside its value. Decoding builds a local Form and publishes it only
 * once the whole body has been read, so a failure leaves no partial form.
 */
#include "protocol/form.h"

#include "protocol/number_text.h"

namespace zel::protocol {

Form& Form::add(std::string name, std::string value) {
    // Names are not checked for duplicates: a repeated name is stored again, and both fields are
    // encoded.
    fields_.emplace_back(std::move(name), std::move(value));
    return *this;
}

Form& Form::add_int(std::string name, std::int64_t value) {
    return add(std::move(name), int_text(value));
}

Form& Form::add_float(std::string name, float value) {
    return add(std::move(name), float_text(value));
}

std::optional<std::string_view> Form::get(std::string_view name) const {
    // A linear search, so the earliest duplicate wins. The view returned points into this form's
    // own string and must not be used after the form is changed or destroyed.
    for (const auto& [n, v] : fields_)
        if (n == name) return std::string_view(v);
    return std::nullopt;
}

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// Returns -1 for a character that is not a hex digit; both letter cases are accepted although
// encoding writes upper case.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Decodes one name or value; false on a broken escape.
bool unescape(std::string_view in, std::string& out) {
    out.clear();
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        const char c = in[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%') {
            // Two more characters must follow the "%": in "%41" the test is 2 >= 3 and decoding
            // goes on, in "%4" it is 2 >= 2 and the escape is refused.
            if (i + 2 >= in.size()) return false;
            const int hi = hex_value(in[i + 1]);
            const int lo = hex_value(in[i + 2]);
            if (hi < 0 || lo < 0) return false;
            // "%41" gives 4 * 16 + 1 = 65, the letter "A".
            out.push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return true;
}

}  // namespace

std::string percent_encode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // The byte must be unsigned before it is shifted: 0xC3 gives indexes 12 and 3, hence
        // "%C3", where a negative char would index outside kHex.
        const auto c = static_cast<unsigned char>(ch);
        if (unreserved(c)) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

std::string encode_form(const Form& form) {
    std::string out;
    for (const auto& [name, value] : form.fields()) {
        // An encoded field holds at least its "=", so `out` is empty only before the first one.
        if (!out.empty()) out.push_back('&');
        out += percent_encode(name);
        out.push_back('=');
        out += percent_encode(value);
    }
    return out;
}

FormDecode decode_form(std::string_view body, const FormLimits& limits) {
    FormDecode r;
    if (body.size() > limits.max_bytes) {
        r.error = "form body of " + std::to_string(body.size()) + " bytes is over the limit of " +
                  std::to_string(limits.max_bytes);
        return r;
    }
    Form form;
    std::size_t count = 0;
    std::size_t pos = 0;
    std::string name, value;
    while (pos < body.size()) {
        std::size_t end = body.find('&', pos);
        if (end == std::string_view::npos) end = body.size();
        const std::string_view part = body.substr(pos, end - pos);
        // For the last part this moves past the end of the body, which ends the loop.
        pos = end + 1;
        if (part.empty()) continue;  // "a=1&&b=2" and a trailing "&" carry no field
        // Counted after the skip above, so empty parts do not use up the limit.
        if (++count > limits.max_fields) {
            r.error = "form has more than " + std::to_string(limits.max_fields) + " fields";
            return r;
        }
        // Only the first "=" divides: "a=b=c" is the name "a" with the value "b=c".
        const std::size_t eq = part.find('=');
        const std::string_view raw_name = part.substr(0, eq);
        const std::string_view raw_value =
            eq == std::string_view::npos ? std::string_view{} : part.substr(eq + 1);
        // Both buffers are reused between fields; unescape clears its output first and add() below
        // receives copies.
        if (!unescape(raw_name, name) || !unescape(raw_value, value)) {
            r.error = "form field " + std::to_string(count) + " has a malformed %-escape";
            return r;
        }
        form.add(name, value);
    }
    r.form = std::move(form);
    return r;
}

}  // namespace zel::protocol
