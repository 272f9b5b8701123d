/*
 * Poses the gift box from its state and the time since that state was set. update() works out
 * picture, tilt and scale afresh from the rest pose, so nothing adds up between updates.
 */
#include "popups/gift_box.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/world.h"

namespace zel {

void GiftBox::set_state(int state) {
    STATE = std::clamp(state, 0, 2);
    // Setting the same state again also restarts its movement from zero.
    state_since_ = world().clock().time();
}

void GiftBox::update() {
    if (picture) picture->sprite = pictures[static_cast<std::size_t>(std::clamp(STATE, 0, 2))];
    const auto t = static_cast<float>(world().clock().time() - state_since_);
    Transform& tr = object().transform();
    if (STATE == 1) {
        // Shakes and swells as the lid comes off.
        const float shake = 7.0f * std::sin(t * 40.0f) * std::max(0.0f, 1.0f - t);
        // Reaches 1.12 after a quarter of a second and holds it; the bounce of state 2 starts at
        // 1.12 too, so the size does not jump.
        const float swell = 1.0f + 0.12f * std::min(t * 4.0f, 1.0f);
        tr.set_local_euler({0, 0, shake});
        tr.set_local_scale({rest_scale.x * swell, rest_scale.y * swell, rest_scale.z});
    } else if (STATE == 2) {
        // Settles back with a small bounce.
        const float bounce = 1.0f + 0.12f * std::exp(-6.0f * t) * std::cos(t * 18.0f);
        tr.set_local_euler({0, 0, 0});
        tr.set_local_scale({rest_scale.x * bounce, rest_scale.y * bounce, rest_scale.z});
    } else {
        tr.set_local_euler({0, 0, 0});
        tr.set_local_scale(rest_scale);
    }
}

void GiftBox::inspect(FieldList& out) const {
    out.add("STATE", STATE);
}

}  // namespace zel
