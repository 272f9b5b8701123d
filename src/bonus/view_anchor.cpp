/*
 * Copies the main camera's x and y to the object at awake and on each update.
 */
#include "bonus/view_anchor.h"

#include "engine/game_object.h"
#include "engine/render_components.h"
#include "engine/world.h"

namespace zel {

void ViewAnchor::follow() {
    if (object().is_template()) return;
    const Camera* cam = world().main_camera();
    if (!cam) return;
    const Vec3 at = cam->object().transform().position();
    Transform& t = object().transform();
    // Local equals world for a root object.
    t.set_local_position({at.x, at.y, t.local_position().z});
}

}  // namespace zel
