// Rounding halves to even, quaternion rotations and their Euler angles, and the spherical blend.
#include "engine/math.h"

#include <cmath>
#include <limits>

namespace zel {

std::int64_t round_half_even(double v) {
    // std::nearbyint follows the global rounding mode; written out so no mode can change a payout.
    if (std::isnan(v)) return 0;
    constexpr double kLimit = 9.2233720368547748e18;  // 2^63: beyond it the cast is undefined
    if (v >= kLimit) return std::numeric_limits<std::int64_t>::max();
    if (v <= -kLimit) return std::numeric_limits<std::int64_t>::min();
    double fl = std::floor(v);
    double diff = v - fl;
    double r;
    if (diff > 0.5) {
        r = fl + 1;
    } else if (diff < 0.5) {
        r = fl;
    } else {
        r = std::fmod(fl, 2.0) == 0 ? fl : fl + 1;
    }
    return static_cast<std::int64_t>(r);
}

Quat Quat::axis_angle(Vec3 axis, float degrees) {
    float len = axis.length();
    if (len == 0) return {};
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half) / len;
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Quat Quat::euler(Vec3 d) {
    // Z first, then X, then Y: q = qy * qx * qz.
    return axis_angle({0, 1, 0}, d.y) * axis_angle({1, 0, 0}, d.x) * axis_angle({0, 0, 1}, d.z);
}

Vec3 Quat::rotate(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = Vec3{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x} * 2.0f;
    Vec3 c{u.y * t.z - u.z * t.y, u.z * t.x - u.x * t.z, u.x * t.y - u.y * t.x};
    return v + t * w + c;
}

namespace {
float wrap360(double deg) {
    double r = std::fmod(deg, 360.0);
    if (r < 0) r += 360.0;
    auto f = static_cast<float>(r);
    if (f >= 360.0f) f -= 360.0f;
    return f + 0.0f;  // never -0
}
}  // namespace

Vec3 Quat::to_euler() const {
    // Inverse of euler(): R = Ry * Rx * Rz. Worked in double so only a true vertical pitch
    // (gimbal lock) takes the special branch.
    double qx = x, qy = y, qz = z, qw = w;
    double sinx = 2.0 * (qw * qx - qy * qz);
    double ex, ey, ez;
    constexpr double kToDeg = 180.0 / 3.14159265358979323846;
    if (std::fabs(sinx) >= 1.0 - 1e-6) {  // within about 0.08 degrees of vertical
        ex = std::copysign(90.0, sinx);
        ey = std::atan2(-2.0 * (qx * qz - qw * qy), 1.0 - 2.0 * (qy * qy + qz * qz)) * kToDeg;
        ez = 0;
    } else {
        ex = std::asin(sinx) * kToDeg;
        ey = std::atan2(2.0 * (qx * qz + qw * qy), 1.0 - 2.0 * (qx * qx + qy * qy)) * kToDeg;
        ez = std::atan2(2.0 * (qx * qy + qw * qz), 1.0 - 2.0 * (qx * qx + qz * qz)) * kToDeg;
    }
    return {wrap360(ex), wrap360(ey), wrap360(ez)};
}

Quat slerp(Quat a, Quat b, float t) {
    t = clamp01(t);
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    float wa, wb;
    if (d > 0.9995f) {
        wa = 1 - t;
        wb = t;
    } else {
        float th = std::acos(d);
        float s = std::sin(th);
        wa = std::sin((1 - t) * th) / s;
        wb = std::sin(t * th) / s;
    }
    Quat r{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
    float n = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
    return {r.x / n, r.y / n, r.z / n, r.w / n};
}

}  // namespace zel
