#include "server_pg/pg_test_database.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <pqxx/pqxx>
#include <stdexcept>

#include "server/postgres/postgres_database.h"

// libpqxx 6.4 leaves one libpq result unfreed when a connection breaks under it (the test of a broken
// connection does that on purpose); the leak checker of the sanitized build is told so, for these
// programs only.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libpqxx-6.4.so\n";
}

namespace zel::server::testing {

std::string cluster_url() {
    // CTest names the state file of the cluster it started; that one wins over a URL in the environment.
    if (const char* state = std::getenv("ZELVANO_PG_STATE"); state && *state) {
        std::ifstream in(state);
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("url=", 0) == 0) return line.substr(4);
        }
    }
    if (const char* url = std::getenv("ZELVANO_PG_URL"); url && *url) return url;
    return {};
}

std::string url_with_database(const std::string& url, const std::string& name) {
    std::size_t scheme = url.find("://");
    std::size_t path = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    std::size_t query = url.find('?');
    if (path == std::string::npos || (query != std::string::npos && query < path)) {
        return url.substr(0, query) + "/" + name + (query == std::string::npos ? "" : url.substr(query));
    }
    std::size_t end = query == std::string::npos ? url.size() : query;
    return url.substr(0, path + 1) + name + url.substr(end);
}

void PgTestDatabase::admin(const std::string& sql) {
    pqxx::connection c(cluster_url());
    pqxx::nontransaction n(c);
    n.exec(sql);
}

PgTestDatabase::PgTestDatabase() {
    static std::atomic<int> counter{0};
    std::string cluster = cluster_url();
    if (cluster.empty()) {
        ADD_FAILURE()
            << "no PostgreSQL cluster: run through ctest (it starts one with scripts/pg-throwaway), "
               "or set ZELVANO_PG_URL";
        throw std::runtime_error("no PostgreSQL cluster");
    }
    name_ = "t_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
    admin("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
    admin("CREATE DATABASE " + name_);
    url_ = url_with_database(cluster, name_);
}

PgTestDatabase::~PgTestDatabase() {
    try {
        admin("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
    } catch (const std::exception& e) {
        ADD_FAILURE() << "dropping " << name_ << ": " << e.what();
    }
}

std::unique_ptr<Database> PgTestDatabase::open(int pool_size) const {
    std::string error;
    PostgresOptions options;
    options.pool_size = pool_size;
    auto db = open_postgresql_database(url_, &error, options);
    if (!db) throw std::runtime_error("opening " + url_ + ": " + error);
    return db;
}

}  // namespace zel::server::testing
