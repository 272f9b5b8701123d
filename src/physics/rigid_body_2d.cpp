/*
 * Ties a component's life to its Box2D body and converts poses between the two. awake() registers
 * with the physics world and start() tries again if that found none. Pushes go straight to the
 * Box2D body when ensure_body() can supply one, and otherwise wait in live_ until
 * PhysicsWorld::make_body() applies them.
 */
#include "physics/rigid_body_2d.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/game_object.h"
#include "engine/world.h"
#include "physics/physics_world.h"

namespace zel {
namespace {

// Equals the inverse for a unit quaternion, which is what write_pose() needs to take out the
// parent's turn.
Quat conjugate(Quat q) {
    return {-q.x, -q.y, -q.z, q.w};
}

// Degrees in [0, 360) to radians in (-pi, pi].
float to_radians(float degrees) {
    // fmod keeps the sign, so both ends need a correction: 270 becomes -90 and -190 becomes 170.
    float d = std::fmod(degrees, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d * kDegToRad;
}

}  // namespace

// Does nothing after on_destroy(), since remove() has already cleared live_.physics.
RigidBody2D::~RigidBody2D() {
    if (live_.physics) live_.physics->remove(*this);
}

void RigidBody2D::awake() {
    join();
}

void RigidBody2D::start() {
    if (!live_.physics) join();
}

void RigidBody2D::on_destroy() {
    if (live_.physics) live_.physics->remove(*this);
}

bool RigidBody2D::join() {
    if (live_.physics) return true;
    if (object().is_template()) return false;
    PhysicsWorld* physics = world().service<PhysicsWorld>();
    if (!physics) return false;
    physics->add(*this);
    return true;
}

// The body takes the object's pose at this moment, so a dynamic body's object that is placed after
// the first push needs move_to_object().
bool RigidBody2D::ensure_body() {
    if (live_.body) return true;
    if (live_.stopped || !join()) return false;
    live_.physics->make_body(*this);
    return live_.body != nullptr;
}

bool RigidBody2D::wants_simulation() const {
    return !live_.stopped && active_and_enabled() && !object().pending_destroy();
}

bool RigidBody2D::simulated() const {
    return live_.body && live_.body->IsEnabled();
}

void RigidBody2D::add_force(Vec2 f) {
    if (ensure_body()) {
        live_.body->ApplyForceToCenter({f.x, f.y}, true);
    } else {
        // Waiting forces and impulses add up, whereas a waiting velocity is replaced by the latest
        // one.
        live_.pending_force = live_.pending_force + f;
    }
}

void RigidBody2D::add_impulse(Vec2 impulse) {
    if (ensure_body()) {
        live_.body->ApplyLinearImpulseToCenter({impulse.x, impulse.y}, true);
    } else {
        live_.pending_impulse = live_.pending_impulse + impulse;
    }
}

Vec2 RigidBody2D::velocity() const {
    if (!live_.body) return live_.has_pending_velocity ? live_.pending_velocity : Vec2{};
    const b2Vec2 v = live_.body->GetLinearVelocity();
    return {v.x, v.y};
}

void RigidBody2D::set_velocity(Vec2 v) {
    if (ensure_body()) {
        live_.body->SetLinearVelocity({v.x, v.y});
    } else {
        live_.pending_velocity = v;
        live_.has_pending_velocity = true;
    }
}

// Resets the turn baseline along with the body, so write_pose() measures later spin from the new
// rotation. The velocity is kept.
void RigidBody2D::move_to_object() {
    if (!live_.body) return;
    Vec2 at;
    float angle = 0;
    read_pose(at, angle);
    live_.body->SetTransform({at.x, at.y}, angle);
    live_.base_rotation = object().transform().rotation();
    live_.base_angle = angle;
    live_.written_angle = angle;
    live_.last_pose = at;
    live_.last_angle = angle;
}

void RigidBody2D::stop() {
    // The flag makes wants_simulation() false, so the next step() does not enable the body again.
    live_.stopped = true;
    if (live_.body) live_.body->SetEnabled(false);
}

void RigidBody2D::read_pose(Vec2& at, float& radians) const {
    const Transform& t = object().transform();
    const Vec3 p = t.world_matrix().t;
    // An unchanged matrix serial saves the Euler conversion for objects that stay still.
    if (live_.has_read && live_.read_serial == t.world_matrix_serial()) {
        at = live_.read_at;
        radians = live_.read_angle;
        return;
    }
    at = {p.x, p.y};
    radians = to_radians(t.rotation().to_euler().z);
    live_.has_read = true;
    live_.read_serial = t.world_matrix_serial();
    live_.read_at = at;
    live_.read_angle = radians;
}

void RigidBody2D::write_pose(const Affine& parent_map, const Affine& parent_inverse) {
    const b2Vec2 p = live_.body->GetPosition();
    const float angle = live_.body->GetAngle();
    Transform& t = object().transform();
    // An unchanged angle leaves the object's rotation untouched, so rounding does not build up in
    // it.
    if (angle != live_.written_angle) {
        // Only the turn since the baseline is added: from a base of 30 degrees to 75 it is 45,
        // applied about the world's z after base_rotation.
        const Quat world_turn =
            Quat::axis_angle({0, 0, 1}, (angle - live_.base_angle) * kRadToDeg) * live_.base_rotation;
        GameObject* parent = object().parent();
        t.set_local_rotation(parent ? conjugate(parent->transform().rotation()) * world_turn : world_turn);
        live_.written_angle = angle;
    }
    // The object's present world z goes through the parent's inverse together with the new x and
    // y, so depth holds even under a tilted parent.
    const float z = parent_map.point(t.local_position()).z;
    t.set_local_position(parent_inverse.point({p.x, p.y, z}));
}

}  // namespace zel
