/*
 * Checks restore texts and builds single entries, using the same key and value rules for both. The
 * check splits the text at "#", then each entry at "-", and stops at the first field that breaks a
 * rule. Because the separators can't be escaped, a stray one shows up as a wrong number of fields.
 */
#include "server/rules/restore_text.h"

#include <vector>

#include "server/rules/numbers.h"

namespace zel::server {
namespace {

// Gives at least one part: empty text yields one empty part, and a separator at the end yields an
// empty last one. The parts are views into `text` and live no longer than it does.
std::vector<std::string_view> split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find(sep, start);
        if (end == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

bool key_ok(std::string_view key) {
    if (key.empty() || key.size() > 64) return false;
    for (char c : key) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

// An empty value is fine for "string", so "NAME--string" is a valid entry. The separator test
// there matters to restore_entry, whose value has not been split before.
bool value_ok(std::string_view value, std::string_view type) {
    if (type == "int") {
        auto v = parse_integer(value);
        return v && *v >= 0 && *v <= 2147483647 && value.front() != '+';
    }
    if (type == "float") return parse_decimal(value).has_value() && value.front() != '+';
    if (type == "string") return value.find_first_of("#-") == std::string_view::npos;
    return false;
}

}  // namespace

bool valid_restore_text(std::string_view text, std::string* error) {
    if (text.empty()) {
        if (error) *error = "empty restore";
        return false;
    }
    if (text.size() > 60000) {
        if (error) *error = "restore text over 60000 characters";
        return false;
    }
    for (std::string_view entry : split(text, '#')) {
        auto fields = split(entry, '-');
        // A negative number fails here already: "A--5-int" splits into four fields. So does a
        // trailing "#", whose empty entry has just one.
        if (fields.size() != 3) {
            if (error) *error = "entry \"" + std::string(entry.substr(0, 60)) + "\" is not KEY-VALUE-TYPE";
            return false;
        }
        if (!key_ok(fields[0])) {
            if (error)
                *error = "key \"" + std::string(fields[0].substr(0, 60)) + "\" is not letters, digits, _";
            return false;
        }
        // Tested before the value, so that an unknown type is reported as such and not as a bad
        // value.
        if (fields[2] != "int" && fields[2] != "float" && fields[2] != "string") {
            if (error)
                *error = "type \"" + std::string(fields[2].substr(0, 20)) + "\" is not int, float or string";
            return false;
        }
        if (!value_ok(fields[1], fields[2])) {
            if (error) {
                *error = "value \"" + std::string(fields[1].substr(0, 60)) + "\" is not a " +
                         std::string(fields[2]);
                if (fields[2] == "int") *error += " from 0 to 2147483647";
            }
            return false;
        }
    }
    return true;
}

// For example COINS, 500 and int give "COINS-500-int".
std::string restore_entry(std::string_view key, std::string_view value, std::string_view type) {
    if (!key_ok(key) || !value_ok(value, type)) return {};
    return std::string(key) + "-" + std::string(value) + "-" + std::string(type);
}

}  // namespace zel::server
