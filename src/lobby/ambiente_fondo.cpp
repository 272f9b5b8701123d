/*
 * Sets an absolute angle, so the tilt does not build up between frames.
 */
#include "lobby/ambiente_fondo.h"

#include "engine/game_object.h"

namespace zel {

void ambiente_fondo::update() {
    if (!rect) return;
    object().transform().set_local_euler({0, rect->transform().position().x * numero, 0});
}

}  // namespace zel
