// The thread that applies a profile's change log to its database.
#include "platform/store/change_log_applier.h"

#include <utility>

namespace zel {

ChangeLogApplier::ChangeLogApplier(Start start, Apply apply)
    : files_(std::move(start.files)),
      current_(start.current),
      last_seq_(start.current_last_seq),
      apply_(std::move(apply)),
      queue_(std::move(start.unapplied)) {
    if (start.other_last_seq != 0) {
        retired_ = 1 - current_;
        retired_last_seq_ = start.other_last_seq;
    }
    thread_ = std::thread([this] { run(); });
}

ChangeLogApplier::~ChangeLogApplier() {
    flush();
    {
        const std::lock_guard<std::mutex> hold(lock_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

bool ChangeLogApplier::append(std::string_view record, std::uint64_t seq, int& error) {
    ChangeLogFile* file = files_[static_cast<std::size_t>(current_)].get();
    if (file->size() >= kRotateBytes) {
        // Should the thread hold the lock, the switch waits for a later record.
        const std::unique_lock<std::mutex> hold(lock_, std::try_to_lock);
        // The other file is empty once nothing is left behind in it.
        if (hold.owns_lock() && retired_ < 0) {
            retired_ = current_;
            retired_last_seq_ = last_seq_;
            current_ = 1 - current_;
            file = files_[static_cast<std::size_t>(current_)].get();
            ++switches_;
        }
    }
    // Outside the lock: the thread never touches the current file while the game runs.
    if (!file->append(record, error)) return false;
    last_seq_ = seq;
    // The frame never waits for the thread: a record it cannot hand over now goes with the next one (it
    // is in the file already).
    held_.append(record);
    const std::unique_lock<std::mutex> hold(lock_, std::try_to_lock);
    if (!hold.owns_lock()) return true;
    queue_.append(held_);
    held_.clear();
    if (idle_) wake_.notify_one();
    return true;
}

bool ChangeLogApplier::flush() {
    std::unique_lock<std::mutex> hold(lock_);
    queue_.append(held_);
    held_.clear();
    const std::uint64_t ticket = ++flushes_asked_;
    wake_.notify_one();
    flushed_.wait(hold, [&] { return flushes_done_ >= ticket; });
    return flush_ok_;
}

void ChangeLogApplier::finish_flushes(bool ok) {
    if (flushes_done_ == flushes_asked_) return;
    flushes_done_ = flushes_asked_;
    flush_ok_ = ok;
    flushed_.notify_all();
}

bool ChangeLogApplier::cut_applied_files(std::unique_lock<std::mutex>& hold, bool all) {
    const bool cut_retired = retired_ >= 0 && applied_seq_ >= retired_last_seq_;
    if (!cut_retired && !all) return true;
    const int retired = retired_;
    hold.unlock();
    int error = 0;
    bool ok = true;
    // The game's thread moves to the retired file only once it is marked empty below, and during a
    // flush it waits: neither file is written while it is cut.
    if (cut_retired) ok = files_[static_cast<std::size_t>(retired)]->truncate(0, error);
    if (ok && all) {
        for (const auto& f : files_) {
            if (ok && f->size() > 0) ok = f->truncate(0, error);
        }
    }
    hold.lock();
    if (ok && cut_retired) retired_ = -1;
    if (!ok) failure_.store(-error, std::memory_order_release);
    return ok;
}

void ChangeLogApplier::run() {
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
        if (queue_.empty() && retired_ < 0 && !urgent()) {
            idle_ = true;
            wake_.wait(hold, [&] { return !queue_.empty() || urgent(); });
            idle_ = false;
            continue;
        }
        // Let a few frames gather, so the database sees one transaction for many of them.
        if (!urgent()) wake_.wait_for(hold, kGather, [&] { return urgent(); });
        const bool flushing = urgent();

        batch_.clear();
        std::swap(queue_, batch_);
        hold.unlock();
        int rc = 0;
        std::uint64_t last = 0;
        if (!batch_.empty()) {
            // Our own bytes, checked when they were read back at open or written just now: they parse whole.
            const ChangeLogContents contents = read_change_records(batch_);
            if (!contents.records.empty()) last = contents.records.back().seq;
            rc = apply_(contents.records);
        }
        hold.lock();
        if (rc != 0) {
            // Back in front of anything appended meanwhile, to be tried again in order.
            queue_.insert(0, batch_);
            failure_.store(rc, std::memory_order_release);
            finish_flushes(false);
            if (stop_) return;
            wake_.wait_for(hold, kRetry, [&] { return urgent(); });
            continue;
        }
        if (last != 0) {
            applied_seq_ = last;
            rounds_.fetch_add(1, std::memory_order_release);
        }
        // While flushing the game's thread waits, so the queue stays empty: everything is applied.
        const bool cut = cut_applied_files(hold, flushing && queue_.empty());
        if (flushing) finish_flushes(cut);
        if (stop_) return;
        if (!cut) wake_.wait_for(hold, kRetry, [&] { return urgent(); });
    }
}

}  // namespace zel
