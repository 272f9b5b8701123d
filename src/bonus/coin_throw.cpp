/*
 * Builds one coin from a CoinThrow in a fixed order: copy the template, place and turn it, scale
 * it, then push its body if it has one.
 */
#include "bonus/coin_throw.h"

#include "engine/game_object.h"
#include "engine/world.h"
#include "physics/rigid_body_2d.h"

namespace zel {

GameObject* throw_coin(World& world, const GameObject* coin_template, const GameObject& thrower,
                       const CoinThrow& t) {
    if (!coin_template) return nullptr;
    GameObject& coin = world.instantiate(*coin_template);
    Transform& tr = coin.transform();
    const Quat turn = Quat::axis_angle({0, 0, 1}, t.turn);
    // The order of parenting and placing decides the frame: here the pose is set on the root copy
    // and kept through parenting, while the other branch parents first so the same numbers count
    // in the parent's frame.
    if (t.world_position) {
        tr.set_local_position(t.position);
        tr.set_local_rotation(turn * tr.local_rotation());
        if (t.parent) coin.set_parent(t.parent, true);
    } else {
        if (t.parent) coin.set_parent(t.parent);
        tr.set_local_position(t.position);
        tr.set_local_rotation(turn * tr.local_rotation());
    }
    if (t.scale) tr.set_local_scale({*t.scale, *t.scale, *t.scale});
    if (auto* body = coin.get<RigidBody2D>()) {
        const Quat q = thrower.transform().rotation();
        // Only the x and y of the turned axes are used: a thrower turned 90 degrees about z has up
        // (-1, 0), so an up force of 20 pushes by (-20, 0).
        const Vec3 up = q.rotate({0, 1, 0}), right = q.rotate({1, 0, 0});
        body->add_force(Vec2{up.x, up.y} * t.up + Vec2{right.x, right.y} * t.right);
    }
    return &coin;
}

}  // namespace zel
