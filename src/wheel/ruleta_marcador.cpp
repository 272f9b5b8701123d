/*
 * Peg contacts raise the tilt and a repeating timer lowers it; the two meet in anguloZ, so a
 * strike shows on the sprite at the next tick that finds the wheel turning, by then one degree
 * down.
 */
#include "wheel/ruleta_marcador.h"

#include <charconv>
#include <string>

#include "engine/collider.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"
#include "settings/sonidos.h"
#include "settings/vibracion.h"
#include "wheel/ruleta.h"

namespace zel {

void ruleta_marcador::start() {
    invoke_repeating([this] { tick(); }, 0.01, 0.01);
}

void ruleta_marcador::tick() {
    if (!RULETA || RULETA->velocidad <= 0.05f) return;
    if (anguloZ > 0) anguloZ -= 1;
    object().transform().set_local_euler({0, 0, anguloZ});
}

void ruleta_marcador::on_trigger_enter(Collider& other) {
    if (other.object().tag != "pivote2") return;
    const std::string& name = other.object().name();
    int index = -1;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), index);
    // Both tests are needed: from_chars stops at the first non-digit without an error, so "12a"
    // would otherwise count as peg 12.
    if (ec != std::errc{} || end != name.data() + name.size()) {
        log_line("wheel: a peg named '" + name + "' has no index; ignored");
        return;
    }
    // A second touch of the same peg lifts the flapper again without sound, vibration or count.
    if (index != posicion) {
        if (SONIDOS) SONIDOS->sonar(kTickSound);
        vibrar(world(), kTickVibration);
        ++ticks_;
    }
    posicion = index;
    log_line("Tocapivote" + std::to_string(RULETA ? RULETA->velocidad : 0.0f));
    anguloZ = kStrikeTilt;
}

void ruleta_marcador::inspect(FieldList& out) const {
    out.add("anguloZ", anguloZ);
    out.add("posicion", posicion);
    out.add("ticks", ticks_);
}

}  // namespace zel
