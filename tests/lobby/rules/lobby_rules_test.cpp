/*
 * Checks the lobby's rules by plain value, with no lobby scene built. Unlock levels, bonus
 * amounts, countdown texts and machine places come from calls that take all their input as
 * arguments, so those checks stand in any order. The neon cycle is different: neon_tick advances a
 * NeonState passed to it, so its expected colours hold only when counting starts at tick 1 from a
 * fresh state.
 */
#include "lobby/rules/lobby_rules.h"

#include <gtest/gtest.h>

#include "lobby/rules/neon_cycle.h"

namespace zel::lobby {
namespace {

TEST(LobbyRules, MachinesOpenAtTheirLevelsAndUnknownOnesNever) {
    // Indexed by machine id. Id 0 has no machine, and id 10 lies past the table, so both expect
    // -1. Machine 4 opens at level 0, which leaves no lower level to try.
    const int level_of[10] = {-1, 20, 10, 15, 0, 5, 25, 30, 35, 40};
    for (int k = 0; k <= 10; ++k) {
        const int need = k <= 9 ? level_of[k] : -1;
        EXPECT_EQ(unlock_level(k), need) << k;
        if (need < 0) {
            EXPECT_FALSE(machine_open(k, 1000)) << k;
            continue;
        }
        EXPECT_TRUE(machine_open(k, need)) << k;
        if (need > 0) {
            EXPECT_FALSE(machine_open(k, need - 1)) << k;
        }
    }
}

TEST(LobbyRules, BonusAmountsAndCountdownTexts) {
    EXPECT_EQ(bonus_basic(0), 500);
    // 500 plus 50 for each level: 500 + 12 * 50 = 1100.
    EXPECT_EQ(bonus_basic(12), 1100);
    EXPECT_EQ(bonus_doubled(12), 2200);
    EXPECT_EQ(bonus_basic(2000000000), 100000000500);  // no overflow at absurd levels
    EXPECT_EQ(clock_text(7199), "01:59:59");
    EXPECT_EQ(clock_text(86400), "24:00:00");
    EXPECT_EQ(clock_text(0), "00:00:00");
    EXPECT_EQ(clock_text(-5), "00:00:00");
    EXPECT_EQ(clock_text(100 * 3600 + 61), "100:01:01");
}

TEST(LobbyRules, RanksShareEqualPlacesAndMovingToTheFrontKeepsTheOthersOrder) {
    EXPECT_EQ(ranks({5, 3, 4, 1, 2, 6, 7, 8, 9}), (Places{5, 3, 4, 1, 2, 6, 7, 8, 9}));
    EXPECT_EQ(ranks({50, 30, 40, 10, 20, 60, 70, 80, 90}), (Places{5, 3, 4, 1, 2, 6, 7, 8, 9}));
    // A place is one more than the number of smaller values, so the two 2s share place 2 and the 4
    // takes place 4.
    EXPECT_EQ(ranks({2, 2, 1, 4, 5, 6, 7, 8, 9}), (Places{2, 2, 1, 4, 5, 6, 7, 8, 9}));
    // The machine that was played goes first; the machines that were ahead of it move back by one.
    EXPECT_EQ(move_to_front(kDefaultPlaces, 4).places, kDefaultPlaces);
    EXPECT_EQ(move_to_front(kDefaultPlaces, 9).places, (Places{6, 4, 5, 2, 3, 7, 8, 9, 1}));
    EXPECT_FALSE(move_to_front(kDefaultPlaces, 9).reset);
    // A machine id out of range changes nothing; clashing places fall back to the default.
    EXPECT_EQ(move_to_front(kDefaultPlaces, 0).places, kDefaultPlaces);
    EXPECT_TRUE(move_to_front({0, 0, 0, 0, 0, 0, 0, 0, 0}, 1).reset);
}

TEST(NeonBlink, TheGlowSwellsEveryFifteenTicksAndThePartsTakeTurns) {
    NeonState st;
    for (int tick = 1; tick <= 60; ++tick) {
        const NeonColours c = neon_tick(st);
        // Ticks 15 to 29 and 45 to 59 add 50; at tick 60 the quotient is 4, so the glow drops
        // back.
        const int valor = (tick / 15) % 2 == 1 ? 50 : 0;
        const int valor2 = tick % 2 == 0 ? 14 : 0;
        const int s = valor + valor2;
        SCOPED_TRACE(tick);
        // At tick 16 s is 50 + 14 = 64, and 64 + 195 = 259 would pass 255, hence the cap at 1.
        EXPECT_FLOAT_EQ(c.glow.r, std::min(1.0f, static_cast<float>(s + 195) / 255.0f));
        EXPECT_FLOAT_EQ(c.glow.b, static_cast<float>(120 - s / 2) / 255.0f);
        EXPECT_EQ(c.tube.has_value(), tick % 3 == 0);
        if (c.tube) {
            EXPECT_FLOAT_EQ(c.tube->a, static_cast<float>(190 - 12 * valor2) / 255.0f);
        }
        EXPECT_EQ(c.accent.has_value(), tick % 2 == 0);
        if (c.accent) {
            EXPECT_EQ(*c.accent, tick % 4 == 0);
        }
        if (c.plain) {
            EXPECT_FLOAT_EQ(c.plain->r, tick % 4 == 0 ? 140.0f / 255.0f : 1.0f);
        }
    }
}

}  // namespace
}  // namespace zel::lobby
