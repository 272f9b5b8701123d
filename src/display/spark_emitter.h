// Sparks: small pictures thrown out of an object that fly, fall and fade. A cheap burst effect for the
// HUD, not a general particle system: each spark is a child object of the emitter holding a Spark, and
// sparks that have faded stay as inactive children and are reused by the next burst.
#pragma once

#include <cstdint>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/random.h"
#include "engine/render_components.h"

namespace zel {

// One spark in flight; it deactivates its object when its time is up.
class Spark : public ComponentOf<Spark> {
public:
    void update() override;

    Vec2 velocity{};     // world units per second
    float gravity = 0;   // world units per second squared, pulling down
    float age = 0;       // seconds since it was thrown
    float lifetime = 1;  // seconds
    Vec2 birth_size{};   // world units; it shrinks to half by the end
    float birth_alpha = 1;
};

class SparkEmitter : public ComponentOf<SparkEmitter> {
public:
    // Throws `count` sparks from the emitter's position (fewer when max_sparks are already flying).
    void emit(int count);
    // Sparks flying now.
    int live() const;

    SpriteRef sprite;
    Color color{1, 1, 1, 1};
    float size = 0.16f;                        // world units at birth
    float lifetime = 0.8f;                     // seconds
    float speed_min = 0.5f, speed_max = 1.4f;  // world units per second
    float angle_min = 20, angle_max = 160;     // degrees from the +x axis; 90 throws straight up
    float gravity = 2.0f;
    int order = 40;
    int max_sparks = 24;

private:
    // Its own generator, so a burst never shifts the numbers the game's rules draw.
    Random random_{0x5350524B};
};

}  // namespace zel
