// The game server's requests, apart from HTTP: a posted form in, a status and a JSON answer out. It
// checks the shared secret (403) and, for every request but account creation, the account's token
// (401), then runs the endpoint in one database transaction. Answers list their keys in the order the
// game applies them.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "server/rules/points.h"
#include "server/standings_boards.h"
#include "server/storage/database.h"

namespace zel::server {

struct ServiceOptions {
    std::string pasw;         // the shared secret every request carries; never logged
    double poll_seconds = 5;  // "TIME_SERVER": seconds between ranking uploads
    double maintenance_poll_seconds = 15;
    PointLimits points;
    // How stale the standings of other processes' players may be in a ranking answer: each process
    // reads a run's standings again after this long (its own uploads it places at once).
    std::chrono::milliseconds standings_refresh{1000};
    // Diagnostic lines (without secrets); none when empty. Called from the server's threads.
    std::function<void(std::string_view)> log;
};

struct Reply {
    int status = 200;
    std::string body;  // JSON for 200, a short reason otherwise
};

class GameService {
public:
    GameService(Database& db, ServiceOptions options);

    // `endpoint` is the name after the base address ("user_ini.php"); `token` the X-Zelvano-Token header.
    Reply handle(std::string_view endpoint, std::string_view body, std::string_view token);

    static const std::vector<std::string>& endpoints();
    Database& database() { return db_; }

private:
    void note(std::string_view line) const;

    Database& db_;
    ServiceOptions options_;
    StandingsBoards boards_;
};

}  // namespace zel::server
