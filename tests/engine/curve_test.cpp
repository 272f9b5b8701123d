// Tests for keyframe curves: Hermite segments, clamping outside the keys, steps, sorting and jumps.
#include "engine/curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/log.h"

namespace zel {
namespace {

TEST(AnimationCurve, EmptyAndSingleKeyCurvesAreFlat) {
    AnimationCurve none;
    EXPECT_TRUE(none.empty());
    for (float t : {-1.0f, 0.0f, 5.0f}) EXPECT_EQ(none.evaluate(t), 0.0f);
    AnimationCurve one({{2.0f, 7.5f, 3.0f, -3.0f}});
    for (float t : {-100.0f, 2.0f, 2.5f, 1e9f}) EXPECT_EQ(one.evaluate(t), 7.5f);
    AnimationCurve c = AnimationCurve::constant(-4.0f);
    for (float t : {-1.0f, 0.0f, 123.0f}) EXPECT_EQ(c.evaluate(t), -4.0f);
}

TEST(AnimationCurve, LinearRampHitsEveryPointAndHoldsTheEnds) {
    AnimationCurve ramp = AnimationCurve::linear(1.0f, 10.0f, 3.0f, 20.0f);
    struct Case {
        float t, v;
    };
    const Case cases[] = {{-5, 10},      {1, 10}, {1.5f, 12.5f}, {2, 15},
                          {2.9f, 19.5f}, {3, 20}, {4, 20},       {1e30f, 20}};
    for (const Case& c : cases) EXPECT_NEAR(ramp.evaluate(c.t), c.v, 1e-5f) << c.t;
    // Given backwards it is the same line.
    AnimationCurve back = AnimationCurve::linear(3.0f, 20.0f, 1.0f, 10.0f);
    EXPECT_NEAR(back.evaluate(2.5f), 17.5f, 1e-5f);
    EXPECT_EQ(back.start_time(), 1.0f);
    EXPECT_EQ(back.end_time(), 3.0f);
}

TEST(AnimationCurve, EaseInOutFollowsTheSmoothStep) {
    // Flat tangents leave only the h01 basis term: 3s^2 - 2s^3.
    AnimationCurve ease = AnimationCurve::ease_in_out(0.0f, 0.0f, 2.0f, 100.0f);
    EXPECT_NEAR(ease.evaluate(0.5f), 15.625f, 1e-4f);  // s = 0.25
    EXPECT_NEAR(ease.evaluate(1.0f), 50.0f, 1e-4f);    // s = 0.5
    EXPECT_NEAR(ease.evaluate(1.5f), 84.375f, 1e-4f);  // s = 0.75
    EXPECT_EQ(ease.evaluate(0.0f), 0.0f);
    EXPECT_EQ(ease.evaluate(2.0f), 100.0f);
    // Flat at both ends: tiny steps near the keys barely move.
    EXPECT_LT(ease.evaluate(0.01f), 0.01f);
}

TEST(AnimationCurve, TangentsAreScaledByTheIntervalLength) {
    // Keys (1, 2) out-tangent 4 and (3, 10) in-tangent -2: interval 2, so m0 = 8 and m1 = -4.
    AnimationCurve c({{1.0f, 2.0f, 0.0f, 4.0f}, {3.0f, 10.0f, -2.0f, 0.0f}});
    // s = 0.25: h00 = 0.84375, h10 = 0.140625, h01 = 0.15625, h11 = -0.046875
    // v = 0.84375*2 + 0.140625*8 + 0.15625*10 + (-0.046875)*(-4) = 4.5625
    EXPECT_NEAR(c.evaluate(1.5f), 4.5625f, 1e-5f);
    // s = 0.5: h00 = 0.5, h10 = 0.125, h01 = 0.5, h11 = -0.125 -> 1 + 1 + 5 + 0.5 = 7.5
    EXPECT_NEAR(c.evaluate(2.0f), 7.5f, 1e-5f);
    // s = 0.75: h00 = 0.15625, h10 = 0.046875, h01 = 0.84375, h11 = -0.140625 -> 0.3125 + 0.375 + 8.4375 +
    // 0.5625
    EXPECT_NEAR(c.evaluate(2.5f), 9.6875f, 1e-5f);
    // Only the left key's out-tangent and the right key's in-tangent matter.
    AnimationCurve same({{1.0f, 2.0f, 99.0f, 4.0f}, {3.0f, 10.0f, -2.0f, -99.0f}});
    EXPECT_NEAR(same.evaluate(1.5f), 4.5625f, 1e-5f);
    // The slope at the left key is the out-tangent itself (per second, not per interval).
    EXPECT_NEAR((c.evaluate(1.001f) - c.evaluate(1.0f)) / 0.001f, 4.0f, 0.02f);
}

TEST(AnimationCurve, InfiniteTangentHoldsTheLeftValueUntilTheRightKey) {
    const float inf = std::numeric_limits<float>::infinity();
    AnimationCurve out_step({{0.0f, 1.0f, 0.0f, inf}, {1.0f, 5.0f, 0.0f, 0.0f}, {2.0f, 9.0f, 0.0f, 0.0f}});
    EXPECT_EQ(out_step.evaluate(0.0f), 1.0f);
    EXPECT_EQ(out_step.evaluate(0.999f), 1.0f);
    EXPECT_EQ(out_step.evaluate(1.0f), 5.0f);
    EXPECT_NEAR(out_step.evaluate(1.5f), 7.0f, 1e-5f);  // the next segment is smooth again
    AnimationCurve in_step({{0.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 5.0f, -inf, 0.0f}});
    EXPECT_EQ(in_step.evaluate(0.5f), 1.0f);
    EXPECT_EQ(in_step.evaluate(1.0f), 5.0f);
    AnimationCurve nan_step({{0.0f, 1.0f, 0.0f, std::nanf("")}, {1.0f, 5.0f, 0.0f, 0.0f}});
    EXPECT_EQ(nan_step.evaluate(0.5f), 1.0f);
}

TEST(AnimationCurve, UnsortedKeysAreSortedAndSharedTimesMakeAJump) {
    AnimationCurve c({{2.0f, 20.0f, 0, 0}, {0.0f, 0.0f, 0, 0}, {1.0f, 10.0f, 0, 0}});
    ASSERT_EQ(c.keys().size(), 3u);
    EXPECT_EQ(c.keys()[0].time, 0.0f);
    EXPECT_EQ(c.keys()[2].time, 2.0f);
    EXPECT_NEAR(c.evaluate(0.5f), 5.0f, 1e-5f);
    EXPECT_NEAR(c.evaluate(1.5f), 15.0f, 1e-5f);

    // Two keys at t = 1: approach 10 from the left, then continue from 30; at t = 1 the later key wins.
    AnimationCurve jump(
        {{0.0f, 0.0f, 10, 10}, {1.0f, 10.0f, 10, 10}, {1.0f, 30.0f, 0, 0}, {2.0f, 30.0f, 0, 0}});
    EXPECT_NEAR(jump.evaluate(0.999f), 9.99f, 1e-3f);
    EXPECT_EQ(jump.evaluate(1.0f), 30.0f);
    EXPECT_EQ(jump.evaluate(1.5f), 30.0f);
    EXPECT_FALSE(std::isnan(jump.evaluate(1.0f)));

    // A zero-length linear curve is a jump too, not a division by zero.
    AnimationCurve instant = AnimationCurve::linear(1.0f, 0.0f, 1.0f, 8.0f);
    EXPECT_EQ(instant.evaluate(0.5f), 0.0f);
    EXPECT_EQ(instant.evaluate(1.0f), 8.0f);

    AnimationCurve added;
    EXPECT_TRUE(added.add_key({3.0f, 3.0f, 0, 0}));
    EXPECT_TRUE(added.add_key({1.0f, 1.0f, 0, 0}));
    EXPECT_TRUE(added.add_key({1.0f, 2.0f, 0, 0}));  // after the key already at 1
    ASSERT_EQ(added.keys().size(), 3u);
    EXPECT_EQ(added.keys()[0].value, 1.0f);
    EXPECT_EQ(added.keys()[1].value, 2.0f);
    EXPECT_EQ(added.evaluate(1.0f), 2.0f);
}

TEST(AnimationCurve, KeysWithoutAFiniteTimeAreDroppedWithADiagnostic) {
    std::vector<std::string> lines;
    LogSink old = set_log_sink([&](std::string_view l) { lines.emplace_back(l); });
    const float nan = std::nanf("");
    const float inf = std::numeric_limits<float>::infinity();
    AnimationCurve c({{nan, 100, 0, 0}, {0.0f, 0.0f, 1, 1}, {inf, 100, 0, 0}, {1.0f, 1.0f, 1, 1}});
    AnimationCurve added = AnimationCurve::constant(2.0f);
    EXPECT_FALSE(added.add_key({-inf, 1, 0, 0}));
    set_log_sink(std::move(old));

    ASSERT_EQ(c.keys().size(), 2u);
    EXPECT_NEAR(c.evaluate(0.25f), 0.25f, 1e-6f);
    EXPECT_EQ(added.keys().size(), 1u);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("2 key"), std::string::npos) << lines[0];
    // A not-a-number time to evaluate at gives a value of the curve, not garbage.
    EXPECT_EQ(c.evaluate(nan), 1.0f);
}

}  // namespace
}  // namespace zel
