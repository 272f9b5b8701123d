/*
 * Schedules a single move; the position is read when it fires, not at start.
 */
#include "lobby/change_z.h"

#include "engine/game_object.h"

namespace zel {

void changeZ::start() {
    invoke(
        [this] {
            Vec3 p = object().transform().local_position();
            p.z = -5;
            object().transform().set_local_position(p);
        },
        1.0);
}

}  // namespace zel
