// The level table against its telling rows, and the requirement of each level.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "display/level_table.h"

namespace zel {
namespace {

// Reads each listed entry in two ways: straight from the table, and through
// experience_for_next_level, which for level n answers from element n + 1. That is why the row's
// element is passed with 1 taken off.
TEST(LevelTable, MatchesItsTellingRows) {
    struct Row {
        std::size_t element;
        float value;
        double experience;
    };
    // Each requirement is 25 times the table value: element 31 holds 3232, and 3232 * 25 = 80800.
    const Row rows[] = {{1, 1, 25},
                        {10, 30, 750},
                        {30, 3200, 80000},
                        {31, 3232, 80800},
                        {50, 3905, 97625},
                        {100, 6424, 160600},
                        {749, 4098556, 102463900},
                        {750, 4180527, 104513175},
                        {1059, 1899684096.0f, 47492102400.0}};
    const LevelTable& t = N_PUNTOS();
    EXPECT_EQ(t.size(), 1060u);
    EXPECT_EQ(t[0], 0.0f);
    for (const Row& r : rows) {
        EXPECT_EQ(t[r.element], r.value) << "element " << r.element;
        EXPECT_EQ(experience_for_next_level(static_cast<std::int64_t>(r.element) - 1), r.experience)
            << "element " << r.element;
    }
    // A fresh build must equal the shared table in every entry, with no tolerance.
    EXPECT_EQ(build_level_table(), t);
}

TEST(LevelTable, EveryGrownEntryIsAWholeNumberAndTheTableRises) {
    const LevelTable& t = N_PUNTOS();
    for (std::size_t i = 1; i < t.size(); ++i) {
        EXPECT_GT(t[i], t[i - 1]) << i;
        // The whole-number rule is checked from element 31 on, the rise for every entry after
        // element 0.
        if (i > 30) {
            EXPECT_EQ(t[i], std::floor(t[i])) << i;
        }
    }
}

TEST(LevelTable, RequirementsOfTheFirstLevelsAndTheEndsOfTheTable) {
    EXPECT_EQ(experience_for_next_level(0), 25.0);
    EXPECT_EQ(experience_for_next_level(1), 50.0);
    EXPECT_EQ(experience_for_next_level(2), 100.0);
    EXPECT_EQ(experience_for_next_level(1058), 47492102400.0);
    // Levels the table does not reach have no next level.
    EXPECT_FALSE(experience_for_next_level(1059));
    EXPECT_FALSE(experience_for_next_level(50000));
    // Levels below zero and both ends of the 64-bit range must come back empty, not wrap round to
    // a valid element.
    EXPECT_FALSE(experience_for_next_level(-1));
    EXPECT_FALSE(experience_for_next_level(std::numeric_limits<std::int64_t>::min()));
    EXPECT_FALSE(experience_for_next_level(std::numeric_limits<std::int64_t>::max()));
}

}  // namespace
}  // namespace zel
