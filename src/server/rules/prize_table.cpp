/*
 * Turns the prize text into place ranges, sorted and free of overlap, and answers prize questions
 * from them. parse reads entry by entry, then sorts, then compares neighbours, and gives up at the
 * first fault. A table made from empty text holds no ranges and pays nothing.
 */
#include "server/rules/prize_table.h"

#include <algorithm>

#include "server/rules/numbers.h"

namespace zel::server {

std::optional<PrizeTable> PrizeTable::parse(std::string_view text, std::string* error) {
    auto bad = [&](std::string why) -> std::optional<PrizeTable> {
        if (error) *error = "prize table: " + why;
        return std::nullopt;
    };
    PrizeTable table;
    if (text.empty()) return table;
    std::size_t start = 0;
    // "<=" lets a trailing comma through for one more round: "1:5," then yields an empty item,
    // which is refused for having no ':'.
    while (start <= text.size()) {
        std::size_t end = std::min(text.find(',', start), text.size());
        std::string_view item = text.substr(start, end - start);
        std::size_t colon = item.find(':');
        if (colon == std::string_view::npos) return bad("\"" + std::string(item) + "\" has no ':'");
        std::string_view places = item.substr(0, colon);
        std::size_t dash = places.find('-');
        auto first = parse_integer(places.substr(0, dash));
        // Without a dash the one number is both ends, so "1:50000" becomes the range 1 to 1.
        auto last = dash == std::string_view::npos ? first : parse_integer(places.substr(dash + 1));
        auto coins = parse_integer(item.substr(colon + 1));
        if (!first || !last || !coins) return bad("\"" + std::string(item) + "\" is not PLACE[-PLACE]:COINS");
        if (*first < 1 || *last < *first || *last > 10000) return bad("places must run from 1 to 10000");
        if (*coins < 0 || *coins > 1'000'000'000'000) return bad("a prize must be 0 to 10^12 coins");
        table.ranges_.push_back({static_cast<int>(*first), static_cast<int>(*last), *coins});
        start = end + 1;
    }
    std::sort(table.ranges_.begin(), table.ranges_.end(),
              [](const PrizeRange& a, const PrizeRange& b) { return a.first < b.first; });
    // After the sort an overlap must show between neighbours: "1-3" and "3-5" clash because 3 <=
    // 3. Gaps between ranges are allowed.
    for (std::size_t i = 1; i < table.ranges_.size(); ++i) {
        if (table.ranges_[i].first <= table.ranges_[i - 1].last) return bad("places overlap");
    }
    return table;
}

std::int64_t PrizeTable::prize_for(std::int64_t place) const {
    for (const PrizeRange& r : ranges_) {
        if (place >= r.first && place <= r.last) return r.coins;
    }
    return 0;
}

int PrizeTable::paid_places() const {
    int last = 0;
    for (const PrizeRange& r : ranges_) {
        // Ranges with a prize of 0 don't count: "1:100,2-5:0" gives 1.
        if (r.coins > 0) last = std::max(last, r.last);
    }
    return last;
}

std::int64_t PrizeTable::top_prize() const {
    std::int64_t top = 0;
    for (const PrizeRange& r : ranges_) top = std::max(top, r.coins);
    return top;
}

// Writes the sorted ranges, so the order can differ from the parsed text, and "3-3:5" comes back
// as "3:5".
std::string PrizeTable::text() const {
    std::string out;
    for (const PrizeRange& r : ranges_) {
        if (!out.empty()) out += ',';
        out += std::to_string(r.first);
        if (r.last != r.first) out += "-" + std::to_string(r.last);
        out += ":" + std::to_string(r.coins);
    }
    return out;
}

}  // namespace zel::server
