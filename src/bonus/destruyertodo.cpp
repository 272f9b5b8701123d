/*
 * Both kinds of contact lead to one routine that stops, counts and destroys the other object.
 */
#include "bonus/destruyertodo.h"

#include "engine/collider.h"
#include "engine/game_object.h"
#include "engine/world.h"
#include "physics/rigid_body_2d.h"

namespace zel {

void destruyertodo::take(GameObject& other) {
    // Destruction waits for the frame's end, so an object can be reported again before then; this
    // keeps it from being counted twice.
    if (&other == &object() || other.pending_destroy()) return;
    if (auto* body = other.get<RigidBody2D>()) body->stop();
    ++destroyed_;
    world().destroy(other);
}

void destruyertodo::on_body_contact(RigidBody2D& /*self*/, RigidBody2D& other) {
    take(other.object());
}

void destruyertodo::on_trigger_enter(Collider& other) {
    take(other.object());
}

}  // namespace zel
