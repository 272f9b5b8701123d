#include "settings/vibracion.h"

#include "engine/vibrator.h"
#include "engine/world.h"
#include "state/keys.h"
#include "state/pref_store.h"

namespace zel {

void vibrar(World& world, int milliseconds) {
    // Only while the player's vibration setting is on.
    const PrefStore* store = world.service<PrefStore>();
    if (!store || store->get(keys::V0035) != 1) return;
    if (Vibrator* v = world.service<Vibrator>()) v->vibrate(milliseconds);
}

}  // namespace zel
