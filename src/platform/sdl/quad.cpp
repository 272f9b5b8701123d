// Textured quads through SDL_RenderGeometry, cut to the clip rectangle.
#include "platform/sdl/quad.h"

#include <cmath>

namespace zel::sdl {
namespace {

Uint8 to_byte(float v) {
    return static_cast<Uint8>(std::lround(clamp01(v) * 255.0f));
}

struct Vertex {
    float x, y, u, v;
};

// A convex polygon of at most 4 + 4 vertices (each clip edge adds at most one).
struct Polygon {
    Vertex v[8];
    int n = 0;
};

// Keeps the part of `in` where `side(vertex) >= 0`; `side` is linear, so crossings interpolate exactly.
template <class Side>
Polygon clip_edge(const Polygon& in, Side side) {
    Polygon out;
    for (int i = 0; i < in.n; ++i) {
        const Vertex& a = in.v[i];
        const Vertex& b = in.v[(i + 1) % in.n];
        const float da = side(a), db = side(b);
        if (da >= 0) out.v[out.n++] = a;
        if ((da >= 0) != (db >= 0)) {
            const float t = da / (da - db);
            out.v[out.n++] = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.u + (b.u - a.u) * t,
                              a.v + (b.v - a.v) * t};
        }
    }
    return out;
}

}  // namespace

SDL_Color to_sdl_color(Color c) {
    return {to_byte(c.r), to_byte(c.g), to_byte(c.b), to_byte(c.a)};
}

bool draw_quad(SDL_Renderer* renderer, SDL_Texture* texture, const Vec2 (&corners)[4], Color tint,
               bool flip_x, bool flip_y, const SDL_Rect& clip) {
    for (const Vec2& p : corners) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    }
    // Texture rows run top to bottom, so the picture's bottom edge is v = 1.
    const float u0 = flip_x ? 1.0f : 0.0f, u1 = 1.0f - u0;
    const float v_top = flip_y ? 1.0f : 0.0f, v_bottom = 1.0f - v_top;
    Polygon poly;
    poly.v[0] = {corners[0].x, corners[0].y, u0, v_bottom};
    poly.v[1] = {corners[1].x, corners[1].y, u1, v_bottom};
    poly.v[2] = {corners[2].x, corners[2].y, u1, v_top};
    poly.v[3] = {corners[3].x, corners[3].y, u0, v_top};
    poly.n = 4;

    // A pixel of slack keeps the renderer's own clip in charge of the exact edge.
    const float x0 = static_cast<float>(clip.x) - 1, y0 = static_cast<float>(clip.y) - 1;
    const float x1 = static_cast<float>(clip.x + clip.w) + 1, y1 = static_cast<float>(clip.y + clip.h) + 1;
    poly = clip_edge(poly, [&](const Vertex& p) { return p.x - x0; });
    poly = clip_edge(poly, [&](const Vertex& p) { return x1 - p.x; });
    poly = clip_edge(poly, [&](const Vertex& p) { return p.y - y0; });
    poly = clip_edge(poly, [&](const Vertex& p) { return y1 - p.y; });
    if (poly.n < 3) return false;

    const SDL_Color c = to_sdl_color(tint);
    SDL_Vertex verts[9];
    for (int i = 0; i < poly.n; ++i) verts[i] = {{poly.v[i].x, poly.v[i].y}, c, {poly.v[i].u, poly.v[i].v}};
    int indices[24];
    int k = 0;
    // SDL's software renderer draws two triangles that make an axis-aligned rectangle as a plain
    // rectangle copy, which loses the turn of a picture turned a quarter; such a quad is drawn as a fan
    // about its centre instead. Every other quad keeps the simple fan, which rasterises exactly.
    const Vec2 x_axis = corners[1] - corners[0];
    const bool quarter_turned = std::fabs(x_axis.x) < 1e-3f * std::fabs(x_axis.y);
    if (quarter_turned) {
        float cx = 0, cy = 0, cu = 0, cv = 0;
        for (int i = 0; i < poly.n; ++i) {
            cx += poly.v[i].x;
            cy += poly.v[i].y;
            cu += poly.v[i].u;
            cv += poly.v[i].v;
        }
        const float inv = 1.0f / static_cast<float>(poly.n);
        verts[poly.n] = {{cx * inv, cy * inv}, c, {cu * inv, cv * inv}};
        for (int i = 0; i < poly.n; ++i) {
            indices[k++] = poly.n;
            indices[k++] = i;
            indices[k++] = (i + 1) % poly.n;
        }
        return SDL_RenderGeometry(renderer, texture, verts, poly.n + 1, indices, k) == 0;
    }
    for (int i = 1; i + 1 < poly.n; ++i) {
        indices[k++] = 0;
        indices[k++] = i;
        indices[k++] = i + 1;
    }
    return SDL_RenderGeometry(renderer, texture, verts, poly.n, indices, k) == 0;
}

}  // namespace zel::sdl
