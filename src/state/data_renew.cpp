// Parsing and applying the server restore answer.
#include "state/data_renew.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

#include "engine/log.h"

namespace zel {
namespace {

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
    return s;
}

// Succeeds only if the number fills the trimmed text: " -500 " reads as -500, while "12.5" read as
// an int stops at the dot and fails.
template <typename T>
bool parse_number(std::string_view text, T& out) {
    text = trim(text);
    if (text.empty()) return false;
    const char* last = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), last, out);
    return ec == std::errc() && ptr == last;
}

void parse_entry(std::string_view raw, DataRenew& out) {
    const std::string_view entry = trim(raw);
    if (entry.empty()) return;
    // Keeps the untrimmed entry with the reason; logging is left to apply_data_renew.
    auto skip = [&](std::string reason) { out.skipped.push_back({std::string(raw), std::move(reason)}); };

    const std::size_t first = entry.find('-');
    const std::size_t last = entry.rfind('-');
    // Equal positions mean a single dash, and so only two fields.
    if (first == std::string_view::npos || first == last) return skip("fewer than three fields");

    const std::string_view key = trim(entry.substr(0, first));
    // In "V1000--500-string" the outer dashes are at 5 and 10, so four characters from 6 give
    // "-500". The value is not trimmed here, because a string must keep its spaces.
    const std::string_view value = entry.substr(first + 1, last - first - 1);
    const std::string_view type = trim(entry.substr(last + 1));
    if (key.empty()) return skip("empty key");

    if (type == "int") {
        std::int32_t v = 0;
        if (!parse_number(value, v)) return skip("value is not a 32-bit int");
        out.entries.push_back({std::string(key), PrefValue(v)});
    } else if (type == "float") {
        float v = 0;
        // from_chars also accepts "inf" and "nan" for a float, hence the separate finite check.
        if (!parse_number(value, v) || !std::isfinite(v)) return skip("value is not a finite float");
        out.entries.push_back({std::string(key), PrefValue(v)});
    } else if (type == "string") {
        // The string alternative is named because a string_view does not convert to std::string
        // implicitly.
        out.entries.push_back({std::string(key), PrefValue(std::in_place_type<std::string>, value)});
    } else {
        skip("unknown type \"" + std::string(type) + "\"");
    }
}

}  // namespace

DataRenew parse_data_renew(std::string_view answer) {
    DataRenew out;
    while (true) {
        const std::size_t hash = answer.find('#');
        // Without a further "#" the length is npos and substr takes all that remains. "a#b#"
        // yields "a", "b" and an empty entry, which parse_entry drops.
        parse_entry(answer.substr(0, hash), out);
        if (hash == std::string_view::npos) break;
        answer.remove_prefix(hash + 1);
    }
    return out;
}

std::size_t apply_data_renew(PrefStore& store, const DataRenew& renew) {
    for (const RenewSkip& s : renew.skipped) {
        constexpr std::size_t kShown = 60;
        const std::string shown = s.entry.size() > kShown ? s.entry.substr(0, kShown) + "..." : s.entry;
        log_line("data renew: skipped entry \"" + shown + "\": " + s.reason);
    }
    // Stored in answer order, so the last of two entries for one key remains.
    for (const RenewEntry& e : renew.entries) store.set_value(e.key, e.value);
    if (!renew.skipped.empty()) {
        log_line("data renew: stored " + std::to_string(renew.entries.size()) + " values, skipped " +
                 std::to_string(renew.skipped.size()));
    }
    // Counts entries, not distinct keys: a key sent twice adds two.
    return renew.entries.size();
}

}  // namespace zel
