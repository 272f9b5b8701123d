// The client against the game's own server, in this process over loopback: the account, the credential,
// numbered ranking uploads, purchase reports and coupons, with and without a proxy that breaks requests
// on purpose. Whatever fails, no point and no purchase is lost or counted twice.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <unistd.h>

#include "client/client_fakes.h"
#include "client/conect_bd.h"
#include "client/http_server_transport.h"
#include "client/purchase_outbox.h"
#include "client/push_claim_book.h"
#include "client/server_link.h"
#include "engine/game_object.h"
#include "engine/world.h"
#include "platform/net/curl_http_client.h"
#include "server/embedded_server.h"
#include "state/balance.h"
#include "state/keys.h"
#include "state/start_steps.h"
#include "support/fault_proxy.h"
#include "tournament/torneo_ranking.h"

namespace zel {
namespace {

constexpr const char* kPasw = "TestSecret0123456789abcdefABCDEF";

struct LiveGame {
    std::filesystem::path dir;
    std::unique_ptr<server::EmbeddedServer> server;
    std::unique_ptr<test::FaultProxy> proxy;
    std::unique_ptr<net::CurlHttpClient> http;
    std::unique_ptr<HttpServerTransport> transport;
    PrefStore store;
    OncePerRun once;
    ServerLink link;
    World world;
    testing::RecordingHooks hooks;
    TORNEO_RANKING* panel = nullptr;
    CONECT_BD* client = nullptr;

