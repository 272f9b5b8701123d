// The game server's endpoint tests (tests/server) built a second time, on PostgreSQL: each test's
// database is a fresh one in the cluster CTest started, and any number of servers may open it.
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>

#include "server/postgres/postgres_database.h"
#include "server/server_fixture.h"
#include "server_pg/pg_test_database.h"

namespace zel::server::testing {

std::string temp_database(const std::string&) {
    static std::once_flag installed;
    std::call_once(installed, [] {
        PostgresOptions options;
        options.pool_size = 8;  // the fixture's server threads
        install_postgresql_storage(options);
    });
    // Left in place: the cluster goes, with every database in it, when the tests end.
    static std::atomic<int> counter{0};
    std::string name = "s_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
    PgTestDatabase::admin("CREATE DATABASE " + name);
    return url_with_database(cluster_url(), name);
}

}  // namespace zel::server::testing
