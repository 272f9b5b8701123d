/*
 * Animates a win badge through one progress value, which the ticks move, the two curves turn into
 * a scale, and the text turns into a count. Growing and shrinking share that value and one
 * function, and the repeating call is cancelled once the badge has asked for its own removal.
 */
#include "bonus/animar_win_coin.h"

#include <algorithm>
#include <string>

#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/render_components.h"
#include "engine/world.h"

namespace zel {

void animar_win_coin::remap(const CloneMap& map) {
    tx_win = remapped(tx_win, map);
}

void animar_win_coin::start() {
    if (!tick()) return;
    tick_ = invoke_repeating(
        [this] {
            if (!tick()) tick_.cancel();
        },
        0.01, 0.01);
}

bool animar_win_coin::tick() {
    if (CURVA_f > 2) {
        minimizar = true;
        // Restarting at 1.1 and losing 0.012 a tick gives about 92 shrinking ticks.
        CURVA_f = 1.1f;
    } else if (CURVA_f < 0) {
        world().destroy(object());
        return false;
    }
    Transform& t = object().transform();
    if (minimizar) {
        CURVA_f -= 0.012f;
        y -= 0.045f;
        t.set_local_position({0, y, 0});
        Ssize = CURVA2.evaluate(CURVA_f);
    } else {
        CURVA_f += 0.01f;
        Ssize = CURVA.evaluate(CURVA_f);
        if (tx_win) {
            const double shown = static_cast<double>(std::clamp(CURVA_f + 0.25f, 0.0f, 1.0f)) * coinmax;
            tx_win->text = "<win>" + std::to_string(round_half_even(shown)) + "</win>";
        }
    }
    t.set_local_scale({Ssize, Ssize, Ssize});
    return true;
}

}  // namespace zel
