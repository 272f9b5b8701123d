#include "bonus/mac_coins_move.h"

#include "engine/game_object.h"

namespace zel {

void MAC_COINS_MOVE::start() {
    start_sequence(push());
}

void MAC_COINS_MOVE::place() {
    object().transform().set_local_position({0, -1.9f, curvapalanca.evaluate(t_)});
}

Sequence MAC_COINS_MOVE::push() {
    // Whole steps, so each leg ends exactly on 0 and 1 however long it runs.
    constexpr int kSteps = 200;
    while (true) {
        for (int k = 0; k <= kSteps; ++k) {
            t_ = static_cast<float>(k) / kSteps;
            place();
            co_await wait(0.015);
        }
        for (int k = kSteps - 1; k >= 1; --k) {
            t_ = static_cast<float>(k) / kSteps;
            place();
            co_await wait(0.015);
        }
    }
}

}  // namespace zel
