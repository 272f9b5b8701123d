#include "display/level_table.h"

#include "engine/math.h"

namespace zel {

LevelTable build_level_table() {
    LevelTable t{};
    constexpr std::array<float, 30> kFirst{1,   2,    4,    6,    8,    12,   15,   20,   25,   30,
                                           40,  50,   75,   100,  150,  200,  300,  400,  500,  700,
                                           900, 1100, 1300, 1500, 1700, 2000, 2300, 2600, 2900, 3200};
    t[0] = 0;
    for (std::size_t i = 0; i < kFirst.size(); ++i) t[i + 1] = kFirst[i];
    for (std::size_t i = kFirst.size() + 1; i < t.size(); ++i) {
        // The product must be rounded to single precision before the whole-number rounding: a double
        // product lands on the other side of a half for some entries and the table drifts from there.
        const float growth = i < 750 ? 1.01f : 1.02f;
        const float product = t[i - 1] * growth;
        t[i] = static_cast<float>(round_half_even(static_cast<double>(product)));
    }
    return t;
}

const LevelTable& N_PUNTOS() {
    static const LevelTable table = build_level_table();
    return table;
}

std::optional<double> experience_for_next_level(std::int64_t level) {
    if (level < 0 || level >= static_cast<std::int64_t>(kLevelTableSize) - 1) return std::nullopt;
    return 25.0 * static_cast<double>(N_PUNTOS()[static_cast<std::size_t>(level + 1)]);
}

}  // namespace zel
