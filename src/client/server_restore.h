// The server restore ("DATA_RENEW") checked before anything is stored: besides what the text parser
// refuses, an entry is refused when its key name is not a plain store name, when it would change the
// type of a key the game keeps with another type (a balance restored as an int would read as 0 coins),
// when it carries a balance that is not a whole 64-bit number or a symbol table that does not read as the
// machine's table, or when it touches the client's own link to the server (credential, install id, upload
// number, purchase outbox), which only the client itself writes. What passes is stored in one store
// transaction.
#pragma once

#include <cstddef>
#include <string_view>

#include "state/data_renew.h"
#include "state/pref_store.h"

namespace zel {

inline constexpr std::size_t kMaxRestoreEntries = 2000;

// The parsed restore with every entry that may not be stored moved to `skipped`.
DataRenew check_restore(DataRenew renew);

// Parses, checks and stores a restore text; every refused entry gets a diagnostic line. The stored entries
// reach the profile together: inside the caller's open batch, or in one batch of their own. Returns how
// many were stored.
std::size_t restore_server_data(PrefStore& store, std::string_view text);

}  // namespace zel
