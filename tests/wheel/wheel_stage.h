// The wheel scene as the game builds it, headless, in a game session of its own with a fixed seed and
// clock; a profile file when a test needs one to outlive the session.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/collider.h"
#include "engine/date_time.h"
#include "engine/draw_list.h"
#include "engine/world.h"
#include "platform/headless/headless_platform.h"
#include "scenes/ruleta_scene.h"
#include "session/game_session.h"
#include "settings/sonidos.h"
#include "state/balance.h"
#include "state/keys.h"
#include "state/pref_store.h"
#include "wheel/ruleta.h"
#include "wheel/ruleta_marcador.h"
#include "wheel/ruleta_marco.h"
#include "wheel/wheel_rewards.h"

namespace zel::testing {

inline DateTime test_now() {
    return DateTime::from_civil({2026, 3, 14, 12, 0, 0});
}

struct WheelSetup {
    int tickets = 1;
    int level = 1;
    std::uint64_t seed = 3;
    std::filesystem::path profile;                 // empty: in memory
    std::function<void(PrefStore&)> before_start;  // more of the profile, before the scene starts
    bool open = true;                              // open the wheel at once
};
inline WheelSetup with_tickets(int n) {
    WheelSetup s;
    s.tickets = n;
    return s;
}

class WheelStage {
public:
    using Setup = WheelSetup;
    WheelStage() : WheelStage(Setup{}) {}
    explicit WheelStage(const Setup& s) : session(options(s)), world(session.world()), platform(world) {
        store().set(keys::V004, s.tickets);
        store().set(keys::V003, s.level);
        store().set(keys::V0021, 1);  // sound on, so effects are recorded
        store().set(keys::V0035, 1);  // and vibration
        // A returning player: the privacy terms accepted, a start that asks for no start-up popup.
        store().set(keys::AVISO, true);
        store().set(keys::V0011, 3);
        if (s.before_start) s.before_start(store());
        if (s.open) open_wheel();
    }

    PrefStore& store() { return session.store(); }
    // Loads the wheel and lets its fade-in finish.
    void open_wheel() {
        std::string error;
        ASSERT_TRUE(session.open_scene(kWheelScene, error)) << error;
        platform.run_frames(30);
    }
    RULETA& wheel() {
        RULETA* r = find_wheel(world);
        EXPECT_NE(r, nullptr);
        return *r;
    }
    template <class T>
    T& get(const char* name) {
        GameObject* o = world.find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o->get<T>();
    }
    // A press and release on a touch target, through the camera and the touch ray cast.
    void tap(const char* name) {
        GameObject* o = world.find(name);
        ASSERT_NE(o, nullptr) << name;
        const CameraView view = camera_view(*world.main_camera(), world.screen_size());
        const Vec2 c = o->get<Collider2D>()->world_shape().center;
        const Vec2 at = view.to_screen({c.x, c.y, 0});
        platform.pointer_down(at);
        platform.run_frames(1);
        platform.pointer_up(at);
        platform.run_frames(1);
    }
    // Runs until `done` holds (true) or `seconds` pass (false).
    bool run_until(const std::function<bool()>& done, double seconds = 30) {
        for (double t = 0; t < seconds; t += HeadlessPlatform::kStep) {
            if (done()) return true;
            platform.run_frames(1);
        }
        return done();
    }
    // Runs until the spin under way has paid and the wheel is free again.
    bool finish_spin() {
        return run_until([this] { return !find_wheel(world) || !wheel().busy(); });
    }
    int sounds(int effect) {
        const auto& played = get<SONIDOS>("SONIDO").played();
        return static_cast<int>(std::count_if(played.begin(), played.end(),
                                              [&](const PlayedSound& p) { return p.effect == effect; }));
    }
    std::int64_t balance() { return read_balance(store()); }

    static SessionOptions options(const Setup& s) {
        SessionOptions o;
        o.seed = s.seed;
        o.store = s.profile;
        o.clock_start = test_now();
        return o;
    }

    GameSession session;
    World& world;
    HeadlessPlatform platform;
};

}  // namespace zel::testing
