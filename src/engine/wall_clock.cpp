#include "engine/wall_clock.h"

#include <cmath>
#include <cstdint>

#include "engine/world.h"

namespace zel {

double seconds_until(const WallClock& clock, DateTime end) {
    return static_cast<double>(end.seconds_since(clock.now())) - clock.second_fraction();
}

double WorldWallClock::elapsed() const {
    // Frame lengths add up in binary fractions and land just short of whole seconds (120 frames of
    // 1/60 s make 1.9999999999999996 s): cut to whole seconds as they stand, the clock would read a
    // second early right where a once-a-second tick looks at it. A device clock counts in microseconds.
    const double fraction = start_fraction_ >= 0 && start_fraction_ < 1 ? start_fraction_ : 0;
    return std::round((fraction + world_.clock().unscaled_time()) * 1e6) / 1e6;
}

DateTime WorldWallClock::now() const {
    return start_.plus_seconds(static_cast<std::int64_t>(std::floor(elapsed())));
}

double WorldWallClock::second_fraction() const {
    const double t = elapsed();
    return t - std::floor(t);
}

}  // namespace zel
