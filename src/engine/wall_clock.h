// The device's local date and time, installed by the backend as a world service. Game code asks this
// instead of reading a system clock, so headless runs and tests choose what "now" is.
#pragma once

#include "engine/date_time.h"

namespace zel {

class WallClock {
public:
    virtual ~WallClock() = default;
    // Now, cut to its whole second.
    virtual DateTime now() const = 0;
    // How far into the second now() names the clock is, in [0, 1); 0 for a clock that only knows whole
    // seconds. A countdown to a stored date needs it: 0.4 s into a second, a date 3 s after now() is
    // 2.6 s away.
    virtual double second_fraction() const { return 0; }
};

// Seconds from now until `end` (negative once it has passed), to the clock's resolution.
double seconds_until(const WallClock& clock, DateTime end);

// A clock that starts at a given moment (a whole second and how far into it) and runs with the world's
// unscaled time.
class WorldWallClock : public WallClock {
public:
    WorldWallClock(const class World& world, DateTime start, double start_fraction = 0)
        : world_(world), start_(start), start_fraction_(start_fraction) {}
    DateTime now() const override;
    double second_fraction() const override;
    void set_start(DateTime start, double start_fraction = 0) {
        start_ = start;
        start_fraction_ = start_fraction;
    }

private:
    // Seconds since start_'s whole second, read to the microsecond.
    double elapsed() const;

    const World& world_;
    DateTime start_;
    double start_fraction_ = 0;
};

}  // namespace zel
