// What each fault of the proxy does to a request, seen through the libcurl transport: the failure the
// client reports and whether the server saw the request.
#include "support/fault_proxy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/loopback_server.h"
#include "net/pump.h"
#include "platform/net/curl_http_client.h"

namespace zel::net {
namespace {

using test::FaultProxy;
using test::ProxyFault;
using test::ProxyRule;

Response post_once(HttpClient& client, const std::string& url) {
    std::vector<Response> got;
    protocol::Form f;
    f.add("ID_USER", "3");
    client.post(url, f, {}, [&](Response r) { got.push_back(std::move(r)); });
    EXPECT_TRUE(test::pump_until(client, [&] { return !got.empty(); }));
    return got.empty() ? Response{} : got[0];
}

TEST(FaultProxy, EachFaultReachesTheClientAsAFailure) {
    test::LoopbackServer server;
    FaultProxy proxy(server.port());
    const struct {
        ProxyRule rule;
        Failure failure;
        bool reached_server;
    } cases[] = {
        {{ProxyFault::drop}, Failure::broken, false},
        {{ProxyFault::lose_answer}, Failure::broken, true},
        {{ProxyFault::delay, 1000}, Failure::timed_out, true},
        {{ProxyFault::truncate}, Failure::broken, true},
        {{ProxyFault::garbage}, Failure::broken, false},
        {{ProxyFault::http_500}, Failure::http_status, false},
        {{ProxyFault::reset}, Failure::broken, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(test::proxy_fault_name(c.rule.fault));
        // Only the delay waits out the client's time-out; the others fail at once, however slow the machine.
        CurlOptions options;
        if (c.rule.fault == ProxyFault::delay) options.total_timeout_ms = 400;
        CurlHttpClient client(options);
        const int hits_before = server.hits.load();
        proxy.fault_next_requests(c.rule);
        const Response r = post_once(client, proxy.base_url() + "echo");
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.failure, c.failure) << r.error;
        EXPECT_TRUE(r.body.empty());
        // A delayed request reaches the server after the client gave up; wait for it before counting.
        for (int i = 0; i < 200 && c.reached_server && server.hits.load() == hits_before; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(server.hits.load() - hits_before, c.reached_server ? 1 : 0);
        EXPECT_EQ(proxy.events().back().fault, c.rule.fault);
    }
    // After the faults, requests pass again.
    CurlHttpClient client;
    const Response r = post_once(client, proxy.base_url() + "echo");
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.body.substr(0, 9), "ID_USER=3");
}

TEST(FaultProxy, FaultsFollowRequestsAcrossOneKeptConnection) {
    test::LoopbackServer server;
    FaultProxy proxy(server.port());
    CurlHttpClient client;
    proxy.fault_next_requests({ProxyFault::pass}, 2);
    proxy.fault_next_requests({ProxyFault::http_500});
    std::vector<bool> ok;
    for (int i = 0; i < 4; ++i) ok.push_back(post_once(client, proxy.base_url() + "echo").ok);
    EXPECT_EQ(ok, (std::vector<bool>{true, true, false, true}));
    EXPECT_EQ(proxy.connections_accepted(), 1);  // the 500 is a real answer: the connection stays
    const auto events = proxy.events();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[2].request_line, "POST /echo HTTP/1.1");
    EXPECT_FALSE(events[2].reached_server);
}

TEST(FaultProxy, PathRulesWaitForTheirEndpoint) {
    test::LoopbackServer server;
    FaultProxy proxy(server.port());
    // A fresh client each time: a dead kept-alive connection would be retried by libcurl (below).
    auto post_fresh = [&](const std::string& path) {
        CurlHttpClient client;
        return post_once(client, proxy.base_url() + path);
    };
    proxy.fault_next_requests_to("status500", {ProxyFault::drop});
    EXPECT_TRUE(post_fresh("echo").ok);
    EXPECT_TRUE(post_fresh("echo?x=status500").ok);  // the query is not the path
    EXPECT_EQ(post_fresh("status500").failure, Failure::broken);
    EXPECT_EQ(post_fresh("status500").status, 500);  // used up: the server answers
}

// libcurl sends a request once more, on a new connection, when a kept-alive connection dies before
// any byte of the answer: the server then sees the request twice and the client one answer. Whatever
// the server does must be safe to repeat (upload numbers, transaction ids, install ids).
TEST(FaultProxy, ARequestOnADeadKeptConnectionIsSentAgain) {
    test::LoopbackServer server;
    FaultProxy proxy(server.port());
    CurlHttpClient client;
    EXPECT_TRUE(post_once(client, proxy.base_url() + "echo").ok);  // the connection is now kept
    proxy.fault_next_requests({ProxyFault::lose_answer});
    const Response r = post_once(client, proxy.base_url() + "echo");
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(server.hits.load(), 3);
    EXPECT_EQ(proxy.connections_accepted(), 2);
}

TEST(FaultProxy, AConnectionFaultCoversEveryRequestOnIt) {
    test::LoopbackServer server;
    FaultProxy proxy(server.port());
    CurlHttpClient client;
    proxy.fault_next_connection({ProxyFault::http_500});
    EXPECT_FALSE(post_once(client, proxy.base_url() + "echo").ok);
    EXPECT_FALSE(post_once(client, proxy.base_url() + "echo").ok);
    EXPECT_EQ(server.hits.load(), 0);
    CurlHttpClient fresh;  // a new connection is not covered
    EXPECT_TRUE(post_once(fresh, proxy.base_url() + "echo").ok);
}

}  // namespace
}  // namespace zel::net
