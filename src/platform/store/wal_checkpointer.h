// Copying a profile's write-ahead log back into its file on a thread of its own, so the frame that
// happens to fill the log does not wait for the two disk syncs of the copy.
//
// The writing connection turns SQLite's automatic copy off and calls note_log_size() after each commit
// (from its log hook); once the log holds `pages` pages the thread wakes and copies what no one is
// reading (a passive checkpoint, which never blocks the writer). Should the copies fall behind, the
// writer does one itself at `pages` × kCatchUpFactor, so the log stays bounded either way.
#pragma once

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace zel {

class WalCheckpointer {
public:
    static constexpr int kCatchUpFactor = 8;

    // Opens its own connection to `path` (the writer's file, already in WAL mode) and starts the
    // thread; null, with the reason in `why`, when the connection cannot be opened.
    static std::unique_ptr<WalCheckpointer> start(const std::filesystem::path& path, int pages,
                                                  std::string& why);

    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;
    ~WalCheckpointer();  // waits for a copy in progress, then closes its connection

    // From the writer's thread after a commit, with the log's size in pages. Costs a compare unless a
    // copy is due; true when the writer should copy at once (the thread has fallen far behind).
    bool note_log_size(int pages);

    // Copies finished so far, and the SQLite result code of the latest failed one (0: none), for the
    // writer to report on its own thread.
    std::uint64_t copies() const { return copies_.load(std::memory_order_acquire); }
    int last_failure() const { return failure_.load(std::memory_order_acquire); }

    // Wakes the thread as if the log were full and waits until that copy is done (for tests).
    void copy_now_and_wait();

private:
    WalCheckpointer(sqlite3* db, int pages);
    void run();

    sqlite3* db_;
    const int pages_;
    std::atomic<bool> requested_{false};
    std::atomic<std::uint64_t> copies_{0};
    std::atomic<int> failure_{0};
    std::mutex lock_;
    std::condition_variable wake_;
    std::condition_variable done_;
    bool stop_ = false;
    bool running_ = false;
    std::thread thread_;
};

}  // namespace zel
