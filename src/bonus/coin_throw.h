// How every coin of a shower is made: a copy of a coin template, placed, turned about the screen's
// normal, parented, scaled, and pushed by two forces along the thrower's up and right directions.
#pragma once

#include <optional>

#include "engine/math.h"

namespace zel {

class GameObject;
class World;

struct CoinThrow {
    Vec3 position;                 // in the parent's frame, or the world's when `world_position` is set
    bool world_position = false;   // placed in the world first, then parented where it stands
    GameObject* parent = nullptr;  // none: a root object of the scene
    float turn = 0;                // degrees about the screen's normal
    std::optional<float> scale;    // local scale on all three axes; none keeps the template's
    float up = 0, right = 0;       // the two forces, along the thrower's up and right
};

// Makes the coin and gives its body the forces; the copy is returned (nullptr without a template). The
// thrower's world turn fixes what up and right mean.
GameObject* throw_coin(World& world, const GameObject* coin_template, const GameObject& thrower,
                       const CoinThrow& t);

}  // namespace zel
