// The game server's PostgreSQL backend (libpqxx). Read transactions see one snapshot. Write transactions
// see one snapshot too (REPEATABLE READ), and a write to a row that another transaction changed and
// committed after that snapshot fails, as does taking a unique key that such a transaction took. Both
// failures reach run_transaction() as RetryableError, and the transaction runs again on fresh data. So
// the server's once-only steps, each a conditional UPDATE, an INSERT on a unique key, or a read of a row
// followed by a write of that same row, hold across any number of server processes on one database.
// What this level does not settle is a decision read from one row and written to another that nothing
// else guards; serializable_writes covers that too, at the cost of retries whenever concurrent
// transactions read ranges that others write (every ranking upload reads the whole standings).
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
    bool serializable_writes = false;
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
