// A database of its own for one test, made in the throwaway cluster that CTest starts around these tests
// (scripts/pg-throwaway; its URL comes from the state file named by ZELVANO_PG_STATE, or else from
// ZELVANO_PG_URL). The database is dropped when the object goes.
#pragma once

#include <memory>
#include <string>

#include "server/storage/database.h"

namespace zel::server::testing {

// The cluster's URL, or "" when neither variable leads to one.
std::string cluster_url();

class PgTestDatabase {
public:
    // Creates a fresh empty database; a test that cannot get one fails (never skips).
    PgTestDatabase();
    ~PgTestDatabase();
    PgTestDatabase(const PgTestDatabase&) = delete;
    PgTestDatabase& operator=(const PgTestDatabase&) = delete;

    const std::string& url() const { return url_; }
    // A new storage object on this database (its own pool).
    std::unique_ptr<Database> open(int pool_size = 4) const;
    // Runs administrative SQL on the cluster's own database (outside any test transaction).
    static void admin(const std::string& sql);

private:
    std::string name_;
    std::string url_;
};

// `url` with its database name replaced by `name`.
std::string url_with_database(const std::string& url, const std::string& name);

}  // namespace zel::server::testing
