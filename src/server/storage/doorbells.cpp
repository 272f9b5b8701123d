#include "server/storage/doorbells.h"

#ifdef __linux__
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace zel::server {

Doorbell* Doorbells::take() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (free_.empty()) return &all_.emplace_back();
    Doorbell* bell = free_.back();
    free_.pop_back();
    return bell;
}

void Doorbells::give_back(Doorbell* bell) {
    std::lock_guard<std::mutex> lock(mutex_);
    free_.push_back(bell);
}

// Straight to the kernel on Linux: the library's wait spins and yields first, which on a machine short
// of cores takes them from the thread the sleeper is waiting for.
// The sleeper says it sleeps before it looks at the count one last time, and the ringer counts before
// it looks whether anyone sleeps (both in one total order), so one of them always sees the other: a
// sleeper the ringer passes over has not looked yet, and will find the count changed.
void Doorbells::wait(Doorbell& bell, std::uint32_t seen) {
    while (bell.rung.load(std::memory_order_acquire) == seen) {
        bell.asleep.store(true, std::memory_order_seq_cst);
        if (bell.rung.load(std::memory_order_seq_cst) == seen) {
#ifdef __linux__
            syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&bell.rung), FUTEX_WAIT_PRIVATE, seen,
                    nullptr, nullptr, 0);
#else
            bell.rung.wait(seen, std::memory_order_acquire);
#endif
        }
        bell.asleep.store(false, std::memory_order_relaxed);
    }
}

void Doorbells::wake(Doorbell& bell) {
    if (!bell.asleep.load(std::memory_order_seq_cst)) return;
#ifdef __linux__
    syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&bell.rung), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr,
            0);
#else
    bell.rung.notify_one();
#endif
}

}  // namespace zel::server
