// The HttpClient on libcurl's multi interface: every transfer advances inside pump() without blocking,
// connections are kept alive and reused between requests to the same server, TLS peers and host names
// are always verified. Finished transfers wait in arrival order and are handed back one per pump().
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>

#include "net/http_client.h"

namespace zel::net {

struct CurlOptions {
    long connect_timeout_ms = 5000;
    long total_timeout_ms = 15000;
    std::size_t max_body_bytes = 1024 * 1024;
    // A PEM bundle to trust instead of the system's (a test's own certificate authority). Verification is
    // never turned off.
    std::string ca_file;
    // Idle connections kept for reuse.
    long max_cached_connections = 8;
    std::string user_agent = "Zelvano";
};

class CurlHttpClient final : public HttpClient {
public:
    explicit CurlHttpClient(CurlOptions options = {});
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    struct Transfer;  // one transfer's state, defined with the implementation

    RequestId post(std::string url, const protocol::Form& form, Headers headers, Completion done) override;
    RequestId get(std::string url, Headers headers, Completion done) override;
    void pump() override;
    void cancel(RequestId id) override;
    void cancel_all() override;
    HttpStats stats() const override;

    // Connections opened so far (a reused connection counts once); how a test sees keep-alive work.
    long connections_opened() const { return connections_opened_; }

private:
    RequestId start(std::string method, std::string url, std::string body, Headers headers, Completion done);
    void finish(Transfer& t, int curl_code);
    void deliver_later(std::unique_ptr<Transfer> t, Response r);
    void release(Transfer& t);

    CurlOptions options_;
    void* multi_ = nullptr;  // CURLM*, kept out of this header so the game never sees libcurl
    std::unordered_map<RequestId, std::unique_ptr<Transfer>> running_;
    struct Ready {
        Response response;
        Completion done;
    };
    std::deque<Ready> ready_;
    RequestId next_id_ = 1;
    HttpStats stats_;
    long connections_opened_ = 0;
};

}  // namespace zel::net
