/*
 * Decides once, at start, whether to blink: a later change of V0017 neither starts nor stops the
 * timer.
 */
#include "settings/vibreo.h"

#include "engine/render_components.h"
#include "engine/world.h"
#include "state/keys.h"
#include "state/pref_store.h"

namespace zel {

void vibreo::start() {
    const PrefStore* store = world().service<PrefStore>();
    if (store && store->get(keys::V0017) == 9) return;
    invoke_repeating([this] { swap_colour(); }, 0, kPeriod);
}

void vibreo::swap_colour() {
    // Without a sprite only the count moves on.
    if (sprite) sprite->color = count % 2 == 0 ? color2 : color1;
    ++count;
}

}  // namespace zel
