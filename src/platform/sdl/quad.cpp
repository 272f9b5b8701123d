// Textured quads through SDL_RenderGeometry, cut to the clip rectangle, and cut into cells when large.
#include "platform/sdl/quad.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zel::sdl {
namespace {

// SDL's software rasteriser multiplies a triangle's area (in its half-pixel units, eight times the area
// in pixels) by texel coordinates in 32-bit integers. Past 2^31 it reads the texture far out of bounds:
// wrong pixels first, then a crash (a 1620 x 636 picture drawn at its own size does it). A quad whose
// triangles could come near that is drawn as a grid of smaller cells; the limit keeps half the range
// spare for rounding.
constexpr double kAreaTexelLimit = double(1 << 30) / 8;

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
            // Worked out from the same end whichever way the edge is walked, so two cells that share an
            // edge cut it at the very same point and no pixel falls between them.
            const bool swap = b.x < a.x || (b.x == a.x && b.y < a.y);
            const Vertex& p = swap ? b : a;
            const Vertex& q = swap ? a : b;
            const float dp = swap ? db : da, dq = swap ? da : db;
            const float t = dp / (dp - dq);
            out.v[out.n++] = {p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, p.u + (q.u - p.u) * t,
                              p.v + (q.v - p.v) * t};
        }
    }
    return out;
}

// A pixel of slack keeps the renderer's own clip in charge of the exact edge.
Polygon clip_to(const Polygon& in, const SDL_Rect& clip) {
    const float x0 = static_cast<float>(clip.x) - 1, y0 = static_cast<float>(clip.y) - 1;
    const float x1 = static_cast<float>(clip.x + clip.w) + 1, y1 = static_cast<float>(clip.y + clip.h) + 1;
    Polygon p = clip_edge(in, [&](const Vertex& v) { return v.x - x0; });
    p = clip_edge(p, [&](const Vertex& v) { return x1 - v.x; });
    p = clip_edge(p, [&](const Vertex& v) { return v.y - y0; });
    return clip_edge(p, [&](const Vertex& v) { return y1 - v.y; });
}

float area(const Polygon& p) {
    float twice = 0;
    for (int i = 0; i < p.n; ++i) {
        const Vertex& a = p.v[i];
        const Vertex& b = p.v[(i + 1) % p.n];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) * 0.5f;
}

// Adds the triangles of one convex polygon. SDL's software renderer draws two triangles that make an
// axis-aligned rectangle as a plain rectangle copy, which loses the turn of a picture turned a quarter;
// such a polygon is drawn as a fan about its centre instead. Every other one keeps the simple fan,
// which rasterises exactly.
void add_fan(const Polygon& poly, SDL_Color c, bool quarter_turned, std::vector<SDL_Vertex>& verts,
             std::vector<int>& indices) {
    const int base = static_cast<int>(verts.size());
    for (int i = 0; i < poly.n; ++i) {
        verts.push_back({{poly.v[i].x, poly.v[i].y}, c, {poly.v[i].u, poly.v[i].v}});
    }
    if (quarter_turned) {
        float cx = 0, cy = 0, cu = 0, cv = 0;
        for (int i = 0; i < poly.n; ++i) {
            cx += poly.v[i].x;
            cy += poly.v[i].y;
            cu += poly.v[i].u;
            cv += poly.v[i].v;
        }
        const float inv = 1.0f / static_cast<float>(poly.n);
        verts.push_back({{cx * inv, cy * inv}, c, {cu * inv, cv * inv}});
        for (int i = 0; i < poly.n; ++i) {
            indices.insert(indices.end(), {base + poly.n, base + i, base + (i + 1) % poly.n});
        }
        return;
    }
    for (int i = 1; i + 1 < poly.n; ++i) indices.insert(indices.end(), {base, base + i, base + i + 1});
}

