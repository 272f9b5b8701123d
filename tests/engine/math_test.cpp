// Tests for the shared numeric helpers: half-to-even rounding, clamped blends and rotations.
#include "engine/math.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "engine/affine.h"

namespace zel {
namespace {

// The product of two maps works three lanes at once; every float must come out as the plain column by
// column product gives it, signed zeros, infinities and tiny numbers included (a NaN stays a NaN).
TEST(AffineProduct, AgreesBitForBitWithTheColumnByColumnProduct) {
    const float inf = std::numeric_limits<float>::infinity();
    const float specials[] = {0.0f, -0.0f, 1.0f, -1.0f, 1e-40f, -3e-39f, 1e30f, inf, -inf, 0.5f, 1.05f};
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> any(-4, 4);
    auto entry = [&]() { return rng() % 4 == 0 ? specials[rng() % std::size(specials)] : any(rng); };
    auto map = [&]() {
        Affine m;
        for (Vec3* v : {&m.cx, &m.cy, &m.cz, &m.t}) *v = {entry(), entry(), entry()};
        return m;
    };
    auto same = [](float a, float b) {
        return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
    };
    for (int k = 0; k < 20000; ++k) {
        const Affine a = map(), b = map();
        const Affine fast = a * b;
        const Affine plain{a.vector(b.cx), a.vector(b.cy), a.vector(b.cz), a.point(b.t)};
        const float* f = &fast.cx.x;
        const float* p = &plain.cx.x;
        for (int i = 0; i < 12; ++i) ASSERT_TRUE(same(f[i], p[i])) << "case " << k << ", float " << i;
    }
}

TEST(RoundHalfEven, TiesGoToTheEvenNeighbourOthersToTheNearest) {
    struct Case {
        double in;
        std::int64_t out;
    };
    const Case cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {3.5, 4},
        {-0.5, 0},
        {-1.5, -2},
        {-2.5, -2},
        {-3.5, -4},
        {2.4, 2},
        {2.6, 3},
        {-2.6, -3},
        {-2.4, -2},
        {0.0, 0},
        {7.0, 7},
        {-7.0, -7},
        {0.49999999999999994, 0},                // largest double below one half
        {2.5000000000000004, 3},                 // just above a tie
        {4503599627370495.5, 4503599627370496},  // 2^52 - 0.5: still a tie, even side is up
        {-4503599627370495.5, -4503599627370496},
        {1e15 + 0.5, 1000000000000000},
    };
    for (const Case& c : cases) EXPECT_EQ(round_half_even(c.in), c.out) << c.in;
    EXPECT_EQ(round_half_even_i32(-12.5), -12);
}

TEST(Blend, ClampsTheBlendFactor) {
    EXPECT_EQ(clamp01(-0.1f), 0.0f);
    EXPECT_EQ(clamp01(1.5f), 1.0f);
    EXPECT_EQ(clamp01(0.25f), 0.25f);

    EXPECT_FLOAT_EQ(lerp(2.0f, 6.0f, 0.25f), 3.0f);
    EXPECT_FLOAT_EQ(lerp(2.0f, 6.0f, -3.0f), 2.0f);
    EXPECT_FLOAT_EQ(lerp(2.0f, 6.0f, 7.0f), 6.0f);
    EXPECT_FLOAT_EQ(lerp(6.0f, 2.0f, 0.5f), 4.0f);

    EXPECT_EQ(lerp(Vec2{0, 10}, Vec2{4, 20}, 0.5f), (Vec2{2, 15}));
    EXPECT_EQ(lerp(Vec2{0, 10}, Vec2{4, 20}, 2.0f), (Vec2{4, 20}));
    EXPECT_EQ(lerp(Vec3{0, 0, 8}, Vec3{4, -4, 0}, 0.25f), (Vec3{1, -1, 6}));
    EXPECT_EQ(lerp(Color{0, 1, 0, 0}, Color{1, 0, 0.5f, 1}, 0.5f), (Color{0.5f, 0.5f, 0.25f, 0.5f}));
    EXPECT_EQ(lerp(Color{0, 1, 0, 0}, Color{1, 0, 0.5f, 1}, -1.0f), (Color{0, 1, 0, 0}));
}

void expect_near(Vec3 a, Vec3 b, float tol = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(QuatRotation, SingleAxesFollowTheRightHandRule) {
    expect_near(Quat::axis_angle({0, 1, 0}, 90).rotate({1, 0, 0}), {0, 0, -1});
    expect_near(Quat::axis_angle({1, 0, 0}, 90).rotate({0, 1, 0}), {0, 0, 1});
    expect_near(Quat::axis_angle({0, 0, 1}, 90).rotate({1, 0, 0}), {0, 1, 0});
    // The axis need not be unit length.
    expect_near(Quat::axis_angle({0, 0, 5}, 180).rotate({1, 2, 3}), {-1, -2, 3});
    // A zero axis means no rotation.
    EXPECT_EQ(Quat::axis_angle({0, 0, 0}, 45), Quat{});
    expect_near(Quat{}.rotate({1, 2, 3}), {1, 2, 3});
}

TEST(QuatRotation, EulerAppliesZThenXThenY) {
    // Z 90 takes +x to +y, X 90 then takes +y to +z; Y 0 leaves it.
    expect_near(Quat::euler({90, 0, 90}).rotate({1, 0, 0}), {0, 0, 1});
    // The other order (X first) would leave +x alone under X and give +y under Z.
    expect_near(Quat::euler({90, 90, 90}).rotate({1, 0, 0}), {1, 0, 0});
    Quat q = Quat::euler({30, 40, 50});
    Quat composed =
        Quat::axis_angle({0, 1, 0}, 40) * Quat::axis_angle({1, 0, 0}, 30) * Quat::axis_angle({0, 0, 1}, 50);
    expect_near(q.rotate({1, 2, 3}), composed.rotate({1, 2, 3}));
}

// Smallest difference between two angles in degrees, ignoring whole turns.
float angle_gap(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

TEST(QuatRotation, ToEulerGivesBackTheAnglesInZeroTo360) {
    const Vec3 cases[] = {{30, 40, 50},     {-30, -40, -50},           {0, 0, 0},      {10, 350, 180},
                          {-89, 179, -179}, {45, 720 + 10, -360 - 20}, {0.001f, 0, 0}, {-0.001f, 0, 0}};
    for (Vec3 in : cases) {
        Vec3 out = Quat::euler(in).to_euler();
        for (float v : {out.x, out.y, out.z}) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LT(v, 360.0f);
        }
        EXPECT_LT(angle_gap(out.x, in.x), 1e-3f) << in.x << " " << in.y << " " << in.z;
        EXPECT_LT(angle_gap(out.y, in.y), 1e-3f) << in.x << " " << in.y << " " << in.z;
        EXPECT_LT(angle_gap(out.z, in.z), 1e-3f) << in.x << " " << in.y << " " << in.z;
    }
    expect_near(Quat::euler({30, 40, 50}).to_euler(), {30, 40, 50}, 1e-3f);
    expect_near(Quat::euler({-30, -40, -50}).to_euler(), {330, 320, 310}, 1e-3f);
}

TEST(QuatRotation, ToEulerReproducesTheRotationEverywhereIncludingStraightUpAndDown) {
    // Pitch beyond +-90 comes back as a different but equal set of angles, and at +-90 yaw and roll
    // merge; compare what the rotation does to the axes rather than the numbers.
    float worst = 0;
    for (float x = -180; x <= 180; x += 15)
        for (float y = -180; y <= 180; y += 30)
            for (float z = -180; z <= 180; z += 30) {
                Quat q = Quat::euler({x, y, z});
                Quat back = Quat::euler(q.to_euler());
                for (Vec3 axis : {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}}) {
                    worst = std::max(worst, (q.rotate(axis) - back.rotate(axis)).length());
                }
            }
    EXPECT_LT(worst, 1e-4f);
    Vec3 up = Quat::euler({90, 30, 40}).to_euler();
    EXPECT_NEAR(up.x, 90, 1e-3f);
    EXPECT_NEAR(up.z, 0, 1e-3f);
    EXPECT_NEAR(up.y, 350, 1e-3f);  // yaw minus roll when looking straight down the pitch axis
}

TEST(QuatSlerp, BlendsAlongTheShorterArcWithClampedFactor) {
    Quat a{};
    Quat b = Quat::axis_angle({0, 1, 0}, 90);
    expect_near(slerp(a, b, 0.5f).to_euler(), {0, 45, 0}, 1e-3f);
    expect_near(slerp(a, b, 0.0f).to_euler(), {0, 0, 0}, 1e-3f);
    expect_near(slerp(a, b, 1.0f).rotate({1, 0, 0}), b.rotate({1, 0, 0}));
    expect_near(slerp(a, b, -2.0f).rotate({1, 0, 0}), {1, 0, 0});
    expect_near(slerp(a, b, 5.0f).rotate({1, 0, 0}), b.rotate({1, 0, 0}));

    // -90 about Y written with the opposite sign: the short way is still through -45.
    Quat m = Quat::axis_angle({0, 1, 0}, -90);
    Quat flipped{-m.x, -m.y, -m.z, -m.w};
    expect_near(slerp(a, flipped, 0.5f).to_euler(), {0, 315, 0}, 1e-3f);

    // Nearly identical rotations take the linear path and still come out unit length.
    Quat c = Quat::axis_angle({0, 0, 1}, 0.01f);
    Quat mid = slerp(a, c, 0.5f);
    EXPECT_NEAR(mid.x * mid.x + mid.y * mid.y + mid.z * mid.z + mid.w * mid.w, 1.0f, 1e-6f);
    EXPECT_NEAR(mid.to_euler().z, 0.005f, 1e-3f);
}

}  // namespace
}  // namespace zel
