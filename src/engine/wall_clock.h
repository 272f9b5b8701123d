// The device's local date and time, installed by the backend as a world service. Game code asks this
// instead of reading a system clock, so headless runs and tests choose what "now" is.
#pragma once

#include "engine/date_time.h"

namespace zel {

class WallClock {
public:
    virtual ~WallClock() = default;
    virtual DateTime now() const = 0;
};

// A clock that starts at a given moment and runs with the world's unscaled time.
class WorldWallClock : public WallClock {
public:
    WorldWallClock(const class World& world, DateTime start) : world_(world), start_(start) {}
    DateTime now() const override;
    void set_start(DateTime start) { start_ = start; }

private:
    const World& world_;
    DateTime start_;
};

}  // namespace zel
