// A push reward from end to end in the real slot scene: the operator makes a claim, the server goes
// down and comes back, the push service delivers a notification carrying the claim, the player opens
// it (twice), and the game pays it once; a notification made up outside pays nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "client/http_server_transport.h"
#include "client/push_claim_book.h"
#include "platform/net/curl_http_client.h"
#include "scenes/slot_scene.h"
#include "server/embedded_server.h"
#include "session/game_session.h"
#include "state/balance.h"
#include "state/keys.h"

namespace zel {
namespace {

constexpr const char* kPasw = "TestSecret0123456789abcdefABCDEF";

struct Served {
    std::unique_ptr<server::EmbeddedServer> server;
    std::unique_ptr<net::CurlHttpClient> http;
    std::unique_ptr<HttpServerTransport> transport;
    void reset() {
        transport.reset();
        http.reset();
        server.reset();
    }
};

struct LivePush {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zelvano-push-" + std::to_string(getpid()));
    Served served;
    std::unique_ptr<GameSession> session;

    LivePush() {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        SessionOptions o;
        o.clock_start = DateTime::from_civil({2026, 12, 25, 14, 5, 9});
        session = std::make_unique<GameSession>(o);
        start_server();
    }
    ~LivePush() {
        session->link().set_server({}, nullptr);
        session.reset();
        served.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // Starts the server on the same database (again, after a stop) and points the game at it.
    void start_server() {
        session->link().set_server({}, nullptr);
        served.reset();
        server::EmbeddedServerOptions o;
        o.database = (dir / "server.db").string();
        o.pasw = kPasw;
        o.threads = 2;
        std::string error;
        served.server = server::EmbeddedServer::start(o, &error);
        if (!served.server) throw std::runtime_error(error);
        served.http = std::make_unique<net::CurlHttpClient>(net::CurlOptions{});
        served.transport = std::make_unique<HttpServerTransport>(*served.http, served.server->base_url());
        session->link().set_server({served.server->base_url(), kPasw}, served.transport.get());
    }
    bool until(const std::function<bool()>& done, double real_seconds = 90) {
        const auto start = std::chrono::steady_clock::now();
        while (!done()) {
            if (std::chrono::steady_clock::now() - start > std::chrono::duration<double>(real_seconds))
                return false;
            if (!session->link().idle()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            session->world().step(1.0 / 60);
        }
        return true;
    }
    PrefStore& store() { return session->store(); }
    bool settled() { return PushClaimBook(store()).waiting().empty() && session->link().idle(); }
    void open_new(const std::map<std::string, std::string>& data) {
        session->push().send(data, "A gift from Zelvano");
        session->push().open(static_cast<int>(session->push().shown().size()));
    }
};

TEST(PushRewardEndToEnd, AClaimIsPaidOnceAcrossAServerRestartAndAForgedOneNever) {
    LivePush g;
    std::string error;
    ASSERT_TRUE(g.session->open_scene(kSlotScene, error)) << error;
    ASSERT_TRUE(g.until([&] { return g.store().get(keys::V0018) != 0 && g.session->link().idle(); }));
    const std::string made = g.served.server->admin({"push", "reward", "1", "5000", "2"});
    const std::string claim = made.substr(std::string("push claim ").size(), 32);
    ASSERT_NE(made.find("payload CLAIM=" + claim), std::string::npos) << made;

    g.start_server();  // the server went down and came back between the claim and the open
    const std::int64_t coins = read_balance(g.store());
    const int tickets = g.store().get(keys::V004);
    g.open_new({{"CLAIM", claim}, {"ADDCASH", "999999"}, {"ADDTICKET", "50"}});
    ASSERT_TRUE(g.until([&] { return g.settled(); }));
    EXPECT_EQ(read_balance(g.store()), coins + 5000) << "what the server says, not the payload";
    EXPECT_EQ(g.store().get(keys::V004), tickets + 2);

    // The same notification opened again, a forged one, and an id the server never made.
    g.session->push().open(static_cast<int>(g.session->push().shown().size()));
    g.open_new({{"ADDCASH", "5000"}, {"ADDTICKET", "1"}});
    g.open_new({{"CLAIM", "00000000000000000000000000000000"}, {"ADDCASH", "5000"}});
    ASSERT_TRUE(g.until([&] { return g.settled(); }));
    for (int i = 0; i < 120; ++i) g.session->world().step(1.0 / 60);
    EXPECT_EQ(read_balance(g.store()), coins + 5000);
    EXPECT_EQ(g.store().get(keys::V004), tickets + 2);
    EXPECT_TRUE(PushClaimBook(g.store()).is_paid(claim));
    EXPECT_NE(g.served.server->admin({"push", "list", "1"}).find(claim + " cash 5000 tickets 2 paid"),
              std::string::npos);
}

}  // namespace
}  // namespace zel
