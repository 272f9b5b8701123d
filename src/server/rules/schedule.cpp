/*
 * Works out runs by arithmetic alone: run n starts at start + n * period, and the lookups find n
 * by division. A duration of 0 or less means there are no runs.
 */
#include "server/rules/schedule.h"

#include <algorithm>

namespace zel::server {
namespace {

std::int64_t length(const Schedule& s) {
    return s.period > 0 ? std::min(s.duration, s.period) : s.duration;
}

Run nth(const Schedule& s, std::int64_t n) {
    std::int64_t start = s.start + n * s.period;
    return {start, start + length(s)};
}

// Index of the last run started at or before t (t >= s.start).
std::int64_t last_started(const Schedule& s, std::int64_t t) {
    return s.period > 0 ? (t - s.start) / s.period : 0;
}

}  // namespace

std::optional<Run> run_at(const Schedule& s, std::int64_t t) {
    if (s.duration <= 0 || t < s.start) return std::nullopt;
    Run r = nth(s, last_started(s, t));
    // With start 100, duration 30 and period 50, t = 140 falls in the pause after run 0 (100 to
    // 130), so there is none.
    if (t < r.end) return r;
    return std::nullopt;
}

std::optional<Run> last_ended_run(const Schedule& s, std::int64_t t) {
    if (s.duration <= 0 || t < s.start) return std::nullopt;
    std::int64_t n = last_started(s, t);
    Run r = nth(s, n);
    if (r.end <= t) return r;
    // The first run is still going, so none has ended before it.
    if (n == 0) return std::nullopt;
    return nth(s, n - 1);
}

std::optional<Run> next_run(const Schedule& s, std::int64_t t) {
    if (s.duration <= 0) return std::nullopt;
    if (t < s.start) return nth(s, 0);
    if (s.period <= 0) return std::nullopt;
    // In that example t = 140 gives run 1, starting at 150.
    return nth(s, last_started(s, t) + 1);
}

}  // namespace zel::server
