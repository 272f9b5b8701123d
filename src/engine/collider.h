// Colliders and trigger sensors, in two separate worlds: 2D (shapes in the XY plane of the object's
// world transform) and 3D (oriented boxes and spheres). A pair of colliders of the same kind, at least
// one of them a trigger, whose layer masks accept each other, raises on_trigger_enter on the components
// of both objects when they start to overlap and on_trigger_exit when they stop. A collider that is
// destroyed or deactivated leaves its pairs without an exit event.
#pragma once

#include <cstdint>

#include "engine/component.h"
#include "engine/math.h"

namespace zel {

class Collider : public Component {
public:
    bool is_trigger = false;
    std::uint32_t category = 1;        // which group this collider is in (one or more bits)
    std::uint32_t mask = 0xffffffffu;  // the groups it reacts to
    virtual bool is_3d() const = 0;

    void on_attach() override;
    void on_detach() override;
    bool accepts(const Collider& o) const { return (category & o.mask) && (o.category & mask); }
};

enum class Shape2D { Box, Circle };
enum class Shape3D { Box, Sphere };

// A 2D collider: a box of `size` or a circle of `radius`, centred at `offset` in the object's frame.
class Collider2D : public Collider {
public:
    Shape2D shape = Shape2D::Box;
    Vec2 size{1, 1};
    float radius = 0.5f;
    Vec2 offset{};
    bool is_3d() const override { return false; }
    std::unique_ptr<Component> clone() const override { return std::make_unique<Collider2D>(*this); }

    // World-space shape: centre, half extents along its two axes (unit vectors) or a radius.
    struct World2D {
        Vec2 center;
        Vec2 axis_x, axis_y;
        Vec2 half;
        float radius;
        bool circle;
    };
    World2D world_shape() const;
    bool contains(Vec2 world_point) const;
};

// A 3D collider: a box of `size` or a sphere of `radius`, centred at `center` in the object's frame.
class Collider3D : public Collider {
public:
    Shape3D shape = Shape3D::Box;
    Vec3 size{1, 1, 1};
    float radius = 0.5f;
    Vec3 center{};
    bool is_3d() const override { return true; }
    std::unique_ptr<Component> clone() const override { return std::make_unique<Collider3D>(*this); }

    struct World3D {
        Vec3 center;
        Vec3 axis[3];
        Vec3 half;
        float radius;
        bool sphere;
    };
    World3D world_shape() const;
};

bool overlaps(const Collider2D::World2D& a, const Collider2D::World2D& b);
bool overlaps(const Collider3D::World3D& a, const Collider3D::World3D& b);

}  // namespace zel
