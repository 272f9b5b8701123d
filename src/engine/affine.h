// A 3D affine map (3x3 linear part and a translation), used for world transforms of scene objects.
#pragma once

#include "engine/math.h"

namespace zel {

struct Affine {
    // Columns of the linear part, then the translation.
    Vec3 cx{1, 0, 0}, cy{0, 1, 0}, cz{0, 0, 1}, t{0, 0, 0};

    static Affine trs(Vec3 pos, Quat rot, Vec3 scale) {
        // Most objects are not turned: skip the rotations (the result is the same, bit for bit).
        if (rot.x == 0 && rot.y == 0 && rot.z == 0 && rot.w == 1)
            return {{scale.x, 0, 0}, {0, scale.y, 0}, {0, 0, scale.z}, pos};
        return {rot.rotate({scale.x, 0, 0}), rot.rotate({0, scale.y, 0}), rot.rotate({0, 0, scale.z}), pos};
    }
    Vec3 point(Vec3 p) const { return cx * p.x + cy * p.y + cz * p.z + t; }
    Vec3 vector(Vec3 v) const { return cx * v.x + cy * v.y + cz * v.z; }
    friend Affine operator*(const Affine& a, const Affine& b) {
        return {a.vector(b.cx), a.vector(b.cy), a.vector(b.cz), a.point(b.t)};
    }
    // Inverse of a map whose linear part is invertible; identity otherwise.
    Affine inverse() const;
};

}  // namespace zel
