// The bonus wheel's prizes: the base value of each of its 22 segments, the multiplier the level and a
// bought or shared spin give them, and the short text a segment label shows.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zel::wheel {

inline constexpr int kSegments = 22;

// Base values by segment index; index 0 is the top segment at rest, the wheel's jackpot.
inline constexpr std::array<std::int32_t, kSegments> kBaseValues = {
    250, 75, 80, 60, 125, 45, 90, 70, 150, 60, 90, 125, 75, 100, 50, 65, 150, 50, 70, 100, 60, 50};

// The multiplier a segment's base value is paid by: (level x 2 + 10) x `multiplier`. A ticket spin has
// multiplier 1; a bought or shared spin the one it was sold or granted with. Levels below 1 count as
// 1 and multipliers below 1 as 1, so no table ever pays nothing or takes coins.
std::int64_t prize_multi(std::int64_t level, std::int64_t multiplier);

// Base value of a segment; 0 for an index outside 0..21.
std::int32_t base_value(int segment);

// Prize of a segment for a multi: multi x base value, in whole coins (0 outside 0..21).
std::int64_t segment_prize(int segment, std::int64_t multi);

// The whole table for a level and a multiplier.
std::array<std::int64_t, kSegments> prize_table(std::int64_t level, std::int64_t multiplier);

// Short form of a prize: up to 9,999 the digits; up to 999,999 whole thousands and "K"; from a million
// whole millions and "M" (12,500 reads "12K", 1,875,000 "1M").
std::string short_prize(std::int64_t coins);

// A segment label: the short form written down the segment, each character followed by a line break.
std::string label_text(std::int64_t coins);

// The coins the share reward of the wheel credits before its spin, at a level (below 1 counts as 1).
std::int64_t share_bonus(std::int64_t level);

// The multiplier of the spin the share reward gives.
inline constexpr std::int32_t kShareMultiplier = 25;

}  // namespace zel::wheel
