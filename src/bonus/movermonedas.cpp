/*
 * Both contact kinds set the other object's local z and leave its x and y alone.
 */
#include "bonus/movermonedas.h"

#include "engine/collider.h"
#include "engine/game_object.h"
#include "physics/rigid_body_2d.h"

namespace zel {

namespace {

void lift(GameObject& coin) {
    {
        Vec3 v = coin.transform().local_position();
        v.z = -1.5f;
        coin.transform().set_local_position(v);
    }
}

}  // namespace

void movermonedas::on_body_contact(RigidBody2D& /*self*/, RigidBody2D& other) {
    lift(other.object());
}

void movermonedas::on_trigger_enter(Collider& other) {
    lift(other.object());
}

}  // namespace zel
