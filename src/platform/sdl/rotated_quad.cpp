// Small turned rectangles: their box on the screen and their rounded angle.
#include "platform/sdl/rotated_quad.h"

#include <cmath>
#include <numbers>

namespace zel::sdl {

std::optional<RotatedQuad> rotated_quad(const Vec2 (&c)[4], bool flip_x, bool flip_y, int max_area) {
    for (const Vec2& p : c) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.x) > 1e6f || std::fabs(p.y) > 1e6f)
            return std::nullopt;
    }
    const Vec2 u = c[1] - c[0], v = c[3] - c[0];
    const float lu = std::hypot(u.x, u.y), lv = std::hypot(v.x, v.y);
    if (!(lu >= 0.5f) || !(lv >= 0.5f)) return std::nullopt;
    // A rectangle: sides at right angles (a skewed parallelogram is left to the general path).
    if (std::fabs(u.x * v.x + u.y * v.y) > 1e-3f * lu * lv) return std::nullopt;
    const Vec2 far = c[0] + u + v;
    if (std::fabs(far.x - c[2].x) > 0.05f || std::fabs(far.y - c[2].y) > 0.05f) return std::nullopt;
    RotatedQuad q;
    q.picture_w = static_cast<int>(std::lround(lu));
    q.picture_h = static_cast<int>(std::lround(lv));
    if (static_cast<double>(q.picture_w) * q.picture_h > max_area) return std::nullopt;
    const double turn = std::atan2(u.y, u.x) / (2 * std::numbers::pi);
    q.angle = static_cast<int>(std::lround(turn * RotatedQuad::kAngleSteps)) % RotatedQuad::kAngleSteps;
    if (q.angle < 0) q.angle += RotatedQuad::kAngleSteps;
    // Screen y runs down: an upright picture's up (v) is u turned a quarter towards -y.
    q.mirrored = u.x * v.y - u.y * v.x > 0;
    q.flip_x = flip_x;
    q.flip_y = flip_y;
    const double a = 2 * std::numbers::pi * q.angle / RotatedQuad::kAngleSteps;
    const double cs = std::fabs(std::cos(a)), sn = std::fabs(std::sin(a));
    const int w = static_cast<int>(std::ceil(q.picture_w * cs + q.picture_h * sn)) + 1;
    const int h = static_cast<int>(std::ceil(q.picture_w * sn + q.picture_h * cs)) + 1;
    const Vec2 centre = (c[0] + c[2]) * 0.5f;
    q.rect = {static_cast<int>(std::lround(centre.x - static_cast<float>(w) * 0.5f)),
              static_cast<int>(std::lround(centre.y - static_cast<float>(h) * 0.5f)), w, h};
    return q;
}

}  // namespace zel::sdl
