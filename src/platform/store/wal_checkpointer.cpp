// The log-copying thread of a profile file.
#include "platform/store/wal_checkpointer.h"

#include <sqlite3.h>

#include <utility>

namespace zel {

std::unique_ptr<WalCheckpointer> WalCheckpointer::start(const std::filesystem::path& path, int pages,
                                                        std::string& why) {
    sqlite3* db = nullptr;
    // Its own connection, used by its thread alone.
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        // The copy syncs the log before and the file after, as the writer's own copy would.
        rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        why = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        return nullptr;
    }
    return std::unique_ptr<WalCheckpointer>(new WalCheckpointer(db, pages));
}

WalCheckpointer::WalCheckpointer(sqlite3* db, int pages) : db_(db), pages_(pages) {
    thread_ = std::thread([this] { run(); });
}

WalCheckpointer::~WalCheckpointer() {
    {
        const std::lock_guard<std::mutex> hold(lock_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
    sqlite3_close_v2(db_);
}

bool WalCheckpointer::note_log_size(int pages) {
    if (pages < pages_) return false;
    if (!requested_.load(std::memory_order_relaxed) && !requested_.exchange(true)) {
        // Under the lock, so the thread cannot miss the request between its test and its wait.
        const std::lock_guard<std::mutex> hold(lock_);
        wake_.notify_one();
    }
    return pages >= pages_ * kCatchUpFactor;
}

void WalCheckpointer::copy_now_and_wait() {
    std::unique_lock<std::mutex> hold(lock_);
    // A copy already under way may have started before the latest commit: wait for the one after it.
    const std::uint64_t target = copies_.load() + (running_ ? 2 : 1);
    requested_ = true;
    wake_.notify_one();
    done_.wait(hold, [&] { return copies_.load() >= target; });
}

void WalCheckpointer::run() {
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
        wake_.wait(hold, [&] { return stop_ || requested_.load(); });
        if (stop_) return;
        // Cleared first: a request made while this copy runs gets a copy of its own after it.
        requested_ = false;
        running_ = true;
        hold.unlock();
        // Passive: copies what the writer has committed and no reader still needs, takes no lock the
        // writer waits for, and lets the writer start the log over at its next commit once all is in.
        const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        // Busy: another copy (the writer catching up) is running; the next request tries again.
        if (rc != SQLITE_OK && rc != SQLITE_BUSY) failure_.store(rc, std::memory_order_release);
        hold.lock();
        running_ = false;
        copies_.fetch_add(1, std::memory_order_release);
        done_.notify_all();
    }
}

}  // namespace zel
