// The game server's SQLite backend: one file in WAL mode, every write transaction on one writer
// connection (so a process serialises its writers instead of letting them fight for the lock) taken with
// BEGIN IMMEDIATE, writes queued close behind each other sharing one commit, and a pool of reader connections
// that see a snapshot beside it. Other processes on the same file wait for the lock up to the busy time-out.
// The log is copied back into the file by a thread of its own, off the writes' path.
#pragma once

#include <memory>
#include <string>

#include "server/storage/database.h"

namespace zel::server {

struct SqliteOptions {
    int busy_timeout_ms = 5000;
    // Writes queued behind each other share one transaction and its commit: up to this many (1: each
    // write commits on its own, on its caller's thread).
    int batch_writers = 64;
    int checkpoint_pages = 10000;  // SQLite's own default is 1000
    // The writer's log is copied into the file by a thread of its own (else by the commit that fills it).
    bool checkpoint_thread = true;
    int cache_kib = 65536;  // pages each connection keeps in memory, in KiB (SQLite's default is 2000)
};

// Opens (creating when missing) the database file at `path`. Null, with the reason in *error, when the
// file cannot be opened or is not a database.
std::unique_ptr<Database> open_sqlite_database(const std::string& path, std::string* error,
                                               const SqliteOptions& options = {});

}  // namespace zel::server
