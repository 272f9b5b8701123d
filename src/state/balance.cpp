// The coin balance as decimal text under "V1000".
#include "state/balance.h"

#include <charconv>
#include <limits>
#include <string>

#include "engine/log.h"
#include "state/keys.h"

namespace zel {

std::optional<std::int64_t> parse_int64(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::int64_t v = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    auto [ptr, ec] = std::from_chars(first, last, v);
    // Text after the digits is refused as well as overflow: "12a" stops at the "a", short of the
    // end.
    if (ec != std::errc() || ptr != last) return std::nullopt;
    return v;
}

std::int64_t read_balance(const PrefStore& store) {
    // Looks up the raw value so that a missing key, which quietly means 0, can be told from one
    // stored with another type, which is logged.
    const PrefValue* v = store.find(keys::V1000.name());
    if (v == nullptr) return 0;
    if (const std::string* s = std::get_if<std::string>(v)) {
        if (std::optional<std::int64_t> n = parse_int64(*s)) return *n;
        // At most 40 characters of a bad value go into the log.
        std::string shown = s->substr(0, 40);
        log_line("balance: \"" + std::string(keys::V1000.name()) + "\" holds \"" + shown +
                 (s->size() > 40 ? "...\"" : "\"") + ", not a whole number; reading 0 coins");
        return 0;
    }
    log_line("balance: \"" + std::string(keys::V1000.name()) + "\" is stored as " +
             std::string(type_name(pref_type(*v))) + ", not text; reading 0 coins");
    return 0;
}

void write_balance(PrefStore& store, std::int64_t coins) {
    char buf[24];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, coins);
    (void)ec;  // 24 bytes always hold an int64
    // to_chars writes no terminating zero, so the length comes from the returned end pointer.
    store.set(keys::V1000, std::string_view(buf, static_cast<std::size_t>(ptr - buf)));
}

std::int64_t add_to_balance(PrefStore& store, std::int64_t delta) {
    const std::int64_t before = read_balance(store);
    std::int64_t after = 0;
    // The sum can overflow only when both numbers have the same sign, so the sign of delta tells
    // which limit was passed: 10 added to a balance 5 below the maximum stores the maximum.
    if (__builtin_add_overflow(before, delta, &after)) {
        after =
            delta > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    write_balance(store, after);
    return after;
}

}  // namespace zel
