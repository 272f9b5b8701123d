// The game server inside another program (the game, a test, a benchmark): its own database file, its
// own secret, listening on 127.0.0.1 at a port the system picks, served on its own threads.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "server/game_service.h"
#include "server/http_server.h"

namespace zel::server {

struct EmbeddedServerOptions {
    std::string database = "";  // a SQLite file path, or a database URL ("sqlite:...", "postgresql://...")
    std::string pasw;           // the shared secret the game sends
    int threads = 8;
    double poll_seconds = 5;
    // How long other servers' ranking uploads may take to show in this one's standings.
    std::chrono::milliseconds standings_refresh{1000};
    std::function<void(std::string_view)> log;  // diagnostic lines; none when empty
};

class EmbeddedServer {
public:
    // Opens (creating and migrating) the database and starts serving. Null, with the reason, on failure.
    static std::unique_ptr<EmbeddedServer> start(const EmbeddedServerOptions& options, std::string* error);
    ~EmbeddedServer();

    std::string base_url() const;  // "http://127.0.0.1:PORT/"
    int port() const;
    // An operator command (see admin_help()), answered in one line.
    std::string admin(const std::vector<std::string>& args);
    void stop();  // stops serving; the database stays open until destruction

    Database& database() { return *db_; }
    GameService& service() { return *service_; }

private:
    EmbeddedServer() = default;
    std::unique_ptr<Database> db_;
    std::unique_ptr<GameService> service_;
    std::unique_ptr<HttpServer> http_;
};

}  // namespace zel::server
