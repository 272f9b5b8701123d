// The coins paid by place at the end of a tournament run, written "1:50000,2:20000,3-10:5000": places
// or ranges of places, each with its prize. Places not named are paid nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zel::server {

struct PrizeRange {
    int first = 0;
    int last = 0;
    std::int64_t coins = 0;
};

class PrizeTable {
public:
    // Null, with the reason, when the text is not such a list (ranges overlapping, places below 1,
    // negative prizes, more than 10000 places).
    static std::optional<PrizeTable> parse(std::string_view text, std::string* error);

    std::int64_t prize_for(std::int64_t place) const;
    int paid_places() const;  // the last place paid
    std::int64_t top_prize() const;
    std::string text() const;

private:
    std::vector<PrizeRange> ranges_;  // by place
};

}  // namespace zel::server
