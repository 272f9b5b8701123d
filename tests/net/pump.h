// Drives a client's frames in real time until a condition holds, for transports on real sockets.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "net/http_client.h"

namespace zel::test {

// Calls pump() about once a millisecond until `done` holds or `limit` has passed; true when it held.
// The limit is generous: a loaded or small machine may sleep far longer than asked between pumps, and
// the limit is only there to catch a transfer that never ends.
inline bool pump_until(net::HttpClient& client, const std::function<bool()>& done,
                       std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        client.pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace zel::test
