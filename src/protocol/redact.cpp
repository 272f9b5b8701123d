/*
 * Produces the printable versions of forms, raw bodies, headers and URLs. The first three ask
 * is_secret_name about each name and swap the value for kRedacted when it matches; redacted_url
 * has no names to test and removes whole parts of the text instead. The functions build new
 * strings and leave their input as it was.
 */
#include "protocol/redact.h"

#include "protocol/endpoints.h"

namespace zel::protocol {

namespace {

// Folds ASCII letters only, so the comparison doesn't depend on the locale.
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// A field or header that carries a new secret must be added here, or its value is printed as it
// is.
constexpr std::string_view kSecretNames[] = {"PASW",          "TOKEN",  "TOKEN_USER", "RECEIPT",
                                             "Authorization", "Cookie", "Set-Cookie", "Proxy-Authorization"};

}  // namespace

bool is_secret_name(std::string_view name) {
    if (equal_ignoring_case(name, kTokenHeader)) return true;
    for (auto s : kSecretNames)
        if (equal_ignoring_case(name, s)) return true;
    return false;
}

std::string redacted_form(const Form& form) {
    // The copy keeps names and order. encode_form then escapes the marker, so it appears as
    // "%2A%2A%2A" here, while redacted_body writes it unescaped.
    Form shown;
    for (const auto& [name, value] : form.fields())
        shown.add(name, is_secret_name(name) ? std::string(kRedacted) : value);
    return encode_form(shown);
}

std::string redacted_body(std::string_view body) {
    std::string out;
    std::size_t pos = 0;
    // "<=" allows one last empty part, so the trailing "&" of "a=1&" is kept; the break below ends
    // the loop.
    while (pos <= body.size()) {
        std::size_t end = body.find('&', pos);
        if (end == std::string_view::npos) end = body.size();
        const std::string_view part = body.substr(pos, end - pos);
        const std::size_t eq = part.find('=');
        const std::string_view raw_name = part.substr(0, eq);
        // The name is compared decoded, so "P%41SW" is caught too.
        auto decoded = decode_form(raw_name);
        std::string name = std::string(raw_name);
        // An empty or malformed name does not decode to exactly one field, and the raw text is
        // then compared instead.
        if (decoded.form && decoded.form->size() == 1) name = decoded.form->fields()[0].first;
        if (pos != 0) out.push_back('&');
        if (is_secret_name(name)) {
            // The name is printed as it arrived, not decoded. A secret name without "=" gains one:
            // "TOKEN" becomes "TOKEN=***".
            out.append(raw_name);
            out.push_back('=');
            out.append(kRedacted);
        } else {
            out.append(part);
        }
        if (end == body.size()) break;
        pos = end + 1;
    }
    return out;
}

std::string redacted_header(std::string_view name, std::string_view value) {
    std::string out(name);
    out += ": ";
    out.append(is_secret_name(name) ? kRedacted : value);
    return out;
}

std::string redacted_url(std::string_view url) {
    const std::size_t cut = url.find_first_of("?#");
    std::string_view kept = url.substr(0, cut);
    const std::size_t scheme = kept.find("://");
    const std::size_t host_start = scheme == std::string_view::npos ? 0 : scheme + 3;
    const std::size_t path = kept.find('/', host_start);
    // Searching only before the path keeps an "@" inside the path from being taken for the end of
    // the user information. With "u:p@host/a?x=1" the "@" is at 3 and the result is "host/a?***".
    const std::size_t at = kept.substr(0, path).rfind('@');
    std::string out;
    if (at != std::string_view::npos && at >= host_start) {
        out.append(kept.substr(0, host_start));
        out.append(kept.substr(at + 1));
    } else {
        out.append(kept);
    }
    // Shows that something was cut; a fragment without a query leaves the same mark.
    if (cut != std::string_view::npos) out += "?***";
    return out;
}

}  // namespace zel::protocol
