#include "server/storage/sqlite_checkpointer.h"

#include <utility>

namespace zel::server {

std::unique_ptr<SqliteCheckpointer> SqliteCheckpointer::start(const std::string& path, int pages,
                                                              std::string* error) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        // The copy syncs the log before and the file after, as the writer's own copy would.
        rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        if (error) *error = "log copier: " + std::string(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        return nullptr;
    }
    return std::unique_ptr<SqliteCheckpointer>(new SqliteCheckpointer(db, pages));
}

SqliteCheckpointer::SqliteCheckpointer(sqlite3* db, int pages) : db_(db), pages_(pages) {
    thread_ = std::thread([this] { run(); });
}

SqliteCheckpointer::~SqliteCheckpointer() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
    sqlite3_close_v2(db_);
}

void SqliteCheckpointer::watch(sqlite3* writer) {
    // The hook replaces SQLite's own automatic copy, which is a log hook too.
    sqlite3_wal_hook(writer, &SqliteCheckpointer::on_commit, this);
}

int SqliteCheckpointer::on_commit(void* self, sqlite3* writer, const char* schema, int pages) {
    auto& me = *static_cast<SqliteCheckpointer*>(self);
    int copied = me.copied_through_.load(std::memory_order_acquire);
    if (pages < copied) copied = 0;  // the log has started over since
    // A copy when the log has grown by `pages` since the last one reached: copying again at every
    // commit of a long log would sync the disk twice per commit.
    const int behind = pages - copied;
    const bool long_log = pages >= me.pages_ * kCatchUpFactor;
    // The rest of a long log is copied by the writer just after one of the thread's copies, when little
    // is left of it (the copy's two syncs then hold the writes up for a few milliseconds, not for a
    // whole copy's worth). Copies are not asked for more often meanwhile: back-to-back syncs of the log
    // slow the writer's own writes to it. Only a log twice that long (the thread's copies not reaching
    // its end, a reader holding them back) is copied by the writer whatever is left.
    const bool catch_up_now =
        long_log && (behind <= me.pages_ / 4 || pages >= me.pages_ * kCatchUpFactor * 2);
    if (behind >= me.pages_ && !me.requested_.load(std::memory_order_relaxed) &&
        !me.requested_.exchange(true)) {
        // Under the lock, so the thread cannot miss the request between its test and its wait.
        std::lock_guard<std::mutex> hold(me.lock_);
        me.wake_.notify_one();
    }
    if (catch_up_now) me.catch_up(writer, schema);
    return SQLITE_OK;
}

void SqliteCheckpointer::catch_up(sqlite3* writer, const char* schema) {
    {
        // Only one copy runs at a time: the thread's would make this one give up at once.
        std::unique_lock<std::mutex> hold(lock_);
        writer_copying_ = true;
        done_.wait(hold, [&] { return !running_; });
    }
    // No other write of this process runs now, so the copy reaches the end of the log and the next
    // write starts it over. A failure leaves the log growing until a later copy succeeds.
    int rc = sqlite3_wal_checkpoint_v2(writer, schema, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY) failure_.store(rc, std::memory_order_release);
    {
        std::lock_guard<std::mutex> hold(lock_);
        writer_copying_ = false;
    }
    wake_.notify_one();
    catch_ups_.fetch_add(1, std::memory_order_release);
}

void SqliteCheckpointer::copy_now_and_wait() {
    std::unique_lock<std::mutex> hold(lock_);
    // A copy already under way may have started before the latest commit: wait for the one after it.
    const std::uint64_t target = copies_.load() + (running_ ? 2 : 1);
    requested_ = true;
    wake_.notify_one();
    done_.wait(hold, [&] { return copies_.load() >= target; });
}

void SqliteCheckpointer::run() {
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
        wake_.wait(hold, [&] { return stop_ || (requested_.load() && !writer_copying_); });
        if (stop_) return;
        // Cleared first: a request made while this copy runs gets a copy of its own after it.
        requested_ = false;
        running_ = true;
        hold.unlock();
        int log = 0, copied = 0;
        int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &log, &copied);
        if (rc == SQLITE_OK && copied >= 0) copied_through_.store(copied, std::memory_order_release);
        // Busy: another process's copy is running; the next request tries again.
        if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY) failure_.store(rc, std::memory_order_release);
        hold.lock();
        running_ = false;
        copies_.fetch_add(1, std::memory_order_release);
        done_.notify_all();
    }
}

}  // namespace zel::server
