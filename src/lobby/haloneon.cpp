/*
 * Steps the shared neon state once a tick and copies the result to the sprites that are set; a
 * part given no value keeps its colour.
 */
#include "lobby/haloneon.h"

#include "engine/render_components.h"

namespace zel {

void haloneon::start() {
    invoke_repeating([this] { tick(); }, 0.05, 0.05);
}

void haloneon::tick() {
    const lobby::NeonColours c = lobby::neon_tick(state);
    if (colores[0]) colores[0]->color = c.glow;
    if (colores[1] && c.tube) colores[1]->color = *c.tube;
    if (colores[2] && c.accent) colores[2]->color = *c.accent ? color1 : color2;
    if (colores[3] && c.plain) colores[3]->color = *c.plain;
}

}  // namespace zel
