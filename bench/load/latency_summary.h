// What a load run reports: counts, the rate reached and latency percentiles.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace zel::load {

struct Tally {
    std::vector<std::int64_t> latencies_us;  // one per request answered, from when it was due
    std::int64_t transport_errors = 0;       // no answer: refused, reset, timed out
    std::int64_t http_errors = 0;            // an answer with a status other than 200
    std::int64_t answer_errors = 0;          // 200, but not the JSON object the game expects
    std::int64_t late_starts = 0;  // a player's previous request was still unanswered when the next was due

    void add(const Tally& other) {
        latencies_us.insert(latencies_us.end(), other.latencies_us.begin(), other.latencies_us.end());
        transport_errors += other.transport_errors;
        http_errors += other.http_errors;
        answer_errors += other.answer_errors;
        late_starts += other.late_starts;
    }
    std::int64_t errors() const { return transport_errors + http_errors + answer_errors; }
};

// The latency below which `fraction` of the sorted sample lies (nearest rank), in milliseconds.
inline double percentile_ms(const std::vector<std::int64_t>& sorted_us, double fraction) {
    if (sorted_us.empty()) return 0;
    auto rank = static_cast<std::size_t>(fraction * static_cast<double>(sorted_us.size()));
    rank = std::min(rank, sorted_us.size() - 1);
    return static_cast<double>(sorted_us[rank]) / 1000.0;
}

}  // namespace zel::load
