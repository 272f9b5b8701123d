// The game server's tables, as migration steps for both dialects. Instants are whole seconds since
// 1970 (UTC) on the server's clock.
#pragma once

#include <vector>

#include "server/storage/migrations.h"

namespace zel::server {

const std::vector<Migration>& server_migrations();

}  // namespace zel::server
