/*
 * Drops coins on a repeating timer, which the drop itself replaces once enough have fallen.
 */
#include "bonus/mac_creador.h"

#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/world.h"

namespace zel {

void MAC_CREADOR::start() {
    timer_ = invoke_repeating([this] { drop(); }, 1.0, 0.1);
}

void MAC_CREADOR::drop() {
    if (!moneda) return;
    Random& r = world().random();
    GameObject& coin = world().instantiate(*moneda, &object());
    const float x = r.range_float(0, 1) - 0.5f;
    const float ax = static_cast<float>(r.range_int(-10, 10));
    const float ay = static_cast<float>(r.range_int(-10, 10));
    const float az = static_cast<float>(r.range_int(-10, 10));
    coin.transform().set_local_position({x, -1, -0.45f});
    coin.transform().set_local_euler({ax, ay, az});
    ++count;
    // The new timer's 0.1 s repeat is not reached: its first drop, after 2 s, comes back here and
    // replaces it again. The old one must be cancelled first, or both would drop coins.
    if (count >= 101) {
        timer_.cancel();
        timer_ = invoke_repeating([this] { drop(); }, 2.0, 0.1);
    }
}

}  // namespace zel
