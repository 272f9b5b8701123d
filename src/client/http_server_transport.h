// The client's requests over the game's HTTP client: each post goes to the server's base address plus
// its endpoint, with the account's credential in its header, and comes back through the HTTP client's
// pump, one answer per frame.
#pragma once

#include <string>

#include "client/server_transport.h"
#include "net/http_client.h"

namespace zel {

class HttpServerTransport final : public ServerTransport {
public:
    // `http` must outlive the transport. `base_url` ends in "/".
    HttpServerTransport(net::HttpClient& http, std::string base_url)
        : http_(http), base_url_(std::move(base_url)) {}
    ~HttpServerTransport() override { http_.cancel_all(); }

    std::uint64_t post(ServerRequest request, Done done) override;
    void cancel(std::uint64_t id) override { http_.cancel(id); }
    void pump() override { http_.pump(); }
    std::size_t in_flight() const override { return http_.stats().in_flight; }

private:
    net::HttpClient& http_;
    std::string base_url_;
};

}  // namespace zel
