// Carrying a profile's change log into its database on a thread of its own.
//
// The game's thread appends each frame's record to the current one of the log's two files (one write(),
// so the frame is safe from a kill once append() returns) and to a queue in memory; it never waits for
// the database. The thread wakes every kGather while records come in and applies the queued ones in one
// transaction of its own. Once the current file passes kRotateBytes the game's thread moves on to the
// other file, provided it is empty; the thread empties the one left behind as soon as everything in it
// has been applied. Neither thread ever waits for the other's file work: the game's thread writes only
// the current file, the thread cuts only the one left behind, and they share nothing else but a queue
// swapped under a short lock.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/store/change_log_file.h"
#include "platform/store/change_record.h"

namespace zel {

class ChangeLogApplier {
public:
    // Applies the records' changes, in order, in one transaction; 0 on success, else the error code.
    using Apply = std::function<int(const std::vector<ChangeRecord>&)>;

    static constexpr std::chrono::milliseconds kGather{10};
    static constexpr std::chrono::milliseconds kRetry{1000};
    static constexpr std::size_t kRotateBytes = 64 * 1024;

    // Where the files stand at open: the one appended to next, and the other one's records when it still
    // holds some (it is emptied once they are applied). `unapplied`: every record the files hold, oldest
    // first; they are applied before anything appended later.
    struct Start {
        std::array<std::unique_ptr<ChangeLogFile>, 2> files;
        int current = 0;
        std::uint64_t current_last_seq = 0;  // the last record in the current file (0: empty)
        std::uint64_t other_last_seq = 0;    // 0: the other file is empty
        std::string unapplied;
    };

    ChangeLogApplier(Start start, Apply apply);
    ChangeLogApplier(const ChangeLogApplier&) = delete;
    ChangeLogApplier& operator=(const ChangeLogApplier&) = delete;
    // Applies everything (as flush()) and stops the thread; what could not be applied stays in the files.
    ~ChangeLogApplier();

    // From the game's thread: `record` is numbered `seq`. False, with errno in `error`, when it did not
    // reach the file.
    bool append(std::string_view record, std::uint64_t seq, int& error);
    // Applies every appended record and empties both files, waiting for it; false when the database or
    // a file refused (the records stay in the files, applied later or at the next open).
    bool flush();

    // The latest failure of the thread (an SQLite result code, or -errno for a file; 0: none), for the
    // game's thread to report; how many rounds have been applied; how often the files were switched.
    int last_failure() const { return failure_.load(std::memory_order_acquire); }
    std::uint64_t rounds() const { return rounds_.load(std::memory_order_acquire); }
    std::uint64_t switches() const { return switches_; }

private:
    void run();
    bool urgent() const { return stop_ || flushes_asked_ > flushes_done_; }
    void finish_flushes(bool ok);
    // Empties the file left behind once it is all applied; with `all` (a flush) the current one too.
    bool cut_applied_files(std::unique_lock<std::mutex>& hold, bool all);

    std::array<std::unique_ptr<ChangeLogFile>, 2> files_;
    int current_;                 // the game's thread's alone, except during a flush
    std::uint64_t last_seq_ = 0;  // the last record appended
    std::uint64_t switches_ = 0;
    std::string held_;  // appended while the thread held the lock, handed over with the next record
    Apply apply_;

    mutable std::mutex lock_;
    std::condition_variable wake_;
    std::condition_variable flushed_;
    std::string queue_;  // appended, not yet applied
    std::string batch_;  // the round being applied (kept for its capacity)
    // The file left behind and the last record in it; -1: none, the other file is empty.
    int retired_ = -1;
    std::uint64_t retired_last_seq_ = 0;
    std::uint64_t applied_seq_ = 0;
    bool idle_ = false;  // the thread waits for a first record: append() must wake it
    bool stop_ = false;
    std::uint64_t flushes_asked_ = 0;
    std::uint64_t flushes_done_ = 0;
    bool flush_ok_ = true;

    std::atomic<int> failure_{0};
    std::atomic<std::uint64_t> rounds_{0};
    std::thread thread_;
};

}  // namespace zel
