// A 3D affine map (3x3 linear part and a translation), used for world transforms of scene objects.
#pragma once

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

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
    // Inverse of a map whose linear part is invertible; identity otherwise.
    Affine inverse() const;
};
static_assert(sizeof(Affine) == 12 * sizeof(float), "the product reads a map as twelve floats in a row");

#if defined(__SSE2__)
// A map held in four registers, a column in each (the fourth lane is left over), so a chain of products
// keeps its running map out of memory: a map stored in pieces and loaded again at once waits for the
// stores to finish.
struct AffineLanes {
    __m128 cx, cy, cz, t;

    static AffineLanes load(const Affine& m) {
        const float* p = &m.cx.x;
        const __m128 tt = _mm_loadu_ps(p + 8);  // cz.z, t: the last float of the map ends the load
        return {_mm_loadu_ps(p), _mm_loadu_ps(p + 3), _mm_loadu_ps(p + 6),
                _mm_shuffle_ps(tt, tt, _MM_SHUFFLE(3, 3, 2, 1))};
    }
    // Each store's fourth lane is overwritten by the next; the last column goes in two pieces.
    void store(Affine& out) const {
        float* p = &out.cx.x;
        _mm_storeu_ps(p, cx);
        _mm_storeu_ps(p + 3, cy);
        _mm_storeu_ps(p + 6, cz);
        _mm_storel_pi(reinterpret_cast<__m64*>(p + 9), t);
        _mm_store_ss(p + 11, _mm_movehl_ps(t, t));
    }
    // a * b with the same multiplications and additions in the same order as Affine::vector() and
    // point(), three lanes at once: each lane rounds exactly as the plain code does.
    static AffineLanes multiply(const AffineLanes& a, const AffineLanes& b) {
        auto column = [&](__m128 v) {
            const __m128 x = _mm_shuffle_ps(v, v, _MM_SHUFFLE(0, 0, 0, 0));
            const __m128 y = _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1));
            const __m128 z = _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 2, 2, 2));
            return _mm_add_ps(_mm_add_ps(_mm_mul_ps(a.cx, x), _mm_mul_ps(a.cy, y)), _mm_mul_ps(a.cz, z));
        };
        return {column(b.cx), column(b.cy), column(b.cz), _mm_add_ps(column(b.t), a.t)};
    }
};

inline Affine operator*(const Affine& a, const Affine& b) {
    Affine r;
    AffineLanes::multiply(AffineLanes::load(a), AffineLanes::load(b)).store(r);
    return r;
}
#else
inline Affine operator*(const Affine& a, const Affine& b) {
    return {a.vector(b.cx), a.vector(b.cy), a.vector(b.cz), a.point(b.t)};
}
#endif

}  // namespace zel
