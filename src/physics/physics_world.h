// The 2D physics world of a scene: a Box2D world advanced in fixed steps, the registry of the scene's
// RigidBody2D components, and the hand-out of new contacts to BodyContactListener components.
//
// One fixed step, in this order:
//   1. bodies made since the last step get their Box2D body, placed where their object is
//   2. kinematic and static bodies are moved to where their objects now are
//   3. Box2D steps (forces added since the last step act during this step, then are cleared)
//   4. dynamic bodies write their place and turn back to their objects (z is left alone)
//   5. contacts that began in this step are handed to the listeners of both objects
// The world reaches it as a service (World::service<PhysicsWorld>()); whoever makes it owns it
// (normally a PhysicsStepper component, which also steps it once per frame).
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace zel {

class RigidBody2D;

struct PhysicsWorldDef {
    Vec2 gravity{0, -9.81f};       // world units per second squared
    double fixed_step = 1.0 / 60;  // seconds of game time per step
    int velocity_iterations = 8;
    int position_iterations = 3;
    int max_steps_per_frame = 4;  // a long frame catches up this far at most, then lets the rest go
};
PhysicsWorldDef default_physics_world_def();

class PhysicsWorld {
public:
    explicit PhysicsWorld(const PhysicsWorldDef& def = default_physics_world_def());
    // Every body still registered is let go (it keeps its object and simply stops being simulated).
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec2 gravity() const;
    // Wakes every body, so one that had come to rest feels the new pull.
    void set_gravity(Vec2 g);
    const PhysicsWorldDef& def() const { return def_; }

    // Adds `seconds` of game time and runs as many fixed steps as now fit (at most max_steps_per_frame).
    // In 1/60 s frames with the default step this is exactly one step per frame. Returns the steps run.
    int advance(double seconds);
    void step();
    std::int64_t steps() const { return steps_; }

    // Bodies registered, in the order they joined (which is the order Box2D sees them in).
    const std::vector<RigidBody2D*>& bodies() const { return bodies_; }
    // Bodies being simulated: with a Box2D body, enabled, on an object that is not on its way out; with
    // a tag, only those whose object carries it.
    std::size_t live_bodies(std::string_view tag = {}) const;
    // A hash of the place, turn and speed of every simulated body, for checking that a scripted run
    // comes out the same every time.
    std::uint64_t state_hash() const;

private:
    friend class RigidBody2D;
    struct Box2D;
    void add(RigidBody2D& body);
    void remove(RigidBody2D& body);
    void make_body(RigidBody2D& body);
    void drop_body(RigidBody2D& body);
    void deliver_contacts();

    PhysicsWorldDef def_;
    std::unique_ptr<Box2D> b2_;
    std::vector<RigidBody2D*> bodies_;
    double pending_time_ = 0;
    std::int64_t steps_ = 0;
};

}  // namespace zel
