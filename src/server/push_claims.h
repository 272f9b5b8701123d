// Push rewards made by the operator: each has an id of 32 random hex digits (so one cannot be guessed),
// is for one account, and is paid once (see push_claim.php).
#pragma once

#include <cstdint>
#include <string>

#include "server/storage/database.h"

namespace zel::server {

// Makes a claim of `cash` coins and `tickets` wheel tickets for `account`; answers its id.
std::string add_push_claim(Transaction& tx, std::int64_t account, std::int64_t cash, std::int64_t tickets,
                           std::int64_t now);

}  // namespace zel::server
