/*
 * Works out what the wheel's segments pay and how the amounts are written: level and multiplier
 * give one factor, that factor times a segment's base value is its prize, and the prize is
 * shortened for the label.
 */
#include "wheel/rules/wheel_prizes.h"

#include <algorithm>

namespace zel::wheel {

std::int64_t prize_multi(std::int64_t level, std::int64_t multiplier) {
    // Clamped well inside the 64-bit range: a stored level or multiplier of any size gives a table
    // whose largest prize still fits.
    constexpr std::int64_t kMaxFactor = 1'000'000'000;
    level = std::clamp<std::int64_t>(level, 1, kMaxFactor);
    multiplier = std::clamp<std::int64_t>(multiplier, 1, kMaxFactor);
    // Level 5 at multiplier 25 gives (10 + 10) x 25 = 500, so the 250 segment pays 125,000.
    return (level * 2 + 10) * multiplier;
}

std::int32_t base_value(int segment) {
    if (segment < 0 || segment >= kSegments) return 0;
    return kBaseValues[static_cast<std::size_t>(segment)];
}

std::int64_t segment_prize(int segment, std::int64_t multi) {
    return multi * base_value(segment);
}

std::array<std::int64_t, kSegments> prize_table(std::int64_t level, std::int64_t multiplier) {
    const std::int64_t multi = prize_multi(level, multiplier);
    std::array<std::int64_t, kSegments> out{};
    for (int i = 0; i < kSegments; ++i) out[static_cast<std::size_t>(i)] = segment_prize(i, multi);
    return out;
}

std::string short_prize(std::int64_t coins) {
    // Integer division drops the remainder, so the text never rounds up: 999,999 reads "999K".
    if (coins >= 1'000'000) return std::to_string(coins / 1'000'000) + "M";
    if (coins >= 10'000) return std::to_string(coins / 1'000) + "K";
    return std::to_string(coins);
}

std::string label_text(std::int64_t coins) {
    std::string out;
    for (char c : short_prize(coins)) {
        out += c;
        out += '\n';
    }
    return out;
}

std::int64_t share_bonus(std::int64_t level) {
    // Level 10 gives 15,000 + 7,500 = 22,500 coins.
    return std::clamp<std::int64_t>(level, 1, 1'000'000'000) * 1500 + 7500;
}

}  // namespace zel::wheel
