// Axis-aligned quads: the covered pixels and the picture's turn.
#include "platform/sdl/axis_quad.h"

#include <algorithm>
#include <cmath>

#include "engine/draw_list.h"

namespace zel::sdl {
namespace {

// A twentieth of a pixel of slant moves no edge far enough to change a pixel visibly.
constexpr float kSlack = 0.05f;

}  // namespace

std::optional<AxisQuad> axis_quad(const Vec2 (&c)[4], bool flip_x, bool flip_y, int max_side) {
    for (const Vec2& p : c) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.x) > 1e6f || std::fabs(p.y) > 1e6f)
            return std::nullopt;
    }
    const Vec2 u = c[1] - c[0], v = c[3] - c[0];
    // A parallelogram (projections of a rectangle are), else the copy would not match the quad.
    const Vec2 far = c[0] + u + v;
    if (std::fabs(far.x - c[2].x) > kSlack || std::fabs(far.y - c[2].y) > kSlack) return std::nullopt;
    AxisQuad q;
    if (std::fabs(u.y) <= kSlack && std::fabs(v.x) <= kSlack) {
        q.turn.u_vertical = false;
        q.turn.u_reversed = (u.x < 0) != flip_x;
        // Screen y runs down: the picture's top (v side) at the top is the upright case.
        q.turn.v_reversed = (v.y > 0) != flip_y;
    } else if (std::fabs(u.x) <= kSlack && std::fabs(v.y) <= kSlack) {
        q.turn.u_vertical = true;
        q.turn.u_reversed = (u.y < 0) != flip_x;
        q.turn.v_reversed = (v.x > 0) != flip_y;
    } else {
        return std::nullopt;
    }
    const auto [x0, y0, x1, y1] = corner_extent(c);
    if (x1 - x0 > static_cast<float>(max_side) || y1 - y0 > static_cast<float>(max_side)) return std::nullopt;
    // Edges rounded to the nearest pixel boundary; a sliver thinner than a pixel still shows one pixel.
    const int px0 = static_cast<int>(std::lround(x0)), py0 = static_cast<int>(std::lround(y0));
    auto side = [](float from, float to, int start) {
        return to > from ? std::max(1, static_cast<int>(std::lround(to)) - start) : 0;
    };
    q.rect = {px0, py0, side(x0, x1, px0), side(y0, y1, py0)};
    q.picture_w = q.turn.u_vertical ? q.rect.h : q.rect.w;
    q.picture_h = q.turn.u_vertical ? q.rect.w : q.rect.h;
    return q;
}

}  // namespace zel::sdl
