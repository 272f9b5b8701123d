#include "engine/wall_clock.h"

#include "engine/world.h"

namespace zel {

DateTime WorldWallClock::now() const {
    return start_.plus_seconds(static_cast<std::int64_t>(world_.clock().unscaled_time()));
}

}  // namespace zel
