#include "lobby/lobby_general_slot.h"

#include "engine/culture.h"
#include "engine/game_object.h"
#include "engine/wall_clock.h"
#include "engine/world.h"
#include "popups/load_cartel.h"
#include "state/keys.h"
#include "state/pref_store.h"
#include "state/start_steps.h"

namespace zel {

void LOBBY_GENERAL_SLOT::awake() {
    // In awake, before any start: the other controllers read what this seeds.
    PrefStore* store = world().service<PrefStore>();
    if (!store) return;
    const WallClock* clock = world().service<WallClock>();
    const DateTime now = clock ? clock->now() : DateTime{};
    first_launch_ = !store->has(keys::V003);
    run_lobby_start(*store, {kInstalledVersion, true, lobby_start_dates(now, culture_of(world()))});
}

void LOBBY_GENERAL_SLOT::start() {
    if (!first_launch_) return;
    if (GameObject* o = world().find("LOAD_CARTEL")) {
        if (auto* popups = o->get<LOAD_CARTEL>()) popups->go_CARTELES(1, 15);
    }
}

}  // namespace zel
