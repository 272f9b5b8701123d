/*
 * Copies the parent sprite's colour one way on update, skipping the write while the squared RGBA
 * distance stays below 1e-10.
 */
#include "lobby/paren_color.h"

#include "engine/render_components.h"

namespace zel {

void paren_color::update() {
    if (!mi_Sr || !parent_Sr) return;
    const Color a = mi_Sr->color, b = parent_Sr->color;
    const float d = (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b) +
                    (a.a - b.a) * (a.a - b.a);
    if (d >= 1e-10f) mi_Sr->color = b;
}

}  // namespace zel
