// The slot screen of one machine, headless, in a game session of its own with a fixed seed.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "bonus/creador_coins.h"
#include "engine/culture.h"
#include "engine/world.h"
#include "platform/headless/headless_platform.h"
#include "popups/load_cartel.h"
#include "scenes/slot_scene.h"
#include "session/game_session.h"
#include "settings/sonidos.h"
#include "slots/premios_slot.h"
#include "slots/slot_1.h"
#include "slots/slot_c.h"
#include "state/balance.h"
#include "state/keys.h"
#include "state/pref_store.h"

namespace zel::testing {

class SlotScreen {
public:
    explicit SlotScreen(int machine, std::int64_t balance = 1000000, std::uint64_t seed = 7)
        : session(seeded(seed)),
          store(session.store()),
          culture(session.culture()),
          world(session.world()),
          platform(world) {
        store.set(keys::V0017, machine);
        store.set(keys::V003, 1);
        store.set(keys::V0021, 1);
        store.set(keys::AVISO, true);  // a player who has accepted the privacy notice
        write_balance(store, balance);
        world.load_scene(kSlotScene);
        platform.run_seconds(0.5);  // start steps and the reels' first fill
    }

    template <class T>
    T& get(const char* object) {
        GameObject* o = world.find(object);
        EXPECT_NE(o, nullptr) << object;
        T* c = o ? o->get<T>() : nullptr;
        EXPECT_NE(c, nullptr) << object;
        return *c;
    }
    SLOT_1& slot() { return get<SLOT_1>("SLOT"); }
    SLOT_C& slotc() { return get<SLOT_C>("SLOTS"); }
    std::int64_t balance() const { return read_balance(store); }

    // Forces the next spin's window, asks for a spin and runs until the controls come back (or `limit`
    // seconds pass). Returns false when the spin did not finish.
    bool spin(const std::vector<int>& window = {}, double limit = 120) {
        if (!window.empty()) {
            const std::string why = slot().force_window(window);
            EXPECT_EQ(why, "");
        }
        slotc().spin();
        return run_until_idle(limit);
    }
    // Runs frames until `done` holds; false when `limit` seconds pass first.
    bool run_until(const std::function<bool()>& done, double limit = 60) {
        for (double t = 0; t < limit; t += HeadlessPlatform::kStep) {
            if (done()) return true;
            platform.run_frames(1);
        }
        return done();
    }
    bool run_until_idle(double limit = 120) {
        for (double t = 0; t < limit; t += HeadlessPlatform::kStep) {
            platform.run_frames(1);
            if (!slotc().SPIN_BOO && !slot().girando) return true;
        }
        return false;
    }

    static SessionOptions seeded(std::uint64_t seed) {
        SessionOptions o;
        o.seed = seed;
        return o;
    }

    GameSession session;
    PrefStore& store;
    const Culture& culture;
    World& world;
    HeadlessPlatform platform;
};

}  // namespace zel::testing
