// A 2D rigid body for its object, in the scene's PhysicsWorld. The body works in the XY plane of the
// world: a dynamic body moves its object (place and turn about z; the object's z stays as it is), while
// a kinematic or static body follows its object. The shape is the object's Collider2D when it has one
// (box or circle, with its offset), else the body's own; either is scaled by the object's scale as it
// is when the body is made. The body is made lazily, at the first step after the object joined the
// world or at the first push, whichever comes first, so whoever copies a template can place the copy
// before it starts to move. It goes with its object.
#pragma once

#include <cstdint>

#include "engine/affine.h"
#include "engine/collider.h"
#include "engine/component.h"
#include "engine/math.h"

class b2Body;

namespace zel {

class PhysicsWorld;

enum class BodyType2D { Static, Kinematic, Dynamic };

class RigidBody2D : public ComponentOf<RigidBody2D> {
public:
    ~RigidBody2D() override;

    // Scene data, read when the body is made.
    BodyType2D type = BodyType2D::Dynamic;
    float mass = 1;  // kg; the shape's density is worked out from it
    float linear_damping = 0;
    float angular_damping = 0;
    float gravity_scale = 1;
    float angular_velocity = 0;  // degrees per second at the start
    bool fixed_rotation = false;
    bool is_sensor = false;       // overlaps are reported, nothing is pushed
    std::uint16_t category = 1;   // which groups the body is in
    std::uint16_t mask = 0xffff;  // which groups it touches
    // The body's own shape, used when the object has no Collider2D.
    Shape2D shape = Shape2D::Circle;
    float radius = 0.5f;
    Vec2 size{1, 1};
    Vec2 offset{};

    // A force in world units (newtons), acting through the centre during the next fixed step.
    void add_force(Vec2 force);
    // A change of momentum at once (kg units per second).
    void add_impulse(Vec2 impulse);
    Vec2 velocity() const;
    void set_velocity(Vec2 v);
    // Moves the body to where its object now is (after game code placed a dynamic body's object).
    void move_to_object();
    // Stops simulating the body at once (it stays attached to its object, which keeps its place).
    void stop();
    bool has_body() const { return live_.body != nullptr; }
    bool simulated() const;

    void awake() override;
    void start() override;
    void on_destroy() override;

private:
    friend class PhysicsWorld;
    // What the body is doing now. A copy of the component (a template's copy) starts with none of it.
    struct Live {
        Live() = default;
        Live(const Live& /*other*/) {}
        Live& operator=(const Live& /*other*/) { return *this; }
        PhysicsWorld* physics = nullptr;
        b2Body* body = nullptr;
        Vec2 pending_force{}, pending_impulse{}, pending_velocity{};
        bool has_pending_velocity = false;
        bool stopped = false;
        // The object's world turn when the body was made; the body's turn is applied on top of it about
        // the world's z axis, so a tilted coin stays tilted while it spins.
        Quat base_rotation{};
        float base_angle = 0;  // radians
        float written_angle = 0;
        Vec2 last_pose{};  // kinematic and static bodies: where their object was at the last step
        float last_angle = 0;
        // The last pose read from the object, good while its world matrix is the one it was read from
        // (the matrix's serial moves whenever a place, turn or scale up the chain changed).
        mutable bool has_read = false;
        mutable std::uint64_t read_serial = 0;
        mutable Vec2 read_at{};
        mutable float read_angle = 0;
    };

    bool join();         // registers with the scene's physics world; false when there is none
    bool ensure_body();  // makes the Box2D body now when it has none
    void read_pose(Vec2& at, float& radians) const;
    // Writes the body's place and turn to its object; `parent` is the parent's world map (identity for a
    // root) and `parent_inverse` its inverse, worked out once for the bodies sharing a parent.
    void write_pose(const Affine& parent, const Affine& parent_inverse);
    bool wants_simulation() const;

    Live live_;
};

}  // namespace zel
