// Simulated players against running game servers over kept-alive HTTP connections: each worker thread
// drives its share of the players through one libcurl multi handle.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "latency_summary.h"

namespace zel::load {

using Clock = std::chrono::steady_clock;

struct Player {
    std::string base_url;  // ends in "/"
    std::int32_t id_user = 0;
    std::string token;
    std::string install;
    std::int64_t seq = 1;
    std::int64_t coins = 100000;
};

struct LoadOptions {
    std::vector<std::string> urls;  // players are spread over these in turn
    int players = 10000;
    double interval_s = 2.0;  // each player posts its ranking this often
    double seconds = 60;      // measured time
    double warmup_s = 3;      // run before measuring, not counted
    int threads = 4;
    int connections = 16;  // kept-alive connections per thread and server
    std::string pasw;
    std::string ca_file;  // for https: the authority the servers' certificates come from
};

// Creates every player's account (user_ini.php) as fast as the connections allow. Answers false, with
// the reason in *error, when an account cannot be made.
bool create_accounts(const LoadOptions& options, std::vector<Player>& players, std::string* error);

// Runs the ranking uploads for warmup_s + seconds; answers what was measured after the warm-up.
Tally run_uploads(const LoadOptions& options, std::vector<Player>& players);

}  // namespace zel::load
