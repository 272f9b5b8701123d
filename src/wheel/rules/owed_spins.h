// The bought and shared spins the wheel still owes the player, kept in the profile as their
// multipliers in order, comma-separated ("10,25"), so that a spin paid for is played even when it was
// confirmed while the wheel was busy, after the player left it, or just before the game was closed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zel::wheel {

// Multipliers a spin may carry; anything else in the stored text is dropped.
inline constexpr int kMaxSpinMultiplier = 1'000'000;

struct OwedSpins {
    std::vector<int> multipliers;      // oldest first
    std::vector<std::string> dropped;  // pieces of the text that were not a multiplier
};

OwedSpins parse_owed_spins(std::string_view text);
std::string format_owed_spins(const std::vector<int>& multipliers);

}  // namespace zel::wheel
