// The game's HTTP client: form posts to the game server and picture downloads, several in flight at
// once, driven from the frame loop. Nothing here ever waits on the network: pump() does what can be done
// now and hands back at most one finished transfer, on the calling thread, so that each answer is
// applied wholly before the next one is seen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/form.h"

namespace zel::net {

// Never 0, never reused by one client.
using RequestId = std::uint64_t;

struct Header {
    std::string name;
    std::string value;
};
using Headers = std::vector<Header>;

enum class Failure {
    none,
    connect,      // no connection (refused, unreachable, name not found, TLS handshake or certificate)
    timed_out,    // connect or total time-out
    http_status,  // an answer outside 2xx; its status is kept, its body dropped
    too_large,    // the answer body went over the cap
    broken,       // the connection died mid-answer, or the answer was not HTTP
    refused,      // the request itself was unusable (bad URL, a header holding a line break)
};

std::string_view failure_name(Failure f);

// A header that can go on the wire as it is: a name of token characters, a value without a line break or
// a NUL (a broken stored value must not add a header of its own).
bool header_is_safe(const Header& h);

struct Response {
    RequestId id = 0;
    bool ok = false;  // a 2xx answer within the cap; only then does body hold anything
    int status = 0;   // the HTTP status when one arrived
    std::string body;
    Failure failure = Failure::none;
    std::string error;  // one line for diagnostics, secrets already removed
};

using Completion = std::function<void(Response)>;

struct HttpStats {
    std::uint64_t sent = 0;      // requests started
    std::uint64_t answered = 0;  // completions delivered with ok
    std::uint64_t failed = 0;    // completions delivered without ok
    std::size_t in_flight = 0;   // started, neither delivered nor cancelled
};

class HttpClient {
public:
    virtual ~HttpClient() = default;

    // Posts `form` (application/x-www-form-urlencoded) to `url`. `done` runs later, from pump(), once.
    virtual RequestId post(std::string url, const protocol::Form& form, Headers headers, Completion done) = 0;
    // Fetches `url` (a picture, for example); same rules as post.
    virtual RequestId get(std::string url, Headers headers, Completion done) = 0;

    // Advances every transfer without blocking and delivers at most one completion. Call once per frame.
    // A completion may start new requests or cancel others.
    virtual void pump() = 0;

    // Forgets one request or every request: their completions never run. Used when the scene that asked
    // goes away. Cancelling an id that already completed does nothing.
    virtual void cancel(RequestId id) = 0;
    virtual void cancel_all() = 0;

    virtual HttpStats stats() const = 0;
};

}  // namespace zel::net
