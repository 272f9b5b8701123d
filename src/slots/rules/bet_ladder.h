// The bet ladder, tournament-point weights, bet changes, experience per spin and the win tiers
// (SLOT_C's rules).
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace zel {

inline constexpr std::array<int, 17> kBetLadder{25,     50,     100,     250,     500,    1000,
                                                2500,   5000,   10000,   25000,   50000,  100000,
                                                250000, 500000, 1000000, 2500000, 5000000};
inline constexpr std::array<int, 17> kPointWeights{1,  2,  3,  4,   6,   9,   13,  19, 28,
                                                   41, 60, 88, 129, 189, 277, 400, 600};
inline constexpr int kTopBetIndex = 16;

struct BetChange {
    int index = 0;                     // new IDDENOM
    int sound = -1;                    // sound to play, or -1
    bool open_store = false;           // go_CARTELES(1, 0)
    std::optional<bool> max_bet_hint;  // what to tell the HUD (XP_FOR_BETMAX), if anything
};

// cambiardenom2 for `valor` 1, -1, 99, 11 or 0 from `index`, with the balance now. The caller ignores
// requests while a spin runs or auto-spin is held, and zeroes WIN.
BetChange change_bet(int index, int valor, std::int64_t balance);
// The max-bet hint for a bet index and a balance (step 7 of a bet change).
std::optional<bool> max_bet_hint(int index, std::int64_t balance);

// Experience of a spin at bet `denom`: denom / 25, doubled by the boost, times the max-bet factor.
float spin_experience(int denom, bool boost, int max_bet_factor);

enum class WinTier { Small, Mini, Big, Mega };  // up to 1, above 1 to 3, above 3 to 10, above 10
WinTier win_tier(float bet_multiples);

// Coins for a win of `bet_multiples` at bet `denom`, rounded to nearest with halves to even. Every prize
// is a whole number of hundredths of the bet, so the product is worked out in hundredths, exactly and
// free of the binary error of values such as 0.1 (0.1 x 25 is 2.5 and pays 2, never 3).
std::int64_t coins_for(double bet_multiples, std::int64_t denom);
// Hundredths of a coin to whole coins, halves to even.
constexpr std::int64_t whole_coins_half_even(std::int64_t q) {
    std::int64_t whole = q / 100, rest = q % 100;
    if (rest < 0) {
        rest += 100;
        whole -= 1;
    }
    if (rest > 50 || (rest == 50 && whole % 2 != 0)) ++whole;
    return whole;
}
// coins_for of a win already in hundredths of the bet, as a simulation sums them (its wins are far from
// the range where coins_for saturates).
constexpr std::int64_t coins_for_hundredths(std::int64_t hundredths, std::int64_t denom) {
    return whole_coins_half_even(hundredths * denom);
}
// The same amount cut toward zero: the whole coins a paytable box shows.
std::int64_t whole_coins_for(double bet_multiples, std::int64_t denom);

}  // namespace zel
