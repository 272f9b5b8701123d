// How many of the tournament points a player uploads the server takes over. Points come from wins, so
// an honest client cannot earn more than a top bet's biggest wins allow in the time since its last
// upload; a claim beyond that is cut (the client keeps the rest for a later upload), and a negative or
// non-finite claim is worth nothing.
#pragma once

#include <cstdint>

namespace zel::server {

struct PointLimits {
    double per_second = 20000;    // what a second of play can earn at most
    double per_upload = 5000000;  // never more in one upload
    std::int64_t max_gap =
        3600;  // seconds since the last upload that count (a first upload counts this many)
};

// `elapsed` is the seconds since the last upload (any value; below 1 counts as 1).
double points_taken(double claimed, std::int64_t elapsed, const PointLimits& limits);

}  // namespace zel::server
