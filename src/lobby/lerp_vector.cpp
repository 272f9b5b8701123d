/*
 * Draws the angle before shrinking it, so a swing from rest shows 2.5 first and 2.475 a frame
 * later; a new peg adds to what is left.
 */
#include "lobby/lerp_vector.h"

#include "engine/collider.h"
#include "engine/game_object.h"

namespace zel {

void lerpVector::update() {
    if (rb) rb->transform().set_local_euler({0, 0, angulo});
    if (!parar) angulo *= 0.99f;
}

void lerpVector::on_trigger_enter(Collider& other) {
    const std::string& name = other.object().name();
    if (name != oldname) {
        oldname = name;
        angulo += 2.5f;
        parar = false;
    } else {
        parar = true;
    }
}

}  // namespace zel
