// This process's copy of the standings of each running tournament run. A ranking upload places its
// player at his exact score (just committed) and reads his neighbours from the copy, which is read
// again from the database at most once per refresh interval, so other processes' players stand where
// they stood at most that long ago. One upload refreshes while the others go on with the old copy; only
// the first read of a run makes the others wait.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "server/rules/run_standings.h"
#include "server/storage/database.h"

namespace zel::server {

struct RunKey {
    std::int64_t tournament = 0;
    std::int64_t run_start = 0;
    double threshold = 0;  // points a player needs to be ranked
};

class StandingsBoards {
public:
    explicit StandingsBoards(std::chrono::milliseconds refresh_every = std::chrono::seconds(1));
    ~StandingsBoards();
    StandingsBoards(const StandingsBoards&) = delete;
    StandingsBoards& operator=(const StandingsBoards&) = delete;

    // Places `mine` in the copy of `run` and calls `read` with the copy, under its lock (keep it short).
    // Throws DatabaseError when the first read of the run fails; a failed refresh keeps the old copy.
    void place(Database& db, const RunKey& run, const RankedScore& mine,
               const std::function<void(RunStandings&, std::int64_t place)>& read);

private:
    struct Board;
    std::shared_ptr<Board> board_for(const RunKey& run);
    void refresh(Database& db, const RunKey& run, Board& board, std::unique_lock<std::mutex>& lock);

    std::chrono::milliseconds refresh_every_;
    std::mutex mutex_;
    std::map<std::pair<std::int64_t, std::int64_t>, std::shared_ptr<Board>> boards_;
};

}  // namespace zel::server
