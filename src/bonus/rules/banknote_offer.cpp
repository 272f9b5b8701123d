/*
 * Draws the offer's size first, then cycles through the notes until that many are taken.
 */
#include "bonus/rules/banknote_offer.h"

namespace zel {

BanknoteOffer draw_banknote_offer(Random& rng) {
    BanknoteOffer offer;
    const int d = rng.range_int(1, 101);
    offer.count = d <= 35 ? 2 : d <= 82 ? 3 : 4;
    int taken = 0;
    for (std::size_t i = 0; taken < offer.count; i = (i + 1) % kDrawOrder.size()) {
        const auto note = static_cast<std::size_t>(kDrawOrder[i]);
        if (offer.taken[note]) continue;
        // The comparison is strict, so a threshold of 55 succeeds on 1 to 54, or 54 draws in 100.
        if (rng.range_int(1, 101) < kDrawThreshold[i]) {
            offer.taken[note] = true;
            offer.multi_bet += kBanknoteMultiplier[note];
            ++taken;
        }
    }
    return offer;
}

}  // namespace zel
