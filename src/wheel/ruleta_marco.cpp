/*
 * Swings one brightness value back and forth on a repeating timer and writes it to the sprite's
 * red, green and blue, with the alpha that start() read before the first tick.
 */
#include "wheel/ruleta_marco.h"

#include "engine/render_components.h"

namespace zel {

void ruleta_marco::start() {
    if (render) tempcolor = render->color;
    invoke_repeating([this] { tick(); }, 0.01, 0.01);
}

void ruleta_marco::tick() {
    if (modo) {
        a -= 0.025f;
        if (a < 0.5f) modo = false;
    } else {
        a += 0.025f;
        if (a > 1) modo = true;
    }
    // The picture's own alpha stays; only its brightness breathes.
    if (render) render->color = {a, a, a, tempcolor.a};
}

void ruleta_marco::inspect(FieldList& out) const {
    out.add("a", a);
    out.add("modo", modo);
}

}  // namespace zel
