// Tests for the seedable generator: the exact sequence, range mappings and their ends, uniformity.
#include "engine/random.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "engine/world.h"

namespace zel {
namespace {

TEST(Random, CoreMatchesThePublishedXoshiroSequence) {
    Random r;
    r.set_state({1, 2, 3, 4});
    const std::uint64_t expected[] = {11520, 0, 1509978240, 1215971899390074240};
    for (std::uint64_t e : expected) EXPECT_EQ(r.next_u64(), e);
    // Seeding runs splitmix64, whose first output from 0 is a well-known constant.
    Random z(0);
    EXPECT_EQ(z.state()[0], 0xE220A8397B1DCDAFull);
}

// Recorded once from this implementation: any change here changes every replay and every seeded test.
TEST(Random, SeededSequenceIsFixed) {
    Random r(12345);
    const std::uint64_t raw[] = {0xBE6A36374160D49Bull, 0x214AAA0637A688C6ull, 0xF69D16DE9954D388ull,
                                 0x0C60048C4E96E033ull};
    for (std::uint64_t e : raw) EXPECT_EQ(r.next_u64(), e);

    r.seed(12345);
    const int ints[] = {74, 13, 96, 5, 55, 2, 16, 30};
    for (int e : ints) EXPECT_EQ(r.range_int(1, 100), e);

    r.seed(12345);
    EXPECT_EQ(r.value01(), 0.74380816315658937);
    r.seed(12345);
    EXPECT_EQ(r.range_float(0, 1), 0.74380815f);
}

TEST(Random, SeedingCopyingAndStateRestoreRepeatTheSequence) {
    Random a(99), b(99), c(100);
    EXPECT_EQ(a, b);
    EXPECT_NE(a.next_u64(), c.next_u64());
    b.next_u64();
    Random copy = a;
    std::uint64_t x = a.next_u64();
    EXPECT_EQ(copy.next_u64(), x);
    EXPECT_EQ(b.next_u64(), x);

    Random::State saved = a.state();
    std::uint64_t next = a.next_u64();
    Random restored(1);
    restored.set_state(saved);
    EXPECT_EQ(restored.next_u64(), next);

    Random zero;
    zero.set_state({});
    EXPECT_EQ(zero, Random(0));
    EXPECT_NE(zero.next_u64(), 0u);
}

TEST(Random, EachWorldDrawsFromItsOwnStream) {
    World a, b;
    EXPECT_EQ(a.random(), Random(Random::kDefaultSeed));
    a.random().seed(5);
    Random five(5);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(a.random().next_u64(), five.next_u64());
    // Draws from one world leave the other where it was.
    EXPECT_EQ(b.random(), Random(Random::kDefaultSeed));
}

TEST(Random, RangeIntStaysInsideAndReachesBothEnds) {
    Random r(1);
    struct Case {
        int min, max;
    };
    const Case cases[] = {{0, 1}, {0, 2}, {-3, 4}, {1, 100}, {-1000000, -999990}, {0, 7}};
    for (const Case& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 5000; ++i) {
            int v = r.range_int(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            seen.insert(v);
        }
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.max - c.min)) << c.min << ".." << c.max;
    }
    // The widest range does not overflow.
    const int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    bool negative = false, positive = false;
    for (int i = 0; i < 1000; ++i) {
        int v = r.range_int(lo, hi);
        ASSERT_LT(v, hi);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(Random, EmptyOrReversedIntRangeGivesMinWithoutDrawing) {
    Random r(3), untouched(3);
    EXPECT_EQ(r.range_int(5, 5), 5);
    EXPECT_EQ(r.range_int(5, 2), 5);
    EXPECT_EQ(r.range_int(-1, -7), -1);
    EXPECT_EQ(r.bounded_u32(0), 0u);
    EXPECT_EQ(r, untouched);
}

TEST(Random, ClosedFloatRangeIncludesBothEnds) {
    // The mapping: the end steps land exactly on the ends, even for awkward or huge ranges.
    const float big = std::numeric_limits<float>::max();
    struct Case {
        float min, max;
    };
    const Case cases[] = {{0, 1}, {0.1f, 0.3f}, {-5.5f, 1e-3f}, {-big, big}, {3, 3}, {1e30f, -1e-30f}};
    for (const Case& c : cases) {
        EXPECT_EQ(Random::closed_point(c.min, c.max, 0), c.min);
        EXPECT_EQ(Random::closed_point(c.min, c.max, Random::kClosedSteps), c.max);
        float mid = Random::closed_point(c.min, c.max, Random::kClosedSteps / 2);
        EXPECT_NEAR(mid, c.min / 2 + c.max / 2, std::fabs(c.max - c.min) * 1e-6f + 1e-30f);
    }
    // The draw itself picks the last step: with bound 3 both 0 and 2 come up.
    Random r(8);
    std::set<std::uint32_t> seen;
    for (int i = 0; i < 200; ++i) seen.insert(r.bounded_u32(3));
    EXPECT_EQ(seen, (std::set<std::uint32_t>{0, 1, 2}));

    // A range one float wide has only its two ends, and both come up.
    const float lo = 1.0f, hi = std::nextafter(1.0f, 2.0f);
    int lows = 0, highs = 0;
    for (int i = 0; i < 1000; ++i) {
        float v = r.range_float(lo, hi);
        ASSERT_TRUE(v == lo || v == hi) << v;
        (v == lo ? lows : highs)++;
    }
    EXPECT_GT(lows, 100);
    EXPECT_GT(highs, 100);

    for (int i = 0; i < 100000; ++i) {
        float v = r.range_float(-2.0f, 3.0f);
        ASSERT_GE(v, -2.0f);
        ASSERT_LE(v, 3.0f);
        float w = r.range_float(3.0f, -2.0f);
        ASSERT_GE(w, -2.0f);
        ASSERT_LE(w, 3.0f);
        double d = r.value01();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
    }
    EXPECT_EQ(r.range_float(4.0f, 4.0f), 4.0f);
}

TEST(Random, ValuesOneToNinetyNineAreEvenlySpread) {
    Random r(2026);
    constexpr int kDraws = 99 * 2000;
    std::array<int, 100> counts{};
    for (int i = 0; i < kDraws; ++i) counts[static_cast<std::size_t>(r.range_int(1, 100))]++;
    EXPECT_EQ(counts[0], 0);
    double expected = kDraws / 99.0, chi2 = 0;
    for (int v = 1; v <= 99; ++v) {
        double d = counts[static_cast<std::size_t>(v)] - expected;
        chi2 += d * d / expected;
    }
    // 98 degrees of freedom: mean 98, standard deviation 14. Far too low would mean a pattern.
    EXPECT_LT(chi2, 180);
    EXPECT_GT(chi2, 40);

    // Floats in ten equal bins and value01 in ten bins, the same way.
    std::array<int, 10> fbins{}, dbins{};
    for (int i = 0; i < 100000; ++i) {
        fbins[std::min<std::size_t>(9, static_cast<std::size_t>(r.range_float(0, 10)))]++;
        dbins[static_cast<std::size_t>(r.value01() * 10)]++;
    }
    double fchi = 0, dchi = 0;
    for (int i = 0; i < 10; ++i) {
        fchi += (fbins[static_cast<std::size_t>(i)] - 10000.0) *
                (fbins[static_cast<std::size_t>(i)] - 10000.0) / 10000;
        dchi += (dbins[static_cast<std::size_t>(i)] - 10000.0) *
                (dbins[static_cast<std::size_t>(i)] - 10000.0) / 10000;
    }
    EXPECT_LT(fchi, 35);  // 9 degrees of freedom
    EXPECT_LT(dchi, 35);
}

}  // namespace
}  // namespace zel