    explicit LiveGame(bool through_proxy, bool panel_active = false, long total_timeout_ms = 15000) {
        static int serial = 0;
        dir = std::filesystem::temp_directory_path() /
              ("zelvano-client-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        server::EmbeddedServerOptions o;
        o.database = (dir / "server.db").string();
        o.pasw = kPasw;
        o.threads = 2;
        std::string error;
        server = server::EmbeddedServer::start(o, &error);
        if (!server) throw std::runtime_error("server: " + error);
        std::string url = server->base_url();
        if (through_proxy) {
            proxy = std::make_unique<test::FaultProxy>(server->port());
            url = proxy->base_url();
        }
        net::CurlOptions co;
        co.total_timeout_ms = total_timeout_ms;
        co.connect_timeout_ms = std::min(total_timeout_ms, 5000L);
        http = std::make_unique<net::CurlHttpClient>(co);
        transport = std::make_unique<HttpServerTransport>(*http, url);
        link.set_server({url, kPasw}, transport.get());

        world.set_service(&store);
        world.set_service(&once);
        world.set_service(&link);
        world.set_frame_work([this] { link.pump(); });
        store.set(keys::ONESIGNAL, "NULL");
        store.set(keys::V0040, 0);  // no paid-total request at the start
        GameObject& t = world.create("TORNEO");
        panel = &t.add<TORNEO_RANKING>();
        t.set_active(panel_active);
        client = &add_client();
    }
    ~LiveGame() {
        link.set_server({}, nullptr);
        transport.reset();
        http.reset();
        proxy.reset();
        server.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    CONECT_BD& add_client() {
        GameObject& g = world.create("GENERAL");
        auto& c = g.add<CONECT_BD>();
        c.hooks = &hooks;
        return c;
    }
    // Frames (1/60 s of game time each) until `done` holds; while a request is out, a little real time
    // passes between frames for the server to answer. The bound is generous: it only stops a hang.
    bool until(const std::function<bool()>& done, double real_seconds = 90) {
        const auto start = std::chrono::steady_clock::now();
        while (!done()) {
            if (std::chrono::steady_clock::now() - start > std::chrono::duration<double>(real_seconds))
                return false;
            if (!link.idle()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            world.step(1.0 / 60);
        }
        return true;
    }
    bool account() {
        return until([this] { return store.get(keys::V0018) != 0 && link.idle(); });
    }
    std::string admin(std::vector<std::string> args) { return server->admin(args); }
};

TEST(ClientWithServer, TwoRacingCreationsMakeOneAccountWithACredential) {
    LiveGame g(false);
    g.add_client();  // a second client, as when a scene comes up while the first still creates
    ASSERT_TRUE(g.account());
    EXPECT_EQ(g.store.get(keys::V0018), 1);
    EXPECT_EQ(g.store.get(keys::TOKEN_USER).size(), 64u);
    EXPECT_EQ(g.transport->in_flight(), 0u);
    EXPECT_EQ(g.admin({"account", "show", "2"}).rfind("error", 0), 0u) << "no second account";
    // The credential opens the other endpoints: the news answer was taken, nothing failed.
    EXPECT_EQ(g.link.counts().failed, 0u);
    EXPECT_TRUE(g.store.has(keys::HOY));
}

TEST(ClientWithServer, ACouponIsRedeemedOnce) {
    LiveGame g(false);
    ASSERT_TRUE(g.account());
    ASSERT_EQ(g.admin({"coupon", "add", "XMAS-26", "2", "500", "+3600", "10"}).rfind("error", 0),
              std::string::npos);
    ASSERT_TRUE(g.client->CARGAR_VALIDATOR("XMAS-26"));
    ASSERT_TRUE(g.until([&] { return g.hooks.count("coupon 2 500") == 1; }));
    ASSERT_TRUE(g.client->CARGAR_VALIDATOR("XMAS-26"));
    ASSERT_TRUE(g.until([&] { return g.hooks.calls.back().rfind("coupon 5", 0) == 0; }));
}

// Points uploaded, plus those still held, plus those the server counts, stay what the player earned.
void expect_points_kept(LiveGame& g, float earned) {
    ASSERT_TRUE(g.until([&] { return g.store.get(keys::V0026) == 0 && g.link.idle(); }, 90));
    EXPECT_FLOAT_EQ(g.store.get(keys::V0026) + g.store.get(keys::PUNTOS_TORNEO), earned);
}

TEST(ClientWithServer, NothingIsLostOrCountedTwiceWhateverTheNetworkDoes) {
    const test::ProxyFault faults[] = {test::ProxyFault::drop,    test::ProxyFault::lose_answer,
                                       test::ProxyFault::delay,   test::ProxyFault::truncate,
                                       test::ProxyFault::garbage, test::ProxyFault::http_500,
                                       test::ProxyFault::reset};
    for (test::ProxyFault fault : faults) {
        SCOPED_TRACE(test::proxy_fault_name(fault));
        // Only the delay outlasts the time-out; elsewhere a slow machine must not turn a fault into one.
        LiveGame g(true, false, fault == test::ProxyFault::delay ? 1000 : 15000);
        ASSERT_TRUE(g.account());
        ASSERT_EQ(g.admin({"tournament", "add", "CUP", "1", "now", "3600", "0", "1:5000"}).rfind("error", 0),
                  std::string::npos);

        // The ranking upload meets the fault first; its points go over once.
        g.store.set(keys::V0026, 4.0f);
        g.proxy->fault_next_requests({fault, 1500}, 1);
        g.client->ACTUALIZAR_DATOS();
        expect_points_kept(g, 4.0f);

        // Then a purchase report: credited once, acknowledged, dropped from the outbox.
        g.proxy->fault_next_requests({fault, 1500}, 1);
        ASSERT_TRUE(g.client->COMPRADO(500, 1, 60000, "GPA.1234", "pack500"));
        ASSERT_TRUE(g.until([&] { return !PurchaseOutbox(g.store).contains("GPA.1234"); }, 90));
        const std::string account = g.admin({"account", "show", "1"});
        EXPECT_NE(account.find(" paid 500"), std::string::npos) << account;
        EXPECT_EQ(g.store.get(keys::V0040), 500);
    }
}

TEST(ClientWithServer, AReplayedPurchaseReportIsCreditedOnce) {
    LiveGame g(true);
    ASSERT_TRUE(g.account());
    g.proxy->fault_next_requests({test::ProxyFault::lose_answer, 0}, 2);
    ASSERT_TRUE(g.client->COMPRADO(100, 1, 12000, "GPA.9", "pack100"));
    ASSERT_TRUE(g.until([&] { return !PurchaseOutbox(g.store).contains("GPA.9"); }, 90));
    int reports = 0;
    for (const test::ProxyEvent& e : g.proxy->events())
        reports += e.request_line.find("tier_log.php") != std::string::npos && e.reached_server ? 1 : 0;
    EXPECT_GE(reports, 2) << "the server saw the report again";
    const std::string account = g.admin({"account", "show", "1"});
    EXPECT_NE(account.find(" paid 100"), std::string::npos) << account;
}

// The claim id an operator's "push reward" printed.
std::string claim_of(const std::string& made) {
    const std::string head = "push claim ";
    return made.rfind(head, 0) == 0 ? made.substr(head.size(), 32) : std::string();
}

TEST(ClientWithServer, APushRewardWhoseAnswerWasLostIsPaidOnce) {
    LiveGame g(true);
    ASSERT_TRUE(g.account());
    const std::string claim = claim_of(g.admin({"push", "reward", "1", "5000", "2"}));
    ASSERT_EQ(claim.size(), 32u);
    const std::int64_t before = read_balance(g.store);
    // The server pays, the answer is lost twice; the client asks again with the same try and is paid.
    g.proxy->fault_next_requests({test::ProxyFault::lose_answer, 0}, 2);
    StoredPushClaims claims(g.store);
    ASSERT_TRUE(claims.claim(claim));
    ASSERT_TRUE(g.until([&] { return PushClaimBook(g.store).waiting().empty() && g.link.idle(); }));
    int asked = 0;
    for (const test::ProxyEvent& e : g.proxy->events())
        asked += e.request_line.find("push_claim.php") != std::string::npos && e.reached_server ? 1 : 0;
    EXPECT_EQ(asked, 3) << "two answers lost, the third taken";
    EXPECT_EQ(read_balance(g.store), before + 5000);
    EXPECT_EQ(g.store.get(keys::V004), 2);
    // Opened again: not asked; and a profile that lost its paid list asks with a new try and gets nothing.
    EXPECT_FALSE(claims.claim(claim));
    g.store.set(keys::PUSH_CLAIMS_PAID, "");
    ASSERT_TRUE(claims.claim(claim));
    // An id the server never made is asked, answered with nothing, and dropped.
    ASSERT_TRUE(claims.claim("0123456789abcdef0123456789abcdef"));
    ASSERT_TRUE(g.until([&] { return PushClaimBook(g.store).waiting().empty() && g.link.idle(); }));
    EXPECT_EQ(read_balance(g.store), before + 5000);
    EXPECT_EQ(g.store.get(keys::V004), 2);
}

TEST(ClientWithServer, APushIdThatCameAfterTheAccountReachesTheServer) {
    LiveGame g(false);  // the account is made with "NULL": no push id came in time
    ASSERT_TRUE(g.account());
    EXPECT_NE(g.admin({"account", "show", "1"}).find(" push -"), std::string::npos);
    g.store.set(keys::ONESIGNAL, "5f0c1d2e-aaaa-4bbb-8ccc-0123456789ab");  // the push service gave it now
    ASSERT_TRUE(g.until([&] { return !g.store.get(keys::ONESIGNAL_SENT).empty() && g.link.idle(); }));
    EXPECT_NE(g.admin({"account", "show", "1"}).find(" push 5f0c1d2e-aaaa-4bbb-8ccc-0123456789ab"),
              std::string::npos);
    // Sent once: the next rounds find the server holding it.
    const std::uint64_t sent = g.link.counts().sent;
    for (int i = 0; i < 300; ++i) g.world.step(1.0 / 60);
    EXPECT_EQ(g.link.counts().sent, sent);
}

TEST(ClientWithServer, APushIdGivenAtTheAccountsCreationIsNotSentAgain) {
    LiveGame g(true);
    g.store.set(keys::ONESIGNAL, "5f0c1d2e-aaaa-4bbb-8ccc-0123456789ab");
    ASSERT_TRUE(g.account());
    for (int i = 0; i < 300; ++i) g.world.step(1.0 / 60);
    ASSERT_TRUE(g.until([&] { return g.link.idle(); }));
    EXPECT_EQ(g.store.get(keys::ONESIGNAL_SENT), "5f0c1d2e-aaaa-4bbb-8ccc-0123456789ab");
    for (const test::ProxyEvent& e : g.proxy->events())
        EXPECT_EQ(e.request_line.find("push_id.php"), std::string::npos);
}

}  // namespace
}  // namespace zel