// Where cell boundary k of n falls along a side `texels` long, as a fraction of the side. Boundaries lie
// on whole texels (nudged inside one, as the rasteriser truncates), so the cells on both sides of one
// sample the same texels and the picture shows no seam.
float cell_edge(int k, int n, int texels) {
    if (k <= 0) return 0;
    if (k >= n) return 1;
    if (n > texels) return static_cast<float>(k) / static_cast<float>(n);
    const double t = std::round(static_cast<double>(k) * texels / n);
    return static_cast<float>((t + 1.0 / 64) / texels);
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
    // A point of the quad from its place along the bottom edge (s) and up the left edge (t). Texture
    // rows run top to bottom, so the picture's bottom edge is v = 1.
    const Vec2 along = corners[1] - corners[0], up = corners[3] - corners[0];
    auto at = [&](float s, float t) {
        const Vec2 p = corners[0] + along * s + up * t;
        return Vertex{p.x, p.y, flip_x ? 1 - s : s, flip_y ? t : 1 - t};
    };
    Polygon poly;
    const float s_of[4] = {0, 1, 1, 0}, t_of[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
        poly.v[i] = at(s_of[i], t_of[i]);
        poly.v[i].x = corners[i].x;  // exactly where the caller put them
        poly.v[i].y = corners[i].y;
    }
    poly.n = 4;
    poly = clip_to(poly, clip);
    if (poly.n < 3) return false;

    const SDL_Color c = to_sdl_color(tint);
    const bool quarter_turned = std::fabs(along.x) < 1e-3f * std::fabs(along.y);
    // Kept between calls: a frame draws many quads, and this spares two allocations for each.
    static thread_local std::vector<SDL_Vertex> verts;
    static thread_local std::vector<int> indices;
    verts.clear();
    indices.clear();

    int tex_w = 1, tex_h = 1;
    SDL_QueryTexture(texture, nullptr, nullptr, &tex_w, &tex_h);
    tex_w = std::max(tex_w, 1);
    tex_h = std::max(tex_h, 1);
    // A fan's triangles are each at most the polygon; a cell's at most half the cell.
    const double max_area = kAreaTexelLimit / std::max(tex_w, tex_h);
    if (area(poly) <= max_area) {
        add_fan(poly, c, quarter_turned, verts, indices);
    } else {
        // Cells of at most cell_side x cell_side pixels, so no triangle of one passes max_area.
        const double cell_side = std::sqrt(2 * max_area);
        constexpr double kMaxCells = 1 << 20;  // a side's cells; only a quad zoomed absurdly far needs more
        auto cells = [&](Vec2 side) {
            return static_cast<int>(
                std::clamp(std::ceil(std::hypot(side.x, side.y) / cell_side), 1.0, kMaxCells));
        };
        const int ns = cells(along), nt = cells(up);
        // Only the cells the clipped part reaches (a quad zoomed far past the screen has many more).
        double s_lo = 1, s_hi = 0, t_lo = 1, t_hi = 0;
        for (int i = 0; i < poly.n; ++i) {
            const double s = flip_x ? 1 - poly.v[i].u : poly.v[i].u;
            const double t = flip_y ? poly.v[i].v : 1 - poly.v[i].v;
            s_lo = std::min(s_lo, s);
            s_hi = std::max(s_hi, s);
            t_lo = std::min(t_lo, t);
            t_hi = std::max(t_hi, t);
        }
        auto first = [](double lo, int n) {
            return std::clamp(static_cast<int>(std::floor(lo * n)) - 1, 0, n - 1);
        };
        auto last = [](double hi, int n) {
            return std::clamp(static_cast<int>(std::ceil(hi * n)) + 1, 1, n);
        };
        const int i0 = first(s_lo, ns), i1 = last(s_hi, ns), j0 = first(t_lo, nt), j1 = last(t_hi, nt);
        // Along s the texture runs across its width, along t down its height (either way when flipped).
        for (int j = j0; j < j1; ++j) {
            const float ta = cell_edge(j, nt, tex_h), tb = cell_edge(j + 1, nt, tex_h);
            for (int i = i0; i < i1; ++i) {
                const float sa = cell_edge(i, ns, tex_w), sb = cell_edge(i + 1, ns, tex_w);
                Polygon cell;
                cell.v[0] = at(sa, ta);
                cell.v[1] = at(sb, ta);
                cell.v[2] = at(sb, tb);
                cell.v[3] = at(sa, tb);
                cell.n = 4;
                cell = clip_to(cell, clip);
                // Larger only when the cell count was capped: such a piece is left out, not risked.
                if (cell.n >= 3 && area(cell) <= 2 * max_area)
                    add_fan(cell, c, quarter_turned, verts, indices);
            }
        }
    }
    if (indices.empty()) return false;
    return SDL_RenderGeometry(renderer, texture, verts.data(), static_cast<int>(verts.size()), indices.data(),
                              static_cast<int>(indices.size())) == 0;
}

}  // namespace zel::sdl
