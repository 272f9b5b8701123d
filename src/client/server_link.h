// The game's link to its server, one per game session and registered with its world: the server's base
// address and shared secret, the transport (none when the game plays offline), and counts of what went
// over it. The client behaviours of every scene post through it; the session pumps it once per frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "client/server_transport.h"

namespace zel {

struct ServerSettings {
    std::string url;   // base address, ending in "/"
    std::string pasw;  // shared secret; never logged or shown
};

struct LinkCounts {
    std::uint64_t sent = 0, answered = 0, failed = 0;
    std::size_t in_flight = 0;
};

class ServerLink {
public:
    ServerLink() = default;  // offline
    ServerLink(ServerSettings settings, ServerTransport* transport)
        : settings_(std::move(settings)), transport_(transport) {}

    bool online() const { return transport_ != nullptr; }
    const ServerSettings& settings() const { return settings_; }
    // Replaces the server (nullptr: offline). Posts still in flight on the old one are forgotten.
    void set_server(ServerSettings settings, ServerTransport* transport);

    // Posts, or fails at once (reported by the next pump) when offline. Returns 0 when offline.
    std::uint64_t post(ServerRequest request, ServerTransport::Done done);
    void cancel(std::uint64_t id);
    void pump();

    LinkCounts counts() const;
    // True when nothing is in flight.
    bool idle() const { return !transport_ || transport_->in_flight() == 0; }

    // The application went to the background (true) or came back (false); the client behaviours look.
    std::uint64_t pauses() const { return pauses_; }
    void paused() { ++pauses_; }

private:
    ServerSettings settings_;
    ServerTransport* transport_ = nullptr;
    LinkCounts counts_;
    std::uint64_t pauses_ = 0;
};

}  // namespace zel
