#include "physics/physics_stepper.h"

#include "engine/game_object.h"
#include "engine/world.h"

namespace zel {

void PhysicsStepper::on_attach() {
    if (object().is_template() || physics_) return;
    physics_ = std::make_unique<PhysicsWorld>(def_);
    world().set_service<PhysicsWorld>(physics_.get());
}

void PhysicsStepper::update() {
    if (!physics_) return;
    // The game clock's own total, so a float frame length never lets the fixed steps drift.
    const double now = world().clock().time();
    const double dt = last_time_ < 0 ? world().clock().delta_time() : now - last_time_;
    last_time_ = now;
    physics_->advance(dt);
}

void PhysicsStepper::on_destroy() {
    if (!physics_) return;
    if (world().service<PhysicsWorld>() == physics_.get()) world().set_service<PhysicsWorld>(nullptr);
    physics_.reset();
}

}  // namespace zel
