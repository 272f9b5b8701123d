// The wall clock that runs with the world: whole seconds and the fraction into them, read where frame
// lengths summed in binary fractions fall just short of a whole second.
#include <gtest/gtest.h>

#include "engine/wall_clock.h"
#include "engine/world.h"

namespace zel {
namespace {

const DateTime kStart = DateTime::from_civil({2026, 3, 14, 12, 0, 0});

TEST(WorldWallClock, ReadsWholeSecondsWhereSixtiethsAddUpJustShortOfThem) {
    struct Case {
        int frames;  // of 1/60 s after the first
        double start_fraction;
        int seconds;  // past kStart
        double fraction;
    };
    const Case cases[] = {
        {0, 0, 0, 0},      {30, 0, 0, 0.5},       {60, 0, 1, 0},   {120, 0, 2, 0},
        {7200, 0, 120, 0}, {42, 0.3, 1, 0},       {18, 0.7, 1, 0}, {6, 0.9, 1, 0},
        {3, 0.25, 0, 0.3}, {1, 1.5, 0, 1.0 / 60},  // a start fraction out of range counts as none
    };
    for (const Case& c : cases) {
        World world;
        WorldWallClock clock(world, kStart, c.start_fraction);
        world.step(1.0 / 60);  // frame 0 starts the world's clock
        for (int i = 0; i < c.frames; ++i) world.step(1.0 / 60);
        EXPECT_EQ(clock.now().seconds_since(kStart), c.seconds)
            << c.frames << " frames from " << c.start_fraction;
        EXPECT_NEAR(clock.second_fraction(), c.fraction, 1e-6)
            << c.frames << " frames from " << c.start_fraction;
        EXPECT_NEAR(seconds_until(clock, kStart.plus_seconds(10)), 10 - c.seconds - c.fraction, 1e-6);
    }
}

}  // namespace
}  // namespace zel
