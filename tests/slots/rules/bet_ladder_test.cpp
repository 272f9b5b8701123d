// Bet changes along the ladder, the max-bet hint, experience per spin and the win tiers.
#include "slots/rules/bet_ladder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace zel {
namespace {

// Pins the arithmetic around a spin: which bet a request leads to, when the max-bet hint lights,
// what experience a bet earns, which tier a win falls in and how a multiple of the bet becomes
// coins. The tests hand plain values to free functions and compare the returned values, so no case
// depends on the one before it. The ladder they assume has 17 rungs, from 25 at index 0 to 5000000
// at index 16.
TEST(BetLadder, ChangeBetMovesWrapsAndPicksTheHighestCoveredBet) {
    struct Case {
        const char* what;
        // valor carries the request: 1 and -1 step along the ladder, 99 takes the highest bet the
        // balance covers, 11 the lowest bet, and 0 or an unknown 7 keeps the current one.
        int index, valor;
        std::int64_t balance;
        int new_index, sound;
        bool store;
        // An empty hint is a third answer beside on and off: the top rung gives it unless the
        // balance exceeds the top bet.
        std::optional<bool> hint;
    };
    // Stored indices outside 0 to 16 wrap modulo 17 before the request is applied: 20 becomes 3
    // and a step up gives 4, while -35 becomes 16 and a step down gives 15.
    const Case cases[] = {
        {"max bet at 9999 is 5000", 0, 99, 9999, 7, 2, false, true},
        {"a step up ignores the balance", 7, 1, 9999, 8, 0, false, false},
        {"up from the top wraps to 25", 16, 1, 100, 0, 0, false, false},
        {"down from 25 wraps to the top", 0, -1, 100, 16, 1, false, std::nullopt},
        {"down from the top", 16, -1, 2500000, 15, 1, false, true},
        {"max bet exactly covering a step", 3, 99, 1000, 5, 2, false, true},
        {"max bet below the lowest bet opens the store", 9, 99, 24, 0, 2, true, false},
        {"max bet with nothing at all", 5, 99, 0, 0, 2, true, false},
        {"max bet at exactly 25", 9, 99, 25, 0, 2, false, true},
        {"max bet at the top bet", 0, 99, 5000000, 16, 2, false, std::nullopt},
        {"max bet above the top bet", 0, 99, 5000001, 16, 2, false, true},
        {"lowest bet", 9, 11, 1000000, 0, -1, false, false},
        {"refresh keeps the bet", 5, 0, 1500, 5, -1, false, true},
        {"an unknown request is a refresh", 5, 7, 1500, 5, -1, false, true},
        {"a broken negative stored index", -1, 0, 0, 16, -1, false, std::nullopt},
        {"a broken stored index past the top", 20, 0, 0, 3, -1, false, false},
        {"a broken index is wrapped before stepping", 20, 1, 0, 4, 0, false, false},
        {"a broken index far below", -35, -1, 0, 15, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BetChange b = change_bet(c.index, c.valor, c.balance);
        EXPECT_EQ(b.index, c.new_index);
        EXPECT_EQ(b.sound, c.sound);
        EXPECT_EQ(b.open_store, c.store);
        EXPECT_EQ(b.max_bet_hint, c.hint);
    }
}

// The hint needs a balance that pays the current bet but not the next one. At index 0 that is 25
// to 49: 24 cannot pay 25, and 50 already reaches the next rung.
TEST(BetLadder, MaxBetHintIsOnOnlyWhileTheNextStepIsOutOfReach) {
    struct Case {
        int index;
        std::int64_t balance;
        std::optional<bool> hint;
    };
    const Case cases[] = {
        {0, 24, false},      {0, 25, true},        {0, 49, true},
        {0, 50, false},      {7, 9999, true},      {8, 9999, false},
        {15, 4999999, true}, {15, 5000000, false}, {16, 5000000, std::nullopt},
        {16, 5000001, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(max_bet_hint(c.index, c.balance), c.hint) << c.index << " " << c.balance;
}

// The factors multiply: 250 is ten twenty-fives, and a last argument of 2 makes it 20. The flag
// doubles independently, so both together turn 1 into 4.
TEST(BetLadder, ExperienceIsTheBetInTwentyFivesWithBoostAndMaxBet) {
    EXPECT_FLOAT_EQ(spin_experience(25, false, 1), 1);
    EXPECT_FLOAT_EQ(spin_experience(25, true, 1), 2);
    EXPECT_FLOAT_EQ(spin_experience(25, true, 2), 4);
    EXPECT_FLOAT_EQ(spin_experience(250, false, 2), 20);
    EXPECT_FLOAT_EQ(spin_experience(5000000, false, 1), 200000);
}

// Each limit belongs to the lower tier: exactly 3 is still Mini, and 3.1 is Big.
TEST(BetLadder, WinTiersSplitAtOneThreeAndTen) {
    struct Case {
        float multiples;
        WinTier tier;
    };
    const Case cases[] = {{0, WinTier::Small},   {1, WinTier::Small},    {1.01f, WinTier::Mini},
                          {2.5f, WinTier::Mini}, {3, WinTier::Mini},     {3.1f, WinTier::Big},
                          {10, WinTier::Big},    {10.1f, WinTier::Mega}, {375, WinTier::Mega}};
    for (const Case& c : cases) EXPECT_EQ(win_tier(c.multiples), c.tier) << c.multiples;
}

}  // namespace
}  // namespace zel

namespace zel {
namespace {

TEST(WinCoins, PrizesInTenthsOfTheBetRoundExactlyHalfToEven) {
    struct Case {
        double multiples;
        std::int64_t denom, coins, whole;
    };
    const Case cases[] = {
        {0.1f, 25, 2, 2},  // 2.5 pays 2 although 0.1f is a hair above a tenth
        {0.3f, 25, 8, 7},  // 7.5 -> 8
        {2.5, 100, 250, 250},
        {0.5f * 6, 25, 75, 75},
        {0.2f * 25, 25, 125, 125},  // machine 5's bars with the x25 multiplier
        {1.5f, 25, 38, 37},         // 37.5 -> 38
        {0.5, 25, 12, 12},          // 12.5 -> 12
        {400 * 12.0, 5000000, 24000000000, 24000000000},
        {0, 25, 0, 0},
    };
    // Both conversions get the same product but part on fractions: for 37.5 coins_for gives the
    // even 38, whole_coins_for drops the half and gives 37.
    for (const Case& c : cases) {
        EXPECT_EQ(coins_for(c.multiples, c.denom), c.coins) << c.multiples << " x " << c.denom;
        EXPECT_EQ(whole_coins_for(c.multiples, c.denom), c.whole) << c.multiples << " x " << c.denom;
        // The same win summed in hundredths, as the simulation keeps it.
        EXPECT_EQ(coins_for_hundredths(std::llround(c.multiples * 100), c.denom), c.coins) << c.multiples;
    }
}

}  // namespace
}  // namespace zel
