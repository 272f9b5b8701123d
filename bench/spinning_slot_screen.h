// The headless slot screen of one machine with its wheels turning and held turning (an existing
// player with a large balance, so no first-launch popup and no shortage of coins): the scene the
// frame benchmarks measure.
#pragma once

#include "engine/world.h"
#include "platform/headless/headless_platform.h"
#include "scenes/slot_scene.h"
#include "session/game_session.h"
#include "slots/slot_c.h"
#include "state/balance.h"
#include "state/keys.h"
#include "state/pref_store.h"

namespace zel::bench {

struct SpinningSlotScreen {
    explicit SpinningSlotScreen(int machine)
        : store(session.store()), world(session.world()), platform(world) {
        store.set(keys::V0017, machine);
        store.set(keys::V003, 1);  // an existing player: the lobby does not seed a first launch
        write_balance(store, 1'000'000'000);
        world.load_scene(kSlotScene);
        platform.run_frames(30);
        slotc = world.find("SLOTS")->get<SLOT_C>();
        slotc->SPIN_HOLD = true;
        slotc->spin();
    }
    GameSession session;
    PrefStore& store;
    World& world;
    HeadlessPlatform platform;
    SLOT_C* slotc = nullptr;
};

}  // namespace zel::bench
