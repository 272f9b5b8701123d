// Moving along the bet ladder, the max-bet hint, experience per spin and the tier a win is shown with.
#include "slots/rules/bet_ladder.h"

#include <cmath>
#include <limits>

namespace zel {
namespace {

constexpr int kSteps = static_cast<int>(kBetLadder.size());

// A true modulo, so a step down from 0 (or a broken negative stored index) lands on the ladder.
int wrap(int index) {
    return ((index % kSteps) + kSteps) % kSteps;
}

std::int64_t bet_at(int index) {
    return kBetLadder[static_cast<std::size_t>(index)];
}

}  // namespace

std::optional<bool> max_bet_hint(int index, std::int64_t balance) {
    index = wrap(index);
    if (index == kTopBetIndex) {
        // Nothing above the top step to fall short of: the hint only ever turns on here.
        if (balance > bet_at(kTopBetIndex)) return true;
        return std::nullopt;
    }
    return balance >= bet_at(index) && balance < bet_at(index + 1);
}

BetChange change_bet(int index, int valor, std::int64_t balance) {
    BetChange c;
    c.index = wrap(index);
    switch (valor) {
        case 1:
            c.sound = 0;
            c.index = wrap(c.index + 1);
            break;
        case -1:
            c.sound = 1;
            c.index = wrap(c.index - 1);
            break;
        case 99: {
            c.sound = 2;
            int covered = kTopBetIndex;
            for (int i = 0; i < kSteps; ++i) {
                if (bet_at(i) > balance) {
                    covered = i - 1;
                    break;
                }
            }
            if (covered < 0) {
                covered = 0;
                c.open_store = true;
            }
            c.index = covered;
            break;
        }
        case 11:
            c.index = 0;
            break;
        default:  // 0 (refresh) and anything unknown leave the bet where it is
            break;
    }
    c.max_bet_hint = max_bet_hint(c.index, balance);
    return c;
}

float spin_experience(int denom, bool boost, int max_bet_factor) {
    return static_cast<float>(denom) / 25.0f * (boost ? 2.0f : 1.0f) * static_cast<float>(max_bet_factor);
}

WinTier win_tier(float bet_multiples) {
    if (bet_multiples > 10) return WinTier::Mega;
    if (bet_multiples > 3) return WinTier::Big;
    if (bet_multiples > 1) return WinTier::Mini;
    return WinTier::Small;
}

namespace {

// bet_multiples * denom in hundredths of a coin, saturating far beyond any real win.
std::int64_t hundredths(double bet_multiples, std::int64_t denom) {
    const double h = std::round(bet_multiples * 100.0);
    if (!std::isfinite(h)) return 0;
    const double product = h * static_cast<double>(denom);
    if (product >= 9.0e18) return std::numeric_limits<std::int64_t>::max();
    if (product <= -9.0e18) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(h) * denom;
}

}  // namespace

std::int64_t coins_for(double bet_multiples, std::int64_t denom) {
    return whole_coins_half_even(hundredths(bet_multiples, denom));
}

std::int64_t whole_coins_for(double bet_multiples, std::int64_t denom) {
    return hundredths(bet_multiples, denom) / 100;
}

}  // namespace zel
