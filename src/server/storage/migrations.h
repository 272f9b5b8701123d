// Versioned schema changes. The database keeps the version it is at in schema_version; opening runs,
// in one write transaction, every step above it in order, so a new file is built from nothing and an
// existing one only catches up. A step holds its statements per dialect where the two differ in types.
#pragma once

#include <string>
#include <vector>

#include "server/storage/database.h"

namespace zel::server {

struct Migration {
    int version = 0;  // 1, 2, 3 ... without gaps
    std::vector<std::string> sqlite;
    std::vector<std::string> postgresql;  // empty: the same statements as sqlite
};

// Brings `db` up to the last step of `steps`. Answers the version reached; throws DatabaseError when a
// step fails (nothing of that run is kept) or when the database is at a version this program does not
// know (written by a newer one), in which case nothing is touched.
int migrate(Database& db, const std::vector<Migration>& steps);

// The version the database is at, 0 for an empty one.
int schema_version(Database& db);

}  // namespace zel::server
