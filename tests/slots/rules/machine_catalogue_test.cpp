// The catalogue's per-machine data and the sprite names the art is found by.
#include "slots/rules/machine_catalogue.h"

#include <gtest/gtest.h>

#include <array>

#include "slots/rules/paylines.h"

namespace zel {
namespace {

// Holds the catalogue to a table of expected data for machines 1 to 9, then checks the fallback
// for unknown ids and the building of sprite names. The first test also ties the catalogue to the
// paylines, whose scored_lines must give the same line count. Starting symbols are stored from 0
// while symbol ids start at 1, so a stored index of 5 shows symbol 6.
TEST(MachineCatalogue, EachMachineHasItsReelsLinesSymbolsAndFirstFill) {
    struct Case {
        int id, reels, lines, n_symbol, n_multi;
        std::array<int, 4> initial_ids;  // what the player sees on cell 0 at the first fill (0 = no reel)
    };
    const Case cases[] = {
        {1, 3, 1, 6, 0, {6, 5, 4, 0}}, {2, 3, 1, 7, 0, {7, 7, 7, 0}},       {3, 3, 3, 6, 0, {6, 6, 6, 0}},
        {4, 3, 1, 9, 0, {6, 6, 6, 0}}, {5, 4, 1, 6, 9, {6, 6, 6, 9}},       {6, 3, 9, 6, 0, {6, 6, 6, 0}},
        {7, 3, 1, 7, 0, {6, 7, 6, 0}}, {8, 4, 35, 10, 0, {10, 10, 10, 10}}, {9, 3, 1, 7, 0, {6, 6, 6, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(valid_machine(c.id));
        const MachineInfo& m = machine_info(c.id);
        EXPECT_EQ(m.id, c.id);
        EXPECT_EQ(m.reels, c.reels);
        EXPECT_EQ(m.lines, c.lines);
        EXPECT_EQ(m.n_symbol, c.n_symbol);
        EXPECT_EQ(m.n_multi, c.n_multi);
        EXPECT_EQ(scored_lines(c.id), c.lines);
        for (int r = 0; r < m.reels; ++r) {
            EXPECT_EQ(m.initial_index[static_cast<std::size_t>(r)] + 1,
                      c.initial_ids[static_cast<std::size_t>(r)])
                << "reel " << r;
        }
    }
}

// machine_info gives no sign that it fell back to machine 1, so a caller that must tell a bad id
// apart has to ask valid_machine.
TEST(MachineCatalogue, AnUnknownIdReadsAsMachineOne) {
    for (int id : {0, -1, 10, 1000}) {
        EXPECT_FALSE(valid_machine(id)) << id;
        EXPECT_EQ(machine_info(id).id, 1) << id;
    }
}

// Ids 9 and 10 sit on either side of the padding: one gets a leading zero, the other already has
// two digits.
TEST(MachineCatalogue, SpriteNamesPadOneDigitIds) {
    EXPECT_EQ(symbol_sprite_name(1), "simbolo01");
    EXPECT_EQ(symbol_sprite_name(9), "simbolo09");
    EXPECT_EQ(symbol_sprite_name(10), "simbolo10");
    EXPECT_EQ(multiplier_sprite_name(1), "multi01");
    EXPECT_EQ(multiplier_sprite_name(9), "multi09");
    EXPECT_EQ(machine_sheet_name(7), "atlas_maquina07-01");
    EXPECT_EQ(machine_sheet_name(1), "atlas_maquina01-01");
}

}  // namespace
}  // namespace zel
