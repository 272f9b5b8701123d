// The weight texts, the fallback to the built-in tables, and the weighted draw of a cell.
#include "slots/rules/weight_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/random.h"
#include "slots/rules/default_weight_tables.h"
#include "slots/rules/machine_catalogue.h"
#include "slots/stored_weight_table.h"
#include "state/keys.h"
#include "state/state_test_support.h"

namespace zel {
namespace {

// Exercises the path from a weight text to a drawn cell. A text holds one group per reel, split by
// semicolons, and each group lists cumulative values split by colons, the last being the reel's
// total. Parsing turns it into a table or gives a reason for refusing it; loading reads the text
// from the store and falls back to the built-in table with one log line. A draw then scans a reel
// for the first column at or above a zero-based value. Expected results come from the built-in
// tables, parsed here without a store.
WeightTable default_table(int machine) {
    std::string why;
    std::optional<WeightTable> t = parse_weight_table(machine, default_weight_table(machine), &why);
    EXPECT_TRUE(t.has_value()) << "machine " << machine << ": " << why;
    return t.value_or(WeightTable{});
}

// How many of the T draw values give each symbol (index 0 = symbol 1).
std::vector<int> shares(const WeightTable& t, int reel) {
    // The multiplier reel has its own number of columns, so the result is sized by n_multi there
    // and by n_symbol elsewhere.
    const bool multi = is_multiplier_reel(t.machine, reel);
    std::vector<int> out(static_cast<std::size_t>(multi ? t.n_multi : t.n_symbol), 0);
    // Walks the whole range 0 to total - 1 instead of sampling, so the counts are exact and need
    // no tolerance.
    for (int r0 = 0; r0 < draw_total(t, reel); ++r0) {
        const int i = draw_index(t, reel, r0);
        EXPECT_GE(i, 0);
        EXPECT_LT(i, static_cast<int>(out.size()));
        // EXPECT records a failure but carries on, so the bounds are tested again before the index
        // is used.
        if (i >= 0 && i < static_cast<int>(out.size())) ++out[static_cast<std::size_t>(i)];
    }
    return out;
}

// Because draws start at 0 and a tie belongs to the lower column, the first symbol gets one
// outcome more than its cumulative value and the last one fewer than its step. Machine 5's
// multiplier row starts 5, 15 and ends 140, 155: draws 0 to 5 give 6 outcomes, 6 to 15 give 10,
// and 141 to 154 give 14.
TEST(WeightTable, DefaultTablesGiveEverySymbolItsShare) {
    struct Case {
        int machine, reel, total;
        std::vector<int> shares;
    };
    const std::vector<int> m8{51, 39, 33, 26, 20, 16, 13, 20, 7, 17};
    const Case cases[] = {
        {1, 0, 135, {33, 30, 27, 16, 14, 15}},
        {1, 1, 117, {29, 26, 22, 13, 17, 10}},
        {1, 2, 129, {33, 30, 27, 17, 10, 12}},
        {2, 0, 116, {24, 20, 18, 10, 15, 25, 4}},
        {2, 1, 119, {25, 23, 18, 10, 15, 25, 3}},
        {2, 2, 119, {24, 20, 22, 10, 15, 25, 3}},
        {3, 0, 147, {31, 20, 15, 14, 60, 7}},
        {3, 1, 148, {41, 30, 20, 14, 30, 13}},
        {3, 2, 126, {41, 30, 20, 14, 10, 11}},
        {4, 0, 175, {51, 40, 35, 30, 15, 4, 0, 0, 0}},
        {4, 1, 198, {51, 40, 35, 25, 15, 10, 15, 6, 1}},
        {4, 2, 155, {41, 30, 25, 40, 15, 4, 0, 0, 0}},
        {5, 0, 137, {36, 30, 25, 15, 20, 11}},
        {5, 1, 133, {36, 30, 25, 15, 20, 7}},
        {5, 2, 141, {36, 30, 25, 15, 30, 5}},
        {5, 3, 155, {6, 10, 15, 20, 25, 30, 20, 15, 14}},
        {6, 0, 137, {36, 25, 20, 30, 20, 6}},
        {6, 1, 124, {36, 25, 20, 15, 20, 8}},
        {6, 2, 137, {36, 25, 20, 30, 15, 11}},
        {7, 0, 90, {21, 20, 20, 14, 10, 5, 0}},
        {7, 1, 114, {21, 20, 20, 20, 20, 6, 7}},
        {7, 2, 100, {26, 25, 25, 10, 10, 4, 0}},
        {8, 0, 242, m8},
        {8, 1, 242, m8},
        {8, 2, 242, m8},
        {8, 3, 242, m8},
        {9, 0, 113, {41, 30, 20, 8, 10, 4, 0}},
        {9, 1, 110, {41, 30, 20, 8, 10, 1, 0}},
        {9, 2, 112, {41, 30, 20, 10, 5, 2, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("machine " + std::to_string(c.machine) + " reel " + std::to_string(c.reel));
        const WeightTable t = default_table(c.machine);
        EXPECT_EQ(draw_total(t, c.reel), c.total);
        EXPECT_EQ(shares(t, c.reel), c.shares);
    }
}

TEST(WeightTable, DrawValuesAtTheBoundaries) {
    struct Case {
        int machine, reel, r0, value;
    };
    // A draw equal to a cumulative value still belongs to that symbol, so 119 (machine 1's fifth value)
    // is symbol 5 and symbol 6 starts at 120: 15 outcomes, as its share says.
    const Case cases[] = {
        {1, 0, 0, 1},   {1, 0, 32, 1},  {1, 0, 33, 2},  {1, 0, 62, 2},  {1, 0, 63, 3},  {1, 0, 119, 5},
        {1, 0, 120, 6}, {1, 0, 134, 6}, {4, 1, 196, 8}, {4, 1, 197, 9}, {4, 0, 174, 6}, {5, 3, 0, 1},
        {5, 3, 5, 1},   {5, 3, 6, 2},   {5, 3, 140, 8}, {5, 3, 141, 9}, {5, 3, 154, 9}, {8, 3, 241, 10},
        {9, 2, 111, 7}, {9, 2, 108, 7}, {9, 2, 107, 6},
    };
    for (const Case& c : cases) {
        const WeightTable t = default_table(c.machine);
        // draw_index counts from 0 while the cases list cell values from 1, hence the added 1.
        EXPECT_EQ(draw_index(t, c.reel, c.r0) + 1, c.value)
            << "machine " << c.machine << " reel " << c.reel << " r0 " << c.r0;
    }
}

TEST(WeightTable, LoadedTablesCarryTheFirstFillAndMachineFivesMultiplierRow) {
    for (int id = 1; id <= kMachineCount; ++id) {
        const WeightTable t = default_table(id);
        EXPECT_EQ(t.machine, id);
        EXPECT_EQ(t.n_symbol, machine_info(id).n_symbol);
        EXPECT_EQ(t.initial_index, machine_info(id).initial_index);
        EXPECT_EQ(t.n_multi_now, id == 5 ? 8 : 0);
    }
    const WeightTable five = default_table(5);
    // A row has a fixed eleven columns; the nine multipliers fill the front and the unused tail
    // stays 0, so the total comes from the ninth column, not the last.
    EXPECT_EQ(five.cumulative[3], (std::array<int, 11>{5, 15, 30, 50, 75, 105, 125, 140, 155, 0, 0}));
    EXPECT_EQ(five.total[3], 155);
    EXPECT_TRUE(is_multiplier_reel(5, 3));
    EXPECT_FALSE(is_multiplier_reel(8, 3));
    EXPECT_FALSE(is_multiplier_reel(5, 2));
}

TEST(WeightTable, DrawnCellsFollowTheWeightsAndStayOnTheMachinesSymbols) {
    Random rng(1234);
    const WeightTable t = default_table(4);
    std::array<int, 10> seen{};
    for (int i = 0; i < 20000; ++i) {
        const int v = draw_cell(t, 0, rng);
        // Stops the test on a bad value before it indexes seen, which has ten entries so that
        // values 1 to 9 index it directly and entry 0 stays unused.
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 9);
        ++seen[static_cast<std::size_t>(v)];
    }
    // Reel 1 of machine 4 never shows the free-spin symbols.
    EXPECT_EQ(seen[7] + seen[8] + seen[9], 0);
    // Over 20000 draws the standard deviation of this share is about 0.003, so 0.01 leaves roughly
    // three of them.
    EXPECT_NEAR(seen[1] / 20000.0, 51.0 / 175, 0.01);
    EXPECT_NEAR(seen[6] / 20000.0, 4.0 / 175, 0.005);

    const WeightTable five = default_table(5);
    for (int i = 0; i < 2000; ++i) {
        const int m = draw_cell(five, 3, rng);
        ASSERT_GE(m, 1);
        ASSERT_LE(m, 9);
    }
}

TEST(WeightTable, StoredTextsThatAreOddButSoundAreAccepted) {
    // Values need not rise: the scan still takes the first column at or above the draw.
    std::optional<WeightTable> t = parse_weight_table(1, "10:5:20;1:2:3;4:5:6");
    ASSERT_TRUE(t);
    EXPECT_EQ(draw_total(*t, 0), 20);
    // For 6 the scan stops at once on 10. For 11 it passes 10 and 5 and stops on 20, so the total
    // is the last value, and the middle column can never be drawn.
    EXPECT_EQ(draw_index(*t, 0, 6), 0);
    EXPECT_EQ(draw_index(*t, 0, 11), 2);
    // Zero weights, a fourth group on a three-reel machine, the full eleven columns' worth on machine 8.
    EXPECT_TRUE(parse_weight_table(2, "0:0:5;1;1;7"));
    EXPECT_TRUE(parse_weight_table(8, "1:2:3:4:5:6:7:8:9:10;1;1;1"));
    // Machine 5's multiplier row is the game's own even when the text has a fourth group.
    std::optional<WeightTable> five = parse_weight_table(5, "1;1;1;9:9:9");
    ASSERT_TRUE(five);
    // The text's 9:9:9 would have put 9 here and made the total 9.
    EXPECT_EQ(five->cumulative[3][0], 5);
    EXPECT_EQ(draw_total(*five, 3), 155);
}

TEST(WeightTable, MalformedStoredTextsFallBackToTheDefaultsWithoutTouchingTheStore) {
    struct Case {
        int machine;
        const char* text;
        const char* reason;  // part of the diagnostic
    };
    // The cases also fix which complaint wins: twelve values on machine 1 break the eleven-column
    // limit and the six-symbol limit, and the column limit is reported. Eleven values on machine 8
    // fit the columns but exceed its ten symbols. A group ending on 0 is refused because its total
    // would leave nothing to draw from.
    const Case cases[] = {
        {1, "", "empty"},
        {1, "1:2:x;1;1", "\"x\""},
        {1, "1:-2:3;1;1", "\"-2\""},
        {1, "1:+2:3;1;1", "\"+2\""},
        {1, "1:2.5:3;1;1", "\"2.5\""},
        {1, "1: 2:3;1;1", "\" 2\""},
        {1, "1::3;1;1", "\"\""},
        {1, "1:99999999999:3;1;1", "\"99999999999\""},
        {1, "1;;1", "group 2 is empty"},
        {1, "1;1;1;", "group 4 is empty"},
        {1, "1;1;1;1;1", "5 groups"},
        {1, "1;1", "2 groups for 3 reels"},
        {8, "1;1;1", "3 groups for 4 reels"},
        {1, "1:2:3:4:5:6:7:8:9:10:11:12;1;1", "12 values, at most 11"},
        {8, "1:2:3:4:5:6:7:8:9:10:11;1;1;1", "11 values for 10 symbols"},
        {1, "1:2:3:4:5:6:7;1;1", "7 values for 6 symbols"},
        {5, "1:2:3:4:5:6:7;1;1", "7 values for 6 symbols"},
        {4, "1;1;5:0", "group 3 ends on 0"},
        {6, "0;1;1", "group 1 ends on 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("machine ") + std::to_string(c.machine) + " \"" + c.text + "\"");
        std::string why;
        EXPECT_FALSE(parse_weight_table(c.machine, c.text, &why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;

        const std::string key = "M" + std::to_string(c.machine);
        PrefStore store;
        store.set_string(key, c.text);
        test::LogCapture log;
        const WeightTable t = load_weight_table(store, c.machine);
        EXPECT_EQ(t.cumulative, default_table(c.machine).cumulative);
        EXPECT_EQ(t.total, default_table(c.machine).total);
        // An ASSERT, since the next lines read the first log entry and would run off an empty
        // list.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("\"" + key + "\""), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(c.reason), std::string::npos) << log.lines()[0];
        // The bad text must survive the fallback: neither overwritten with the defaults nor joined
        // by another key.
        EXPECT_EQ(store.get_string(key), c.text);
        EXPECT_EQ(store.size(), 1u);
    }
}

TEST(WeightTable, AMissingOrWronglyTypedKeyAlsoFallsBack) {
    PrefStore store;
    store.set_int("M3", 7);
    test::LogCapture log;
    EXPECT_EQ(load_weight_table(store, 2).cumulative, default_table(2).cumulative);
    EXPECT_EQ(load_weight_table(store, 3).cumulative, default_table(3).cumulative);
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_NE(log.lines()[0].find("\"M2\" not used (it is missing)"), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[1].find("stored as int"), std::string::npos) << log.lines()[1];
    EXPECT_EQ(store.get_int("M3"), 7);
    // Falling back for a missing key does not write the defaults under it.
    EXPECT_FALSE(store.has(*keys::weight_table(2)));
}

TEST(WeightTable, AGoodStoredTableIsUsedQuietly) {
    PrefStore store;
    store.set(*keys::weight_table(1), "1:2:3:4:5:100;10;10");
    test::LogCapture log;
    const WeightTable t = load_weight_table(store, 1);
    EXPECT_EQ(t.total[0], 100);
    // The scan passes 1 to 5 and stops on 100, giving index 5. A total of 100 instead of the
    // default 135 shows that the stored text was used.
    EXPECT_EQ(draw_index(t, 0, 50), 5);
    EXPECT_TRUE(log.lines().empty());
}

TEST(WeightTable, AnUnknownMachineGetsMachineOnesDefaults) {
    PrefStore store;
    test::LogCapture log;
    const WeightTable t = load_weight_table(store, 12);
    EXPECT_EQ(t.machine, 1);
    EXPECT_EQ(t.cumulative, default_table(1).cumulative);
    EXPECT_EQ(log.count_containing("no machine 12"), 1u);
    std::string why;
    // The parser refuses an unknown machine outright, even with well-formed text; only loading
    // substitutes machine 1.
    EXPECT_FALSE(parse_weight_table(0, "1;1;1", &why));
    EXPECT_NE(why.find("no machine 0"), std::string::npos);
}

TEST(WeightTable, AHandBuiltTableCannotDrawPastTheSymbols) {
    // Only the column just past the last symbol reaches the draw: the scan's extra column is refused.
    WeightTable t;
    t.machine = 1;
    t.n_symbol = 6;
    t.total[0] = 50;
    t.cumulative[0] = {1, 2, 3, 4, 5, 6, 50};
    // 40 is above the six symbol columns and first fits the seventh, index 6, which equals
    // n_symbol; the draw then returns index 0 instead of a symbol that does not exist. The parser
    // would refuse such a row, so it has to be built by hand.
    EXPECT_EQ(draw_index(t, 0, 40), 0);
    // No reel, no draw.
    EXPECT_EQ(draw_index(t, 4, 0), 0);
    EXPECT_EQ(draw_index(t, -1, 0), 0);
    EXPECT_EQ(draw_total(t, 4), 0);
    // An empty table still draws the first symbol.
    Random rng(5);
    // With no weights the index is 0, and draw_cell adds 1 to make it a cell value.
    EXPECT_EQ(draw_cell(WeightTable{}, 0, rng), 1);
}

}  // namespace
}  // namespace zel
