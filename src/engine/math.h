// Small value types and numeric helpers shared by the engine and the game rules:
// Vec2, Vec3, Color, Quat (rotations), rounding halves to even, clamp01 and linear blends.
#pragma once

#include <cmath>
#include <cstdint>

namespace zel {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr bool operator==(Vec2, Vec2) = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vec3 operator*(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    friend constexpr bool operator==(Vec3, Vec3) = default;
    constexpr float dot(Vec3 o) const { return x * o.x + y * o.y + z * o.z; }
    float length() const { return std::sqrt(dot(*this)); }
};

// Colour with components in 0..1; `a` is the alpha.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend constexpr bool operator==(Color, Color) = default;
};

// Unit quaternion. Euler angles are in degrees and applied in the order Z, then X, then Y
// (roll, then pitch, then yaw), as the scene data writes them.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static Quat axis_angle(Vec3 axis, float degrees);
    static Quat euler(Vec3 degrees);
    Vec3 to_euler() const;  // each angle in [0, 360)
    Vec3 rotate(Vec3 v) const;
    friend Quat operator*(Quat a, Quat b);
    friend constexpr bool operator==(Quat, Quat) = default;
};

constexpr float clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

// Rounds to the nearest integer; a value exactly halfway goes to the even neighbour (2.5 -> 2, 3.5 -> 4).
std::int64_t round_half_even(double v);
inline std::int32_t round_half_even_i32(double v) {
    return static_cast<std::int32_t>(round_half_even(v));
}

// Blends with t clamped to 0..1, like the scene's own blends.
// Weighted so both ends are exact: lerp(a, b, 1) is b, not a float step away from it.
constexpr float lerp(float a, float b, float t) {
    t = clamp01(t);
    return a * (1 - t) + b * t;
}
constexpr Vec2 lerp(Vec2 a, Vec2 b, float t) {
    return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)};
}
constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) {
    return {lerp(a.x, b.x, t), lerp(a.y, b.y, t), lerp(a.z, b.z, t)};
}
constexpr Color lerp(Color a, Color b, float t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}
// Spherical blend along the shorter arc; t clamped to 0..1.
Quat slerp(Quat a, Quat b, float t);

}  // namespace zel
