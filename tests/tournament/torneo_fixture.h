// The slot screen with its tournament tab and panel, headless, in a game session of its own, and the
// panel's objects by name. The welcome popup of a first run is put away so taps reach the tab.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/collider.h"
#include "engine/draw_list.h"
#include "engine/log.h"
#include "engine/world.h"
#include "platform/headless/headless_platform.h"
#include "popups/load_cartel.h"
#include "scenes/slot_scene.h"
#include "session/game_session.h"
#include "settings/idioma.h"
#include "state/balance.h"
#include "state/keys.h"
#include "state/pref_store.h"
#include "tournament/torneo_ranking.h"

namespace zel::testing {

// Collects the diagnostic lines written while it lives.
class TorneoLog {
public:
    TorneoLog() {
        previous_ = set_log_sink([this](std::string_view line) { lines.emplace_back(line); });
    }
    ~TorneoLog() { set_log_sink(std::move(previous_)); }
    TorneoLog(const TorneoLog&) = delete;
    TorneoLog& operator=(const TorneoLog&) = delete;
    int count(std::string_view part) const {
        int n = 0;
        for (const std::string& l : lines) n += l.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    std::vector<std::string> lines;

private:
    LogSink previous_;
};

class TorneoScreen {
public:
    TorneoScreen() : session(options()), store(session.store()), world(session.world()), platform(world) {
        store.set(keys::V0017, 1);
        store.set(keys::V003, 1);
        // A returning player: the privacy notice accepted, past the first start's Facebook invitation.
        store.set(keys::AVISO, true);
        store.set(keys::V0011, 3);
        write_balance(store, 100000);
        world.load_scene(kSlotScene);
        platform.run_seconds(0.5);
        if (popups().EN_CARTEL == 15) popups().go_CARTELES(0, 15);
        platform.run_frames(1);
    }

    TORNEO_RANKING& panel() { return *world.find_any("TORNEO")->get<TORNEO_RANKING>(); }
    LOAD_CARTEL& popups() { return *world.find_any("LOAD_CARTEL")->get<LOAD_CARTEL>(); }
    GameObject& obj(const char* name) {
        GameObject* o = world.find_any(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    bool shown(const char* name) { return obj(name).active_in_hierarchy(); }
    static std::string span(std::string_view style, std::string_view text) {
        return "<" + std::string(style) + ">" + std::string(text) + "</" + std::string(style) + ">";
    }

    // The standings of a running tournament, stored as the server's answer leaves them.
    void running(std::int32_t seconds_left = 3725) {
        store.set(keys::V0039, std::string("SPRING FEVER"));
        store.set(keys::V0030, 1284);
        store.set(keys::V0027, 250000);
        store.set(keys::V0029, 50);
        store.set(keys::V0028, 0);
        store.set(keys::POS_TORNEO, 12);
        store.set(keys::PUNTOS_TORNEO, 184.5f);
        store.set(keys::V0023, seconds_left);
    }
    void entry(int n, std::string place, std::string points, std::int32_t prize, std::string name,
               std::int32_t generated = 0, std::string facebook = "") {
        auto e = static_cast<std::size_t>(n);
        TORNEO_RANKING& t = panel();
        t.id_pos[e] = std::move(place);
        t.id_puntos[e] = std::move(points);
        t.id_win[e] = prize;
        t.id_names[e] = std::move(name);
        t.id_names_I[e] = generated;
        t.id_facebook[e] = facebook;
        if (!facebook.empty()) t.createimg(facebook);
    }
    // Runs frames until the panel's countdown text changes (at most two seconds).
    void next_tick() {
        const std::string before = panel().T_INFO[0]->text;
        for (int i = 0; i < 130 && panel().T_INFO[0]->text == before; ++i) platform.run_frames(1);
    }
    // Press and release on a touch target, as a finger would.
    void tap(const char* name) {
        GameObject& o = obj(name);
        auto* col = o.get<Collider2D>();
        ASSERT_NE(col, nullptr) << name;
        const Vec2 c = col->world_shape().center;
        const Vec2 at = camera_view(*world.main_camera(), world.screen_size()).to_screen({c.x, c.y, 0});
        platform.pointer_down(at);
        platform.run_frames(1);
        platform.pointer_up(at);
        platform.run_frames(1);
    }

    GameSession session;
    PrefStore& store;
    World& world;
    HeadlessPlatform platform;

private:
    static SessionOptions options() {
        SessionOptions o;
        o.seed = 11;
        return o;
    }
};

}  // namespace zel::testing
