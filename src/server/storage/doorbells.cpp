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
void Doorbells::wait(Doorbell& bell, std::uint32_t seen) {
    while (bell.rung.load(std::memory_order_acquire) == seen) {
#ifdef __linux__
        syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&bell.rung), FUTEX_WAIT_PRIVATE, seen, nullptr,
                nullptr, 0);
#else
        bell.rung.wait(seen, std::memory_order_acquire);
#endif
    }
}

void Doorbells::wake(Doorbell& bell) {
#ifdef __linux__
    syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&bell.rung), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr,
            0);
#else
    bell.rung.notify_one();
#endif
}

}  // namespace zel::server
