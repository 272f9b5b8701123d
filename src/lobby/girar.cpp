/*
 * start picks one driver for turn, the timer or update, so the two do not add up.
 */
#include "lobby/girar.h"

#include "engine/game_object.h"

namespace zel {

void girar::start() {
    every_frame_ = !(lapsus > 0);
    if (!every_frame_) invoke_repeating([this] { turn(); }, lapsus, lapsus);
}

void girar::update() {
    if (every_frame_) turn();
}

void girar::turn() {
    object().transform().rotate_local({0, 0, 1}, velocidad);
}

}  // namespace zel
