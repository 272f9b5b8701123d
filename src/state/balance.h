// The coin balance: kept under "V1000" as the decimal text of a signed 64-bit integer, so balances far
// above what a 32-bit value holds survive every credit and debit.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "state/pref_store.h"

namespace zel {

// The decimal text of one signed 64-bit integer: an optional "-" and digits, nothing else (no spaces,
// no "+", no separators); nothing when the text is anything else or out of range.
std::optional<std::int64_t> parse_int64(std::string_view text);

// The balance; 0 when absent, and 0 with one diagnostic line per read when the stored value is not a
// clean integer text (callers that read every frame should keep the value instead). Never throws.
std::int64_t read_balance(const PrefStore& store);
void write_balance(PrefStore& store, std::int64_t coins);
// Adds delta (negative for a debit), saturating at the int64 limits; returns the new balance.
std::int64_t add_to_balance(PrefStore& store, std::int64_t delta);

}  // namespace zel
