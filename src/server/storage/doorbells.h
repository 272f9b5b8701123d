// Where a thread handing work to another sleeps until it is told the work is done, without a lock
// between them: the teller bumps a counter and wakes the sleeper (one futex call on Linux).
//
// The bells belong to the pool, not to the sleepers, and live as long as it does, so a teller may wake a
// bell whose sleeper has already left (or whose next sleeper has arrived): that sleeper at worst wakes
// to find its counter unchanged and sleeps again. That is what lets sleepers pass the wake-ups on to one
// another instead of the teller making every call itself.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

namespace zel::server {

struct Doorbell {
    std::atomic<std::uint32_t> rung{0};
    std::atomic<bool> asleep{false};  // its caller is in (or about to enter) the kernel's wait
};

class Doorbells {
public:
    Doorbell* take();
    void give_back(Doorbell* bell);

    // Sleeps until `bell` has been rung since it read `seen` (its counter then).
    static void wait(Doorbell& bell, std::uint32_t seen);
    // Counts a ring without waking anyone (a sleeper that has not gone to sleep yet will not).
    static void mark(Doorbell& bell) { bell.rung.fetch_add(1, std::memory_order_seq_cst); }
    // Wakes whoever sleeps on `bell` (after mark()); no call into the kernel when nobody does.
    static void wake(Doorbell& bell);

private:
    std::mutex mutex_;
    std::deque<Doorbell> all_;  // a deque never moves what it holds
    std::vector<Doorbell*> free_;
};

}  // namespace zel::server
