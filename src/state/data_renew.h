// The server restore: the game server's "DATA_RENEW" answer carries values to store, each entry written
// as key-value-type and the entries separated by "#".
//
// Reading an entry: the key is the text before the first "-", the type the text after the last "-",
// and the value everything in between, dashes included. Values are the part that can hold a "-" (a
// negative count such as "V1000--500-string", a date or a free text), while the game's key names never
// do and the type is one of a fixed few words; taking exactly the first three fields instead would drop
// the tail of such values or misread "-500" as an empty value with type "500", and lose the restore.
//
// Whitespace around the whole entry, around the key and the type, and around a number is ignored; a
// string value is kept exactly as sent. Entries that are empty (e.g. after a trailing "#") are skipped
// silently. Skipped, each with a reason: fewer than three fields, an empty key, a type other than
// "int", "float" or "string", and a number that does not read as a 32-bit int or a finite float (such a
// value is not stored at all, so the key keeps what it held).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "state/pref_store.h"

namespace zel {

struct RenewEntry {
    std::string key;
    PrefValue value;  // an int, float or string
};

struct RenewSkip {
    std::string entry;  // the entry as received
    std::string reason;
};

struct DataRenew {
    std::vector<RenewEntry> entries;  // in answer order; a later entry for the same key wins
    std::vector<RenewSkip> skipped;
};

DataRenew parse_data_renew(std::string_view answer);

// Stores every parsed entry and writes one diagnostic line per skipped entry; returns how many were stored.
std::size_t apply_data_renew(PrefStore& store, const DataRenew& renew);

}  // namespace zel
