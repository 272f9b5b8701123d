// When a tournament runs: it starts at `start`, lasts `duration` seconds and, with a `period` above 0,
// starts again every `period` seconds (a duration longer than the period is cut to it). Each run is a
// period of its own, named by the instant it starts, so scores of one run never mix with the next.
#pragma once

#include <cstdint>
#include <optional>

namespace zel::server {

struct Schedule {
    std::int64_t start = 0;     // seconds since 1970, UTC
    std::int64_t duration = 0;  // seconds, above 0
    std::int64_t period = 0;    // seconds between starts; 0 runs once
};

struct Run {
    std::int64_t start = 0;
    std::int64_t end = 0;  // first second after the run
};

// The run going on at `t` (start <= t < end), if any.
std::optional<Run> run_at(const Schedule& s, std::int64_t t);
// The last run that has ended by `t` (end <= t), if any.
std::optional<Run> last_ended_run(const Schedule& s, std::int64_t t);
// The first run starting after `t`, if any.
std::optional<Run> next_run(const Schedule& s, std::int64_t t);

}  // namespace zel::server
