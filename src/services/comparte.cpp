#include "services/comparte.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/render_components.h"
#include "engine/world.h"

namespace zel {
namespace {

struct Target {
    float altura, ancho, fuera;
};
constexpr Target kUpright{-2.09f, -1.81f, COMPARTE::kOffscreen};
// On its side the slot screen shows the tournament panel at the left, with room below it; the view
// reaches further left too, so the button waits further out.
constexpr Target kLandscape{-4.05f, -6.0f, -10.5f};

}  // namespace

void COMPARTE::start() {
    if (texto) texto->text = "<neon_yellow>SHARE IT!</neon_yellow>";
    place(slide);
}

float COMPARTE::x_at(float a) const {
    const float c = std::clamp(curva.evaluate(a), 0.0f, 1.0f);
    return (ancho - fuera) * c + fuera;
}

void COMPARTE::place(float a) {
    slide = a;
    object().transform().set_local_position({x_at(a), altura, kDepth});
}

void COMPARTE::mostrar(std::int64_t win, bool upright) {
    const bool moving_in = ganado == 0;
    ganado = win;
    vertical = upright;
    const Target t = upright ? kUpright : kLandscape;
    altura = t.altura;
    ancho = t.ancho;
    fuera = t.fuera;
    if (!moving_in) {
        place(slide);  // already in (or on its way): only the place for the layout changes
        return;
    }
    slide_.stop();
    slide_ = start_sequence(slide_to(1));
}

void COMPARTE::ocultar() {
    if (ganado == 0) return;
    ganado = 0;
    slide_.stop();
    slide_ = start_sequence(slide_to(0));
}

Sequence COMPARTE::slide_to(float target) {
    // Nine places from one end to the other, whatever the slide was doing before.
    const bool in = target > 0.5f;
    for (int k = 0; k <= 8; ++k) {
        const float a = in ? kStep * static_cast<float>(k) : 1 - kStep * static_cast<float>(k);
        place(a);
        if (k < 8) co_await wait(kStepSeconds);
    }
}

}  // namespace zel
