// How the client's requests reach the game server: a form post to an endpoint, answered later. The
// transport never blocks the frame: post() returns at once and the answer is handed over by pump(), which
// the frame loop calls once per frame and which hands over at most one answer per call, so every answer is
// applied wholly before the next one.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zel {

using FormFields = std::vector<std::pair<std::string, std::string>>;

struct ServerRequest {
    std::string endpoint;  // appended to the server's base address: "user_ini.php"
    FormFields fields;     // in the order they are sent
    std::string token;     // the account's credential, sent as a header when not empty
};

struct ServerReply {
    bool ok = false;    // a 2xx answer within the size and time limits; its body follows
    int status = 0;     // the HTTP status, 0 when there was none
    std::string body;   // the answer when ok
    std::string error;  // why not, in a few words (never a secret)
};

class ServerTransport {
public:
    using Done = std::function<void(const ServerReply&)>;
    virtual ~ServerTransport() = default;
    // Starts a post; `done` is called from pump() (never from post()). Returns an id for cancel().
    virtual std::uint64_t post(ServerRequest request, Done done) = 0;
    // Forgets a post: its `done` is never called.
    virtual void cancel(std::uint64_t id) = 0;
    // Moves transfers on and hands over at most one finished one.
    virtual void pump() = 0;
    virtual std::size_t in_flight() const = 0;
};

}  // namespace zel
