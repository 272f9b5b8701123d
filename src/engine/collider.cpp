/*
 * Turns colliders into world-space shapes and tests two shapes of the same dimension for overlap.
 * world_shape() reads the object's world matrix when called, so its result is a snapshot that goes
 * stale once the transform changes. overlaps() picks its test from the shape flags: centre
 * distance for two round shapes, the closest point of the box for a mixed pair, separating axes
 * for two boxes. Limits are inclusive, so shapes that just touch overlap.
 */
#include "engine/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/world.h"

namespace zel {

void Collider::on_attach() {
    world().register_collider(*this);
}
void Collider::on_detach() {
    world().unregister_collider(*this);
}

namespace {

Vec2 xy(Vec3 v) {
    return {v.x, v.y};
}
float dot2(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
float len2(Vec2 a) {
    return std::sqrt(dot2(a, a));
}
// The fallback avoids dividing by zero when an axis is scaled to nothing; the half extent along it
// is then practically zero too.
Vec2 unit2(Vec2 a, Vec2 fallback) {
    float l = len2(a);
    return l > 1e-9f ? Vec2{a.x / l, a.y / l} : fallback;
}
Vec3 unit3(Vec3 a, Vec3 fallback) {
    float l = a.length();
    return l > 1e-9f ? a * (1.0f / l) : fallback;
}
Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

}  // namespace

Collider2D::World2D Collider2D::world_shape() const {
    const Affine& m = object().transform().world_matrix();
    World2D w{};
    w.center = xy(m.point({offset.x, offset.y, 0}));
    Vec2 ax = xy(m.cx), ay = xy(m.cy);
    // Lengths are taken after z is dropped, so a box turned out of the XY plane narrows: size.x 2
    // turned 60 degrees about Y has sx 0.5 and half.x 0.5.
    float sx = len2(ax), sy = len2(ay);
    w.axis_x = unit2(ax, {1, 0});
    w.axis_y = unit2(ay, {0, 1});
    w.circle = shape == Shape2D::Circle;
    w.half = {size.x * 0.5f * sx, size.y * 0.5f * sy};
    // A circle stays a circle under uneven scale by taking the larger one: radius 0.5 scaled 2 by
    // 3 gives 1.5.
    w.radius = radius * std::max(sx, sy);
    return w;
}

bool Collider2D::contains(Vec2 p) const {
    World2D w = world_shape();
    Vec2 d = p - w.center;
    if (w.circle) return dot2(d, d) <= w.radius * w.radius;
    return std::fabs(dot2(d, w.axis_x)) <= w.half.x && std::fabs(dot2(d, w.axis_y)) <= w.half.y;
}

Collider3D::World3D Collider3D::world_shape() const {
    const Affine& m = object().transform().world_matrix();
    World3D w{};
    w.center = m.point(center);
    float sx = m.cx.length(), sy = m.cy.length(), sz = m.cz.length();
    w.sphere = shape == Shape3D::Sphere;
    // A sphere has no sides: its axes are never read, so they stay the world's.
    if (w.sphere) {
        w.axis[0] = {1, 0, 0}, w.axis[1] = {0, 1, 0}, w.axis[2] = {0, 0, 1};
    } else {
        w.axis[0] = unit3(m.cx, {1, 0, 0});
        w.axis[1] = unit3(m.cy, {0, 1, 0});
        w.axis[2] = unit3(m.cz, {0, 0, 1});
    }
    w.half = {size.x * 0.5f * sx, size.y * 0.5f * sy, size.z * 0.5f * sz};
    w.radius = radius * std::max({sx, sy, sz});
    return w;
}

namespace {

using W2 = Collider2D::World2D;
using W3 = Collider3D::World3D;

// Projection radius of a box onto an axis.
float box_extent(const W2& b, Vec2 axis) {
    // Half extents 1 by 1 seen along a diagonal give 0.707 + 0.707, about 1.414.
    return b.half.x * std::fabs(dot2(b.axis_x, axis)) + b.half.y * std::fabs(dot2(b.axis_y, axis));
}

bool box_box_2d(const W2& a, const W2& b) {
    Vec2 d = b.center - a.center;
    // One axis with a gap proves the boxes apart; overlap needs all four to fail.
    for (Vec2 axis : {a.axis_x, a.axis_y, b.axis_x, b.axis_y}) {
        if (std::fabs(dot2(d, axis)) > box_extent(a, axis) + box_extent(b, axis)) return false;
    }
    return true;
}

bool circle_box_2d(const W2& c, const W2& b) {
    Vec2 d = c.center - b.center;
    // Clamping gives the box point nearest the circle's centre: with half.x 1 and the centre 3
    // along the axis, lx is 1 and the gap 2. A centre inside the box is its own closest point, so
    // the distance is zero. Half extents must not be negative, as std::clamp needs ordered bounds.
    float lx = std::clamp(dot2(d, b.axis_x), -b.half.x, b.half.x);
    float ly = std::clamp(dot2(d, b.axis_y), -b.half.y, b.half.y);
    Vec2 closest = b.center + b.axis_x * lx + b.axis_y * ly;
    Vec2 e = c.center - closest;
    return dot2(e, e) <= c.radius * c.radius;
}

float box_extent(const W3& b, Vec3 axis) {
    return b.half.x * std::fabs(b.axis[0].dot(axis)) + b.half.y * std::fabs(b.axis[1].dot(axis)) +
           b.half.z * std::fabs(b.axis[2].dot(axis));
}

bool box_box_3d(const W3& a, const W3& b) {
    Vec3 d = b.center - a.center;
    auto separated = [&](Vec3 axis) {
        float l = axis.length();
        if (l < 1e-6f) return false;  // parallel edges: covered by the face axes
        axis = axis * (1.0f / l);
        return std::fabs(d.dot(axis)) > box_extent(a, axis) + box_extent(b, axis);
    };
    for (int i = 0; i < 3; ++i) {
        if (separated(a.axis[i]) || separated(b.axis[i])) return false;
    }
    // Boxes can be apart edge to edge with no gap along any face axis, so the nine edge cross
    // products are tried too.
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (separated(cross(a.axis[i], b.axis[j]))) return false;
        }
    }
    return true;
}

bool sphere_box_3d(const W3& s, const W3& b) {
    Vec3 d = s.center - b.center;
    Vec3 closest = b.center;
    float half[3] = {b.half.x, b.half.y, b.half.z};
    for (int i = 0; i < 3; ++i)
        closest = closest + b.axis[i] * std::clamp(d.dot(b.axis[i]), -half[i], half[i]);
    Vec3 e = s.center - closest;
    return e.dot(e) <= s.radius * s.radius;
}

}  // namespace

bool overlaps(const W2& a, const W2& b) {
    if (a.circle && b.circle) {
        Vec2 d = a.center - b.center;
        float r = a.radius + b.radius;
        return dot2(d, d) <= r * r;
    }
    if (a.circle) return circle_box_2d(a, b);
    // Swapped because circle_box_2d takes the circle first; overlap is symmetric, so the answer
    // holds for both orders.
    if (b.circle) return circle_box_2d(b, a);
    return box_box_2d(a, b);
}

bool overlaps(const W3& a, const W3& b) {
    if (a.sphere && b.sphere) {
        Vec3 d = a.center - b.center;
        float r = a.radius + b.radius;
        return d.dot(d) <= r * r;
    }
    if (a.sphere) return sphere_box_3d(a, b);
    if (b.sphere) return sphere_box_3d(b, a);
    return box_box_3d(a, b);
}

}  // namespace zel
