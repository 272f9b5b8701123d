// Copying the server database's write-ahead log back into its file on a thread of its own, so a commit
// that happens to fill the log does not make every write queued behind it wait for the copy's two disk
// syncs.
//
// The writer connection turns SQLite's automatic copy off and hands its log size to note_log_size()
// after each commit (from its log hook); once the log holds `pages` pages the thread wakes and copies
// what no reader still needs (a passive copy, which takes no lock the writer waits for), and again each
// time the log has grown by `pages` beyond what the last copy reached. Under steady
// writes such a copy never quite reaches the end of the log, and SQLite starts the log over only once
// it has; so once the log reaches `pages` x kCatchUpFactor the writer copies the rest itself before
// its next write, just after one of the thread's copies (when the rest is short), which bounds the log.
#pragma once

#include <sqlite3.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace zel::server {

class SqliteCheckpointer {
public:
    static constexpr int kCatchUpFactor = 8;

    // Opens its own connection to `path` (a file already in WAL mode) and starts the thread; null, with
    // the reason in *error, when the connection cannot be opened.
    static std::unique_ptr<SqliteCheckpointer> start(const std::string& path, int pages, std::string* error);

    SqliteCheckpointer(const SqliteCheckpointer&) = delete;
    SqliteCheckpointer& operator=(const SqliteCheckpointer&) = delete;
    ~SqliteCheckpointer();  // waits for a copy under way, then closes its connection

    // Installs the log hook on the writer connection `writer` (which must outlive neither this nor its
    // own use of the hook: close it first or remove the hook).
    void watch(sqlite3* writer);

    // Copies finished so far (busy ones included), and the SQLite result code of the latest failed one
    // (0: none).
    std::uint64_t copies() const { return copies_.load(std::memory_order_acquire); }
    int last_failure() const { return failure_.load(std::memory_order_acquire); }
    // Copies the writer made itself because the thread had fallen behind.
    std::uint64_t catch_ups() const { return catch_ups_.load(std::memory_order_acquire); }

    // Wakes the thread as if the log were full and waits until that copy is done.
    void copy_now_and_wait();

private:
    SqliteCheckpointer(sqlite3* db, int pages);
    static int on_commit(void* self, sqlite3* writer, const char* schema, int pages);
    void catch_up(sqlite3* writer, const char* schema);
    void run();

    sqlite3* db_;
    const int pages_;
    std::atomic<bool> requested_{false};
    std::atomic<std::uint64_t> copies_{0};
    std::atomic<std::uint64_t> catch_ups_{0};
    std::atomic<int> failure_{0};
    std::atomic<int> copied_through_{0};  // the log's frames the latest copy had copied
    std::mutex lock_;
    std::condition_variable wake_;
    std::condition_variable done_;
    bool stop_ = false;
    bool running_ = false;
    bool writer_copying_ = false;  // the writer is catching up: the thread waits
    std::thread thread_;
};

}  // namespace zel::server
