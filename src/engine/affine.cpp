#include "engine/affine.h"

#include <cmath>

namespace zel {

Affine Affine::inverse() const {
    // Rows of the inverse are the cross products of the columns over the determinant.
    auto cross = [](Vec3 a, Vec3 b) {
        return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    };
    Vec3 r0 = cross(cy, cz), r1 = cross(cz, cx), r2 = cross(cx, cy);
    float det = cx.dot(r0);
    if (std::fabs(det) < 1e-12f) return {};
    float inv = 1.0f / det;
    r0 = r0 * inv;
    r1 = r1 * inv;
    r2 = r2 * inv;
    Affine out{{r0.x, r1.x, r2.x}, {r0.y, r1.y, r2.y}, {r0.z, r1.z, r2.z}, {}};
    Vec3 nt = out.vector(t);
    out.t = {-nt.x, -nt.y, -nt.z};
    return out;
}

}  // namespace zel
