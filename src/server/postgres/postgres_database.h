// The game server's PostgreSQL backend (libpqxx). Write transactions run SERIALIZABLE, so a transaction
// that reads and then writes on what it read behaves as if it ran alone, also against other server
// processes on the same database; the losers of a conflict fail with a serialization failure, which
// reaches run_transaction() as RetryableError and is run again. Read transactions see one snapshot.
// Connections come from a pool sized to the server's worker threads, opened when first needed and
// replaced when one breaks.
#pragma once

#include <memory>
#include <string>

#include "server/storage/database.h"

namespace zel::server {

struct PostgresOptions {
    int pool_size = 8;              // at most this many connections (one per server worker thread)
    int acquire_timeout_ms = 5000;  // a transaction waits this long for a free connection
};

// Connects to `url` (a libpq URL, "postgresql://user@host:port/db?..."). The first connection is opened
// here, so a wrong URL, a server that is not running or a refused login is answered at once: null, with
// the reason in *error (without the password).
std::unique_ptr<Database> open_postgresql_database(const std::string& url, std::string* error,
                                                   const PostgresOptions& options = {});

// Installs the PostgreSQL backend as open_database()'s opener for "postgresql://" URLs.
void install_postgresql_storage(const PostgresOptions& options);

// `url` with any password replaced by "***", for logs and describe().
std::string redact_database_url(const std::string& url);

}  // namespace zel::server
