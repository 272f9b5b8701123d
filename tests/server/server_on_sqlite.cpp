// The endpoint tests on SQLite: each test's database is a temporary file of its own.
#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "server_fixture.h"

namespace zel::server::testing {

std::string temp_database(const std::string& name) {
    static std::atomic<int> counter{0};
    auto path = std::filesystem::temp_directory_path() / ("zelvano_server_" + std::to_string(getpid()) + "_" +
                                                          name + "_" + std::to_string(counter++) + ".db");
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + suffix);
    return path.string();
}

}  // namespace zel::server::testing
