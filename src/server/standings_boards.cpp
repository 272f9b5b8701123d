/*
 * Keeps one board per tournament run and answers each placement from it. place() finds the board
 * under the map's mutex, then works under the board's own, which is released while the database is
 * read. One caller does that read; the others use the loaded copy, or wait on read_done while
 * there is none yet. Scores placed during the read are laid over the fresh rows.
 */
#include "server/standings_boards.h"

#include <condition_variable>
#include <vector>

#include "server/tournaments.h"

namespace zel::server {
namespace {

using Clock = std::chrono::steady_clock;

// A run nobody has uploaded to for this long has ended; its copy goes.
constexpr auto forget_after = std::chrono::minutes(10);

}  // namespace

struct StandingsBoards::Board {
    std::mutex mutex;
    std::condition_variable read_done;
    RunStandings standings;
    bool loaded = false;
    bool refreshing = false;
    Clock::time_point read_at;
    // Scores placed while a refresh reads: the rows it reads may predate them.
    std::vector<RankedScore> placed_during_read;
    // Guarded by the outer mutex_, not by this board's mutex: only board_for() touches it.
    Clock::time_point used_at;
};

StandingsBoards::StandingsBoards(std::chrono::milliseconds refresh_every) : refresh_every_(refresh_every) {}

StandingsBoards::~StandingsBoards() = default;

std::shared_ptr<StandingsBoards::Board> StandingsBoards::board_for(const RunKey& run) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto now = Clock::now();
    auto [at, added] = boards_.try_emplace({run.tournament, run.run_start});
    if (added) {
        at->second = std::make_shared<Board>();
        // The new board is spared by name, because its used_at is not set until below. A caller
        // still holding an erased board keeps it alive through its shared_ptr.
        std::erase_if(boards_, [&](const auto& entry) {
            return entry.second != at->second && now - entry.second->used_at > forget_after;
        });
    }
    at->second->used_at = now;
    return at->second;
}

// Entered with `lock` held, and left with it held again even when it throws.
void StandingsBoards::refresh(Database& db, const RunKey& run, Board& board,
                              std::unique_lock<std::mutex>& lock) {
    board.refreshing = true;
    board.placed_during_read.clear();
    auto started = Clock::now();
    lock.unlock();
    std::vector<RankedScore> scores;
    std::unordered_map<std::int64_t, PlayerName> names;
    try {
        run_transaction(db, TransactionMode::ReadOnly, [&](Transaction& tx) {
            // A retried transaction runs this body again, so rows from the failed try must go
            // first.
            scores.clear();
            names.clear();
            read_ranked_scores(tx, run.tournament, run.run_start, run.threshold, scores, names);
        });
    } catch (...) {
        lock.lock();
        board.refreshing = false;
        board.read_done.notify_all();
        throw;
    }
    lock.lock();
    board.standings.reset(std::move(scores), std::move(names));
    for (const RankedScore& s : board.placed_during_read) {
        const RankedScore* held = board.standings.find(s.account);
        if (!held || is_newer_score(s, *held)) board.standings.place(s, run.threshold);
    }
    board.placed_during_read.clear();
    board.loaded = true;
    board.refreshing = false;
    // Age counts from before the read: with a 1 s interval, a read taking 300 ms is stale 700 ms
    // after it ends.
    board.read_at = started;
    board.read_done.notify_all();
}

void StandingsBoards::place(Database& db, const RunKey& run, const RankedScore& mine,
                            const std::function<void(RunStandings&, std::int64_t place)>& read) {
    std::shared_ptr<Board> board = board_for(run);
    std::unique_lock<std::mutex> lock(board->mutex);
    for (;;) {
        bool stale = !board->loaded || Clock::now() - board->read_at >= refresh_every_;
        if (stale && !board->refreshing) {
            try {
                refresh(db, run, *board, lock);
            } catch (const DatabaseError&) {
                if (!board->loaded) throw;  // an old copy is better than no answer
            }
            break;
        }
        if (board->loaded) break;
        // If the first read failed, the woken caller loops, finds nothing loaded and does the read
        // itself.
        board->read_done.wait(lock, [&] { return !board->refreshing; });
    }
    if (board->refreshing) board->placed_during_read.push_back(mine);
    std::int64_t place = board->standings.place(mine, run.threshold);
    read(board->standings, place);
}

}  // namespace zel::server
