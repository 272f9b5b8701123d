/*
 * Cuts a claimed score to what the time since the last upload allows, under a fixed ceiling.
 */
#include "server/rules/points.h"

#include <algorithm>
#include <cmath>

namespace zel::server {

double points_taken(double claimed, std::int64_t elapsed, const PointLimits& limits) {
    if (!std::isfinite(claimed) || claimed <= 0) return 0;
    std::int64_t gap = std::clamp<std::int64_t>(elapsed, 1, std::max<std::int64_t>(1, limits.max_gap));
    // With the defaults 10 seconds allow 200000 points; from 250 seconds on, per_upload decides.
    double allowed = std::min(limits.per_upload, limits.per_second * static_cast<double>(gap));
    return std::min(claimed, std::max(0.0, allowed));
}

}  // namespace zel::server
