// Operator commands against the server's database, each answered in one line ("error: ..." when it
// could not be done, changing nothing). Shared by `zelvano-server admin ...` and the embedded server.
#pragma once

#include <string>
#include <vector>

#include "server/storage/database.h"

namespace zel::server {

std::string run_admin(Database& db, const std::vector<std::string>& args);
// The command list, one command per line.
const std::string& admin_help();

}  // namespace zel::server
