// The HUD on its own: a camera, the HUD's objects as the slot screen builds them, and a popup manager,
// run headless in virtual time in a game session, with (unless asked otherwise) a wall clock that
// runs with the world from a fixed moment.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "display/hub_general.h"
#include "display/spark_emitter.h"
#include "engine/culture.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render_components.h"
#include "engine/wall_clock.h"
#include "engine/world.h"
#include "platform/headless/headless_platform.h"
#include "popups/load_cartel.h"
#include "scenes/hud_scene.h"
#include "session/game_session.h"
#include "state/balance.h"
#include "state/keys.h"
#include "state/pref_store.h"

namespace zel::testing {

// Collects the diagnostic lines written while it lives.
class LogLines {
public:
    LogLines() {
        previous_ = set_log_sink([this](std::string_view line) { lines_.emplace_back(line); });
    }
    ~LogLines() { set_log_sink(std::move(previous_)); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;
    int count(std::string_view part) const {
        int n = 0;
        for (const std::string& l : lines_) n += l.find(part) != std::string::npos ? 1 : 0;
        return n;
    }

private:
    LogSink previous_;
    std::vector<std::string> lines_;
};

inline const DateTime kNow = DateTime::from_civil({2026, 3, 14, 12, 0, 0});

struct HudOptions {
    Vec2 screen{540, 960};
    bool wall_clock = true;
    // How far into a second past kNow the device clock is when the world starts: half a second unless
    // asked otherwise, so the clock's seconds and the world's fall apart.
    double clock_start_fraction = 0.5;
    Culture culture = Culture::en_us();
};

class HudScreen {
public:
    // `setup` fills the store before the scene comes up.
    explicit HudScreen(const std::function<void(PrefStore&)>& setup = {}, HudOptions options = {})
        : session(session_options(options)),
          store(session.store()),
          culture(session.culture()),
          world(session.world()),
          platform(world, options.screen),
          clock(world, kNow, options.clock_start_fraction) {
        write_balance(store, 1000);
        store.set(keys::V003, 1);
        store.set(keys::V0021, 1);
        if (setup) setup(store);
        if (options.wall_clock) world.set_service<WallClock>(&clock);
        world.register_scene("hud", [](World& w) {
            w.create("Main Camera").add<Camera>().size = 4.8f;
            auto& hub = w.create("HUB_GENERAL").add<HUB_GENERAL>();
            build_hud(w, hub);
            hub.LOAD_CARTEL = &w.create("LOAD_CARTEL").add<LOAD_CARTEL>();
        });
        world.load_scene("hud");
    }

    template <class T>
    T& get(const char* name) {
        GameObject* o = world.find_any(name);
        EXPECT_NE(o, nullptr) << name;
        T* c = o ? o->get<T>() : nullptr;
        EXPECT_NE(c, nullptr) << name;
        return *c;
    }
    HUB_GENERAL& hub() { return get<HUB_GENERAL>("HUB_GENERAL"); }
    LOAD_CARTEL& popups() { return get<LOAD_CARTEL>("LOAD_CARTEL"); }
    const std::string& text(const char* name) { return get<TextBox>(name).text; }
    bool active(const char* name) {
        GameObject* o = world.find_any(name);
        return o && o->active_in_hierarchy();
    }
    int popup_requests(int id) {
        int n = 0;
        for (const PopupRequest& r : popups().requests())
            n += r.kind == PopupRequest::Kind::Cartel && r.modo == 1 && r.id == id;
        return n;
    }
    void run(double seconds) { platform.run_seconds(seconds); }

    static SessionOptions session_options(const HudOptions& options) {
        SessionOptions o;
        o.culture = options.culture;
        return o;
    }

    GameSession session;  // made without a clock: `clock` (or none) stands for the device's
    PrefStore& store;
    const Culture& culture;
    World& world;
    HeadlessPlatform platform;
    WorldWallClock clock;  // the device clock, running with the world
};

}  // namespace zel::testing
