// How many of the tournament points a player uploads the server takes over. Points come from wins, so
// an honest client cannot earn more than a top bet's biggest wins allow in the time since its last
// upload; a claim beyond that is cut (the client keeps the rest for a later upload), and a negative or
// non-finite claim is worth nothing.
#pragma once

#include <cstdint>

namespace zel::server {

struct PointLimits {
    double per_second = 20000;     // sustained rate
    double burst = 200000;         // allowed at once after a pause
    double per_upload = 5000000;   // never more in one upload
    std::int64_t max_gap = 3600;   // seconds of idleness that still earn rate
};

// `elapsed` is the seconds since the last upload taken (any value; negative reads as 0).
double points_taken(double claimed, std::int64_t elapsed, const PointLimits& limits);

}  // namespace zel::server
