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
    friend Affine operator*(const Affine& a, const Affine& b) {
#if defined(__SSE2__)
        // The same multiplications and additions in the same order as vector() and point(), three
        // lanes at once: each lane rounds exactly as the plain code does, so every bit agrees.
        const float* pa = &a.cx.x;
        const __m128 c0 = _mm_loadu_ps(pa);      // cx, then cy.x in the lane left over
        const __m128 c1 = _mm_loadu_ps(pa + 3);  // cy
        const __m128 c2 = _mm_loadu_ps(pa + 6);  // cz
        const __m128 tt = _mm_loadu_ps(pa + 8);  // cz.z, t: the last float of the map ends the load
        const __m128 c3 = _mm_shuffle_ps(tt, tt, _MM_SHUFFLE(3, 3, 2, 1));
        const float* pb = &b.cx.x;
        auto column = [&](__m128 v) {
            const __m128 x = _mm_shuffle_ps(v, v, _MM_SHUFFLE(0, 0, 0, 0));
            const __m128 y = _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1));
            const __m128 z = _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 2, 2, 2));
            return _mm_add_ps(_mm_add_ps(_mm_mul_ps(c0, x), _mm_mul_ps(c1, y)), _mm_mul_ps(c2, z));
        };
        const __m128 r0 = column(_mm_loadu_ps(pb));
        const __m128 r1 = column(_mm_loadu_ps(pb + 3));
        const __m128 r2 = column(_mm_loadu_ps(pb + 6));
        const __m128 bt = _mm_loadu_ps(pb + 8);
        const __m128 r3 = _mm_add_ps(column(_mm_shuffle_ps(bt, bt, _MM_SHUFFLE(3, 3, 2, 1))), c3);
        // Each store's fourth lane is overwritten by the next; the last column goes in two pieces.
        Affine r;
        float* pr = &r.cx.x;
        _mm_storeu_ps(pr, r0);
        _mm_storeu_ps(pr + 3, r1);
        _mm_storeu_ps(pr + 6, r2);
        _mm_storel_pi(reinterpret_cast<__m64*>(pr + 9), r3);
        _mm_store_ss(pr + 11, _mm_movehl_ps(r3, r3));
        return r;
#else
        return {a.vector(b.cx), a.vector(b.cy), a.vector(b.cz), a.point(b.t)};
#endif
    }
    // Inverse of a map whose linear part is invertible; identity otherwise.
    Affine inverse() const;
};
static_assert(sizeof(Affine) == 12 * sizeof(float), "the product reads a map as twelve floats in a row");

}  // namespace zel
