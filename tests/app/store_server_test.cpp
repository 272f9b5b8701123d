// A coin pack bought through the store popup and paid in the sandbox app store, against the game's own
// server in this process: the offer the server sets reaches the store, the purchase is reported once
// and acknowledged, and a second delivery of the same payment credits and reports nothing more.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "app/zelvano/game_network.h"
#include "client/purchase_outbox.h"
#include "engine/collider.h"
#include "engine/draw_list.h"
#include "platform/appstore/sandbox_app_store.h"
#include "platform/headless/headless_platform.h"
#include "popups/load_cartel.h"
#include "scenes/slot_scene.h"
#include "session/game_session.h"
#include "state/balance.h"
#include "state/keys.h"

namespace zel {
namespace {

struct ServedGame {
    ServedGame() : dir(temp_dir()), session(options()), platform(session.world()), network(session.link()) {
        PrefStore& s = session.store();
        s.set(keys::V003, 0);
        s.set(keys::AVISO, true);
        s.set(keys::V0011, 5);
        s.set(keys::ONESIGNAL, "NULL");
        write_balance(s, 1000);
        session.world().set_service<AppStore>(&app);
        const std::string error = network.use_embedded(dir / "server.db");
        if (!error.empty()) throw std::runtime_error(error);
        session.world().load_scene(kSlotScene);
    }
    ~ServedGame() {
        session.world().set_service<AppStore>(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    static std::filesystem::path temp_dir() {
        const auto d = std::filesystem::temp_directory_path() / ("zelvano-store-" + std::to_string(getpid()));
        std::filesystem::remove_all(d);
        std::filesystem::create_directories(d);
        return d;
    }
    static SessionOptions options() {
        SessionOptions o;
        o.clock_start = DateTime::from_civil({2026, 12, 25, 12, 0, 0});
        return o;
    }
    // Frames until `done`; while a request is out a little real time passes for the server to answer.
    bool until(const std::function<bool()>& done, double real_seconds = 60) {
        const auto start = std::chrono::steady_clock::now();
        while (!done()) {
            if (std::chrono::steady_clock::now() - start > std::chrono::duration<double>(real_seconds))
                return false;
            if (!session.link().idle()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            platform.run_frames(1);
        }
        return true;
    }
    LOAD_CARTEL& popups() { return *session.world().find("LOAD_CARTEL")->get<LOAD_CARTEL>(); }
    bool press(const std::string& name) {
        World& w = session.world();
        GameObject* o = nullptr;
        for (GameObject* c : w.objects()) {
            if (c->name() == name && c->active_in_hierarchy() && c->get<Collider2D>()) o = c;
        }
        if (!o) return false;
        const Vec2 c = o->get<Collider2D>()->world_shape().center;
        const CameraView view = camera_view(*w.main_camera(), w.screen_size());
        const Vec2 at = view.to_screen({c.x, c.y, 0});
        platform.pointer_down(at);
        platform.run_frames(1);
        platform.pointer_up(at);
        platform.run_frames(1);
        return true;
    }
    std::size_t outbox() { return PurchaseOutbox(session.store()).entries().size(); }

    std::filesystem::path dir;
    SandboxAppStore app;  // before the session: it outlives the world's purchase controller
    GameSession session;
    HeadlessPlatform platform;
    GameNetwork network;
};

TEST(StoreWithServer, AConfirmedPackIsReportedOnceAndAcknowledged) {
    ServedGame g;
    PrefStore& s = g.session.store();
    ASSERT_TRUE(g.until([&] { return s.get(keys::V0018) != 0 && g.session.link().idle(); }));
    const std::string account = std::to_string(s.get(keys::V0018));

    // The server's offer arrives with the new data a scene's client asks for at its start.
    EXPECT_EQ(g.network.admin({"offer", "set", "2", "1"}), "offer 2 discount 1");
    g.session.world().load_scene(kSlotScene);
    ASSERT_TRUE(g.until([&] { return g.popups().offer().multimonedas == 2; }));
    ASSERT_TRUE(g.until([&] { return g.popups().cargado == 14 && !g.popups().closing(); }));
    g.platform.run_seconds(0.5);
    ASSERT_TRUE(g.press("OFERT_BUYCOIN"));
    ASSERT_TRUE(g.until([&] { return g.popups().cargado == 0; }));
    g.platform.run_seconds(0.5);
    ASSERT_TRUE(g.press("INAPP_3"));
    ASSERT_EQ(g.app.in_flight(), "pack500 in-flight");  // the third pack, discounted

    const std::int64_t before = read_balance(s);
    g.app.confirm();
    ASSERT_TRUE(g.until([&] { return g.outbox() == 0 && g.session.link().idle(); }));
    EXPECT_EQ(read_balance(s), before + 200000);  // 20000 x 2 x 5
    EXPECT_EQ(s.get(keys::V0040), 500);
    EXPECT_TRUE(g.network.admin({"account", "show", account}).find(" paid 500 ") != std::string::npos)
        << g.network.admin({"account", "show", account});

    g.app.redeliver();  // the store hands the same payment over again
    g.platform.run_frames(5);
    ASSERT_TRUE(g.until([&] { return g.outbox() == 0 && g.session.link().idle(); }));
    EXPECT_EQ(read_balance(s), before + 200000);
    EXPECT_EQ(s.get(keys::V0040), 500);
    EXPECT_TRUE(g.network.admin({"account", "show", account}).find(" paid 500 ") != std::string::npos);
}

}  // namespace
}  // namespace zel
