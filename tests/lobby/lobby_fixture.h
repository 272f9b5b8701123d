// The lobby face of "slot_all", headless, in a game session of its own: a player of a given level (or
// a first launch), a device clock, and taps that go through the touch ray cast as a finger's would.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/collider.h"
#include "engine/culture.h"
#include "engine/draw_list.h"
#include "engine/game_object.h"
#include "engine/world.h"
#include "lobby/lobby_general_slot.h"
#include "lobby/scroll_strip.h"
#include "platform/headless/headless_platform.h"
#include "popups/load_cartel.h"
#include "scenes/scene_kit.h"
#include "session/game_session.h"
#include "state/balance.h"
#include "state/keys.h"
#include "state/pref_store.h"
#include "support/screen_press.h"

namespace zel::testing {

inline SessionOptions lobby_session_options() {
    SessionOptions o;
    o.clock_start = DateTime::from_civil({2026, 12, 25, 10, 0, 0});
    return o;
}

class LobbyGame {
public:
    // A returning player at `level` (a first launch when level < 0) with `coins`.
    explicit LobbyGame(int level = 0, std::int64_t coins = 1000)
        : session(lobby_session_options()), store(session.store()), world(session.world()), platform(world) {
        if (level >= 0) {
            store.set(keys::V003, level);
            write_balance(store, coins);
            // A returning player accepted the privacy notice long ago and is past the first start's
            // Facebook invitation.
            store.set(keys::AVISO, true);
            store.set(keys::V0011, 3);
        }
        std::string error;
        EXPECT_TRUE(session.open_scene("", error)) << error;
        platform.run_frames(2);
        add_bonus_popup_if_missing();
        platform.run_seconds(0.5);  // the fade-in
    }

    LOBBY_GENERAL_SLOT& lobby() {
        GameObject* o = world.find("LOBBY_GENERAL");
        EXPECT_NE(o, nullptr);
        return *o->get<LOBBY_GENERAL_SLOT>();
    }
    LOAD_CARTEL& popups() { return *world.find("LOAD_CARTEL")->get<LOAD_CARTEL>(); }
    std::int64_t balance() const { return read_balance(store); }
    std::string label(const char* name) {
        GameObject* o = world.find(name);
        return o ? o->get<TextBox>()->text : std::string("<no " + std::string(name) + ">");
    }

    // The game server's date arrives.
    void server_date(const std::string& text) {
        store.set(keys::HOY, text);
        lobby().COMPROBAR_FECHA();
    }

    // A press and a release on the object (or whatever covers it), one frame each; false when it is
    // not on screen.
    bool tap(const std::string& name) {
        GameObject* o = world.find(name);
        if (!o || !o->get<Collider2D>()) return false;
        const std::optional<Vec2> at = testing::screen_point(world, *o->get<Collider2D>());
        if (!at) return false;
        testing::press_at(platform, *at);
        return true;
    }
    // Brings machine k's card to the middle of the strip.
    void scroll_to(int k) {
        GameObject* card = lobby().Previazoom[static_cast<std::size_t>(k - 1)];
        lobby().SCROLL->set_offset(-(card->transform().local_position().x - 0.1f));
        platform.run_frames(1);
    }

    GameSession session;
    PrefStore& store;
    World& world;
    HeadlessPlatform platform;

private:
    // Popup 13 as the popup manager shows it: its two collect buttons over a panel. Made here while the
    // scene has none of its own.
    void add_bonus_popup_if_missing() {
        LOAD_CARTEL& p = popups();
        if (p.CARTELES[13]) return;
        GameObject& popup = scene::node(world, "CARTEL_13", &p.object(), {0, 1, -8});
        for (const char* b : {"COLLECT_BASIC", "COLLECT_ADS"}) {
            GameObject& button = scene::node(world, b, &popup, {b[8] == 'B' ? -1.0f : 1.0f, 0, -0.1f});
            button.add<Collider2D>().size = {1.6f, 0.8f};
        }
        popup.set_active(false);
        p.CARTELES[13] = &popup;
    }
};

}  // namespace zel::testing
