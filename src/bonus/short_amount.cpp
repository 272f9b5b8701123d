/*
 * Picks K or M by the number of digits, with fewer decimals as the amount grows within a unit.
 */
#include "bonus/short_amount.h"

#include "engine/culture.h"

namespace zel {

std::string short_amount(std::int64_t coins, const Culture& culture) {
    const bool negative = coins < 0;
    // Subtracting from 0 as unsigned also works for the lowest int64, and the minus sign stays out
    // of the digit count.
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(coins) : static_cast<std::uint64_t>(coins);
    const std::size_t digits = std::to_string(magnitude).size();
    const double x = static_cast<double>(coins);
    std::string out;
    if (digits <= 3) {
        out = std::to_string(coins);
    } else if (digits <= 6) {
        out = culture.fixed(x / 1000.0, static_cast<int>(6 - digits)) + "K";
    } else if (digits <= 8) {
        out = culture.fixed(x / 1000000.0, static_cast<int>(9 - digits)) + "M";
    } else {
        out = culture.fixed(x / 1000000.0, 0) + "M";
    }
    return out;
}

}  // namespace zel
