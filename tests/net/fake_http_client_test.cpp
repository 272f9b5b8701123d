// The in-memory client other tests stand on: replies after their latency in frames, one per frame,
// scripted faults that do or do not reach the server, and cancellation.
#include "net/fake_http_client.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/requests.h"

namespace zel::net {
namespace {

TEST(FakeHttpClient, RepliesArriveAfterTheirLatencyOnePerFrame) {
    // Request 0 takes three frames and the others one. Requests 1 and 2 are both due at the first
    // pump, but the second of them waits for the next, and request 0 comes last although it was
    // posted first.
    FakeHttpClient client([](const FakeRequest& r) {
        return FakeReply{200, "answer to " + std::string(r.form.get("N").value_or("?")),
                         r.form.get("N") == "0" ? 3 : 1};
    });
    std::vector<std::string> got;
    for (int i = 0; i < 3; ++i) {
        protocol::Form f;
        f.add_int("N", i);
        client.post("http://s/x.php", f, {}, [&](Response r) { got.push_back(r.body); });
    }
    client.pump();  // frame 1: requests 1 and 2 are due, only one is handed over
    EXPECT_EQ(got, (std::vector<std::string>{"answer to 1"}));
    client.pump();
    EXPECT_EQ(got.size(), 2u);
    client.pump();  // frame 3: the slow one
    EXPECT_EQ(got, (std::vector<std::string>{"answer to 1", "answer to 2", "answer to 0"}));
    EXPECT_EQ(client.stats().answered, 3u);
    // The record of requests follows the order of posting, not that of the answers, so the slow
    // request is still at index 0.
    EXPECT_EQ(client.requests()[0].body, "N=0");
}

TEST(FakeHttpClient, ScriptedFaultsSayWhetherTheServerSawTheRequest) {
    // Counts the handler's runs, which stand for requests that reached the server.
    int served = 0;
    FakeHttpClient client([&](const FakeRequest&) {
        ++served;
        return FakeReply{200, "{}", 1};
    });
    // A fault is used once unless a count is given: the first user_ini.php post fails, the first
    // two rank posts lose their answers, and later posts to both are served.
    client.inject("user_ini.php", FakeFault::no_connection);
    client.inject("v2_user_rank.php", FakeFault::lost_answer, 2);
    std::vector<Response> got;
    auto sink = [&](Response r) { got.push_back(std::move(r)); };
    const auto ini = protocol::user_ini({});
    const auto rank = protocol::user_rank({});
    client.post("http://s/user_ini.php", ini.form, {}, sink);
    client.post("http://s/v2_user_rank.php", rank.form, {}, sink);
    client.post("http://s/v2_user_rank.php", rank.form, {}, sink);
    client.post("http://s/v2_user_rank.php", rank.form, {}, sink);  // the faults are used up
    client.post("http://s/user_ini.php", ini.form, {}, sink);
    // Every reply is due after one frame but only one is handed over per pump, so five requests
    // need five pumps.
    for (int i = 0; i < 5; ++i) client.pump();
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0].failure, Failure::connect);
    EXPECT_EQ(got[1].failure, Failure::broken);
    EXPECT_EQ(got[2].failure, Failure::broken);
    EXPECT_TRUE(got[3].ok);
    EXPECT_TRUE(got[4].ok);
    // Five posts less the one that never connected.
    EXPECT_EQ(served, 4);  // both lost answers were handled by the server
    EXPECT_EQ(client.stats().failed, 3u);
}

TEST(FakeHttpClient, ErrorStatusOversizeAndBadHeadersFail) {
    FakeHttpClient client([](const FakeRequest& r) {
        if (r.url.ends_with("big")) return FakeReply{200, std::string(11, 'x'), 1};
        return FakeReply{503, "{\"ID_USER\":1}", 1};
    });
    // The big reply has 11 characters, one over this cap.
    client.set_body_cap(10);
    std::vector<Response> got;
    auto sink = [&](Response r) { got.push_back(std::move(r)); };
    client.get("http://s/big", {}, sink);
    client.post("http://s/x", {}, {}, sink);
    // The line break gets the request refused, yet the failure still comes through the completion
    // during a pump, in its turn after the other two.
    client.post("http://s/x", {}, {{"X-Zelvano-Token", "a\nb"}}, sink);
    for (int i = 0; i < 3; ++i) client.pump();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].failure, Failure::too_large);
    EXPECT_EQ(got[1].failure, Failure::http_status);
    EXPECT_EQ(got[1].status, 503);
    // The 503 carried JSON with a user id; dropping the body keeps a caller from reading it as an
    // answer.
    EXPECT_TRUE(got[1].body.empty());
    EXPECT_EQ(got[2].failure, Failure::refused);
}

TEST(FakeHttpClient, HungAndCancelledRequestsNeverComplete) {
    FakeHttpClient client([](const FakeRequest&) { return FakeReply{200, "{}", 2}; });
    client.inject("", FakeFault::hang);
    int calls = 0;
    client.post("http://s/a", {}, {}, [&](Response) { ++calls; });
    const RequestId b = client.post("http://s/b", {}, {}, [&](Response) { ++calls; });
    client.post("http://s/c", {}, {}, [&](Response) { ++calls; });
    client.cancel(b);
    // Replies take two frames, so ten pumps leave ample time for a wrong completion to show. Of
    // the three requests one hangs, one is cancelled and one answers, hence a single call.
    for (int i = 0; i < 10; ++i) client.pump();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(client.stats().in_flight, 1u);  // the hung one
    // A hung request never leaves the in-flight count by itself; cancelling is what clears it
    // here.
    client.cancel_all();
    EXPECT_EQ(client.stats().in_flight, 0u);
}

}  // namespace
}  // namespace zel::net
