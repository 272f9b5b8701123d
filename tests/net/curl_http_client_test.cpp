// The libcurl transport against a loopback server: answers handed back one per frame, failures of every
// kind reported as failures, and no frame ever waiting on the network.
#include "platform/net/curl_http_client.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "net/loopback_server.h"
#include "net/pump.h"
#include "protocol/requests.h"

namespace zel::net {
namespace {

using test::LoopbackServer;
using test::pump_until;

// Keeps the responses in the order they are delivered. The completion from sink() holds a pointer
// to this object, so it must stay alive, and at the same address, for as long as a pump can still
// deliver to it.
struct Collected {
    std::vector<Response> responses;
    Completion sink() {
        return [this](Response r) { responses.push_back(std::move(r)); };
    }
};

// Diverts the log into a list for the length of a scope. The sink points at this object, so the
// destructor has to put the previous one back before the list goes away. Each line is copied,
// because a string_view does not own its text.
struct LogLines {
    std::vector<std::string> lines;
    LogSink previous;
    LogLines() {
        previous = set_log_sink([this](std::string_view l) { lines.emplace_back(l); });
    }
    ~LogLines() { set_log_sink(previous); }
};

TEST(CurlHttpClient, PostsTheEncodedFormWithItsHeaders) {
    LoopbackServer server;
    CurlHttpClient client;
    Collected got;
    // The code holds an ampersand, an equals sign, a space and a non-ASCII letter. Sent unescaped,
    // it would split into a second field named ID_USER.
    const auto req = protocol::validator_code("X&ID_USER=5 ñ", "secret", 7);
    const RequestId id =
        client.post(server.url("/echo"), req.form, {{"X-Zelvano-Token", "ab12"}}, got.sink());
    ASSERT_TRUE(pump_until(client, [&] { return !got.responses.empty(); }));
    const Response& r = got.responses[0];
    EXPECT_EQ(r.id, id);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.status, 200);
    // The echo returns what the server received, so this checks the body, the token header and the
    // content type as they arrived, not as the client meant to send them.
    EXPECT_EQ(r.body, protocol::encode_form(req.form) + "|ab12|application/x-www-form-urlencoded");
    EXPECT_EQ(client.stats().answered, 1u);
    EXPECT_EQ(client.stats().in_flight, 0u);
}

TEST(CurlHttpClient, DeliversAtMostOneCompletionPerPump) {
    LoopbackServer server;
    CurlHttpClient client;
    Collected got;
    constexpr int kCount = 40;
    for (int i = 0; i < kCount; ++i) {
        protocol::Form f;
        f.add_int("N", i);
        client.post(server.url("/echo"), f, {}, got.sink());
    }
    // Both counters move at post(), before the first pump.
    EXPECT_EQ(client.stats().sent, static_cast<std::uint64_t>(kCount));
    EXPECT_EQ(client.stats().in_flight, static_cast<std::size_t>(kCount));
    std::size_t most_in_one_pump = 0;
    std::size_t before = 0;
    // The condition doubles as a probe. It compares the number of responses with the number at its
    // previous call, so the largest growth it sees is the most that was handed over between two
    // checks.
    ASSERT_TRUE(pump_until(client, [&] {
        most_in_one_pump = std::max(most_in_one_pump, got.responses.size() - before);
        before = got.responses.size();
        return got.responses.size() == kCount;
    }));
    EXPECT_EQ(most_in_one_pump, 1u);
    for (const auto& r : got.responses) EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(client.stats().answered, static_cast<std::uint64_t>(kCount));
    EXPECT_EQ(client.stats().in_flight, 0u);
    EXPECT_EQ(server.hits.load(), kCount);
}

TEST(CurlHttpClient, KeepsTheConnectionForTheNextRequest) {
    LoopbackServer server;
    CurlHttpClient client;
    Collected got;
    // Each answer is awaited before the next post, so the connection is idle again and can be
    // reused. Requests in flight together could open several.
    for (int i = 0; i < 5; ++i) {
        client.post(server.url("/echo"), {}, {}, got.sink());
        ASSERT_TRUE(
            pump_until(client, [&] { return got.responses.size() == static_cast<std::size_t>(i + 1); }));
    }
    EXPECT_EQ(client.connections_opened(), 1);
}

TEST(CurlHttpClient, FailuresAreFailuresAndTheirBodiesAreDropped) {
    LoopbackServer server;
    CurlOptions small;
    small.max_body_bytes = 10'000;
    small.connect_timeout_ms = 1000;
    CurlHttpClient client(small);
    // The lambda's server is destroyed on return, which leaves a port number that was just in use
    // and now has no listener.
    const int closed_port = [] {
        LoopbackServer gone;
        return gone.port();
    }();
    // The status tells how far each request got. The two oversized bodies keep 200, because the
    // status line came before the body was given up. A failed connection and a refused request
    // have 0, since no answer was ever received. The line break in the last header would otherwise
    // start a header of its own.
    const struct {
        const char* what;
        std::string url;
        bool post;
        Headers headers;
        Failure failure;
        int status;
    } cases[] = {
        {"500 with a body", server.url("/status500"), true, {}, Failure::http_status, 500},
        {"404", server.url("/nowhere"), true, {}, Failure::http_status, 404},
        {"length over the cap", server.url("/bytes?n=10001"), false, {}, Failure::too_large, 200},
        {"stream over the cap", server.url("/stream?n=50000"), false, {}, Failure::too_large, 200},
        {"nobody listening",
         "http://127.0.0.1:" + std::to_string(closed_port) + "/x",
         true,
         {},
         Failure::connect,
         0},
        {"not http", "ftp://127.0.0.1/x", true, {}, Failure::refused, 0},
        {"header with a line break",
         server.url("/echo"),
         true,
         {{"X-Zelvano-Token", "a\r\nPASW: 1"}},
         Failure::refused,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, so the lines searched below belong to this request alone. The
        // password travels in the form and must not turn up in the log of a failure.
        LogLines logs;
        Collected got;
        protocol::Form secret;
        secret.add("PASW", "hunter2");
        if (c.post) {
            client.post(c.url, secret, c.headers, got.sink());
        } else {
            client.get(c.url, c.headers, got.sink());
        }
        ASSERT_TRUE(pump_until(client, [&] { return !got.responses.empty(); }));
        const Response& r = got.responses[0];
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.failure, c.failure) << failure_name(r.failure) << ": " << r.error;
        EXPECT_EQ(r.status, c.status);
        EXPECT_TRUE(r.body.empty());
        for (const auto& l : logs.lines) EXPECT_EQ(l.find("hunter2"), std::string::npos) << l;
    }
    // Exactly at the cap is still an answer.
    Collected got;
    // One byte fewer than the failing 10001 case, so the limit itself is included. The same client
    // is used after seven failures, which shows that none of them leaves it unusable.
    client.get(server.url("/bytes?n=10000"), {}, got.sink());
    ASSERT_TRUE(pump_until(client, [&] { return !got.responses.empty(); }));
    EXPECT_TRUE(got.responses[0].ok);
    EXPECT_EQ(got.responses[0].body.size(), 10'000u);
}

TEST(CurlHttpClient, SlowServerTimesOutWithoutHoldingAFrame) {
    LoopbackServer server;
    CurlOptions quick;
    // /hold does not answer until release() is called, and this test never calls it, so the 300 ms
    // limit is what ends the request.
    quick.total_timeout_ms = 300;
    CurlHttpClient client(quick);
    Collected got;
    LogLines logs;
    client.get(server.url("/hold"), {}, got.sink());
    ASSERT_TRUE(pump_until(client, [&] { return !got.responses.empty(); }));
    EXPECT_EQ(got.responses[0].failure, Failure::timed_out);
    // One failure writes exactly one line, naming the path and the reason.
    ASSERT_EQ(logs.lines.size(), 1u);
    EXPECT_NE(logs.lines[0].find("/hold failed (timed out)"), std::string::npos) << logs.lines[0];
}

TEST(CurlHttpClient, PumpReturnsWhileTheServerIsStillThinking) {
    LoopbackServer server;
    CurlHttpClient
        client;  // the full 15 s time-out: a blocking pump would sit here that long and fail the wait
    Collected got;
    client.get(server.url("/hold"), {}, got.sink());
    for (int i = 0; i < 50; ++i) client.pump();  // returns only because no pump waits on the network
    EXPECT_TRUE(got.responses.empty());
    EXPECT_EQ(client.stats().in_flight, 1u);
    // Released only after the checks above, since an earlier release could let the answer arrive
    // during the fifty pumps.
    server.release();
    ASSERT_TRUE(pump_until(client, [&] { return !got.responses.empty(); }));
    EXPECT_TRUE(got.responses[0].ok);
    EXPECT_EQ(got.responses[0].body, "held");
}

TEST(CurlHttpClient, CancelledRequestsNeverComplete) {
    LoopbackServer server;
    CurlHttpClient client;
    Collected got;
    const RequestId keep = client.post(server.url("/echo"), {}, {}, got.sink());
    const RequestId drop = client.post(server.url("/echo"), {}, {}, got.sink());
    client.cancel(drop);
    ASSERT_TRUE(pump_until(client, [&] { return !got.responses.empty(); }));
    // The kept answer may come first, so further pumps give the cancelled request a chance to show
    // up late.
    for (int i = 0; i < 50; ++i) client.pump();
    ASSERT_EQ(got.responses.size(), 1u);
    EXPECT_EQ(got.responses[0].id, keep);

    // One request is held by the server and one can be answered at once, so cancel_all() meets
    // both kinds. Releasing the held one afterwards lets the server finish it, and the count must
    // still stay at the 1 left from above.
    client.get(server.url("/hold"), {}, got.sink());
    client.post(server.url("/echo"), {}, {}, got.sink());
    client.cancel_all();
    EXPECT_EQ(client.stats().in_flight, 0u);
    server.release();
    for (int i = 0; i < 50; ++i) client.pump();
    EXPECT_EQ(got.responses.size(), 1u);
}

TEST(CurlHttpClient, ACompletionMayStartTheNextRequest) {
    LoopbackServer server;
    CurlHttpClient client;
    int rounds = 0;
    // The completion posts from inside its own delivery, so the client has to accept a new request
    // while it hands over an answer. It refers to itself by reference and must outlive the last
    // round. Rounds 1 and 2 each post once more and round 3 stops, giving 1 + 2 = 3 requests sent.
    Completion again = [&](Response r) {
        EXPECT_TRUE(r.ok);
        if (++rounds < 3) client.post(server.url("/echo"), {}, {}, again);
    };
    client.post(server.url("/echo"), {}, {}, again);
    ASSERT_TRUE(pump_until(client, [&] { return rounds == 3; }));
    EXPECT_EQ(client.stats().sent, 3u);
}

}  // namespace
}  // namespace zel::net
