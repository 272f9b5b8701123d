// An HttpClient with no sockets, for behaviour tests: a function of the test plays the server, and
// replies arrive after a number of pump() calls (frames). Scripted faults take the place of the server's
// reply for the next requests to an endpoint: no connection (the server never sees the request), a lost
// answer (the server handled it, the player never hears back), a hang (until cancelled).
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "net/http_client.h"

namespace zel::net {

struct FakeRequest {
    RequestId id = 0;
    std::string method;  // "POST" or "GET"
    std::string url;
    protocol::Form form;
    Headers headers;
    std::string body;  // the form as it would travel
};

struct FakeReply {
    int status = 200;
    std::string body;
    int latency_frames = 1;  // pump() calls until it is delivered; below 1 counts as 1
};

using FakeServer = std::function<FakeReply(const FakeRequest&)>;

enum class FakeFault {
    no_connection,  // fails without reaching the server
    lost_answer,    // the server handles it; the completion is a failure
    timed_out,      // like lost_answer, reported as a time-out
    hang,           // never completes
};

class FakeHttpClient final : public HttpClient {
public:
    // Without a server every request is answered 404.
    explicit FakeHttpClient(FakeServer server = {});

    void set_server(FakeServer server) { server_ = std::move(server); }
    // The next `count` requests whose URL ends with `url_suffix` ("user_ini.php", or "" for any) meet
    // `fault`, after `latency_frames`.
    void inject(std::string url_suffix, FakeFault fault, int count = 1, int latency_frames = 1);
    void set_body_cap(std::size_t bytes) { body_cap_ = bytes; }

    // Every request started, in order.
    const std::vector<FakeRequest>& requests() const { return requests_; }
    // Requests whose URL ends with `url_suffix`.
    std::vector<FakeRequest> requests_to(std::string_view url_suffix) const;
    // pump() calls so far.
    std::size_t frame() const { return frame_; }
    // Started and not yet delivered or cancelled, hung ones included.
    std::size_t pending() const { return pending_.size(); }

    RequestId post(std::string url, const protocol::Form& form, Headers headers, Completion done) override;
    RequestId get(std::string url, Headers headers, Completion done) override;
    void pump() override;
    void cancel(RequestId id) override;
    void cancel_all() override;
    HttpStats stats() const override;

private:
    struct Pending {
        RequestId id;
        std::size_t due;  // the frame it is delivered in; SIZE_MAX for a hang
        Response response;
        Completion done;
    };
    struct Injection {
        std::string suffix;
        FakeFault fault;
        int count;
        int latency;
    };

    RequestId start(FakeRequest req, Completion done);

    FakeServer server_;
    std::vector<FakeRequest> requests_;
    std::deque<Pending> pending_;
    std::vector<Injection> injections_;
    std::size_t frame_ = 0;
    std::size_t body_cap_ = 1024 * 1024;
    RequestId next_id_ = 1;
    HttpStats stats_;
};

}  // namespace zel::net
