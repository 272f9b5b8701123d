#include "display/spark_emitter.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/world.h"

namespace zel {

void Spark::update() {
    const float dt = world().clock().delta_time();
    age += dt;
    if (age >= lifetime) {
        object().set_active(false);
        return;
    }
    Transform& t = object().transform();
    Vec3 p = t.local_position();
    p.x += velocity.x * dt;
    p.y += velocity.y * dt;
    t.set_local_position(p);
    velocity.y -= gravity * dt;
    if (auto* s = object().get<SpriteRenderer>()) {
        const float left = 1 - age / lifetime;
        s->color.a = birth_alpha * left;
        s->size = birth_size * (0.5f + 0.5f * left);
    }
}

void SparkEmitter::emit(int count) {
    for (int i = 0; i < count; ++i) {
        GameObject* spark = nullptr;
        int flying = 0;
        for (GameObject* child : object().children()) {
            if (!child->get<Spark>()) continue;
            if (child->active_self()) {
                ++flying;
            } else if (!spark) {
                spark = child;
            }
        }
        if (!spark) {
            if (flying >= max_sparks) return;
            spark = &world().create("spark", &object());
            spark->add<SpriteRenderer>();
            spark->add<Spark>();
        }
        auto& s = *spark->get<SpriteRenderer>();
        s.sprite = sprite;
        s.color = color;
        s.size = {size, size};
        s.order = order;
        s.material = "glow";
        auto& p = *spark->get<Spark>();
        const float angle = random_.range_float(angle_min, angle_max) * kDegToRad;
        const float speed = random_.range_float(speed_min, speed_max);
        p.velocity = {speed * std::cos(angle), speed * std::sin(angle)};
        p.gravity = gravity;
        p.age = 0;
        p.lifetime = lifetime > 0 ? lifetime : 0.01f;
        p.birth_size = {size, size};
        p.birth_alpha = color.a;
        spark->transform().set_local_position({0, 0, -0.01f});
        spark->set_active(true);
    }
}

int SparkEmitter::live() const {
    int n = 0;
    for (const GameObject* child : object().children())
        n += child->get<Spark>() && child->active_self() ? 1 : 0;
    return n;
}

}  // namespace zel
