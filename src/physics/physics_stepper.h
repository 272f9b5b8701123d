// The component that gives a scene its physics: it makes a PhysicsWorld as soon as it is added, offers
// it to the scene's behaviours as the world's PhysicsWorld service, advances it by each frame's game
// time during its update (one fixed step per 1/60 s frame), and ends it with its object. Put it on an
// object made before the behaviours that push bodies around, so that a frame's step comes first.
#pragma once

#include <memory>

#include "engine/component.h"
#include "physics/physics_world.h"

namespace zel {

class PhysicsStepper : public ComponentOf<PhysicsStepper> {
public:
    explicit PhysicsStepper(const PhysicsWorldDef& def = default_physics_world_def()) : def_(def) {}
    // A copy makes its own world when it is attached.
    PhysicsStepper(const PhysicsStepper& other) : ComponentOf<PhysicsStepper>(other), def_(other.def_) {}
    PhysicsStepper& operator=(const PhysicsStepper&) = delete;

    PhysicsWorld* physics() const { return physics_.get(); }

    void on_attach() override;
    void update() override;
    void on_destroy() override;

private:
    PhysicsWorldDef def_;
    std::unique_ptr<PhysicsWorld> physics_;
    double last_time_ = -1;
};

}  // namespace zel
