// Tournaments in the database: their schedules, the players' points per run, the standings, and the
// close that pays a run's top places once, however many server processes try it at the same moment.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/rules/prize_table.h"
#include "server/rules/run_standings.h"
#include "server/rules/schedule.h"
#include "server/storage/database.h"

namespace zel::server {

struct Tournament {
    std::int64_t id = 0;
    std::string name;
    std::int64_t multi = 1;
    Schedule schedule;
    PrizeTable prizes;
    double threshold = 5;
    std::int64_t closed_through = 0;  // start of the last run closed
};

std::vector<Tournament> load_tournaments(Transaction& tx);
std::int64_t add_tournament(Transaction& tx, const std::string& name, std::int64_t multi,
                            const Schedule& schedule, const PrizeTable& prizes, double threshold);

// The tournament running at `now` (the oldest when several run), and the one starting next.
struct Running {
    Tournament tournament;
    Run run;
};
std::optional<Running> running_tournament(const std::vector<Tournament>& all, std::int64_t now);
std::optional<Running> next_tournament(const std::vector<Tournament>& all, std::int64_t now);
// The run that ended last by `now` among all tournaments (for the finished view).
std::optional<Running> last_ended(const std::vector<Tournament>& all, std::int64_t now);

struct CloseResult {
    int runs = 0;
    int prizes = 0;
};
// Closes every run of `t` that has ended by `now` and is not closed: one conditional update of the
// tournament row decides which caller closes, and the same transaction writes the prizes.
CloseResult close_ended_runs(Transaction& tx, const Tournament& t, std::int64_t now);
CloseResult close_all_ended(Transaction& tx, std::int64_t now);
// The same for tournaments the transaction has just loaded.
CloseResult close_all_ended(Transaction& tx, const std::vector<Tournament>& all, std::int64_t now);

// A player's score in a run (exact, as the transaction sees it) and the run's head counts.
struct RunScore {
    bool scored = false;  // whether he has a score row in the run
    double points = 0;
    std::int64_t updated_at = 0;
    std::int64_t players = 0;  // players with a score in the run
    std::int64_t ranked = 0;   // players at or above the threshold
};

// Adds points to a player's score in a run (creating it); `updated_at` orders ties (earlier first).
RunScore add_points(Transaction& tx, const Tournament& t, std::int64_t run_start, std::int64_t account,
                    double points, std::int64_t now);
// A write of the caller's (an UPDATE, INSERT or DELETE without RETURNING) to run with add_points.
struct AlsoWrite {
    std::string sql;
    std::vector<Value> params;
};
// The same when the transaction has already read the player's score and the head counts (`before`, as
// run_score answers them): one statement fewer, and none for the counts. `also`, when given, is run in
// the same trip to the database: on PostgreSQL inside the score's statement.
RunScore add_points(Transaction& tx, Dialect dialect, const Tournament& t, std::int64_t run_start,
                    std::int64_t account, double points, std::int64_t now, const RunScore& before,
                    const AlsoWrite* also = nullptr);
RunScore run_score(Transaction& tx, const Tournament& t, std::int64_t run_start, std::int64_t account);

struct Entry {
    std::int64_t account = 0;
    double points = 0;
    std::string facebook_id;
    std::string facebook_name;
};

// Every ranked score of a run, in no particular order, with the names of players linked to Facebook.
void read_ranked_scores(Transaction& tx, std::int64_t tournament, std::int64_t run_start, double threshold,
                        std::vector<RankedScore>& scores,
                        std::unordered_map<std::int64_t, PlayerName>& names);

}  // namespace zel::server
