/*
 * Turns the scene's name into four flags once at start, then applies them through one helper that
 * skips groups left null.
 */
#include "lobby/cambios_scenas.h"

#include <string>

#include "engine/game_object.h"
#include "engine/world.h"

namespace zel {

void cambios_scenas::start() {
    const std::string& scene = world().scene_name();
    bool lobby = false, torneo = false, fade = false, fondo = false;
    if (scene == "ruleta") {
        fade = fondo = true;
    } else if (scene == "slot_all") {
        lobby = torneo = fondo = true;
    } else if (scene == "lobby") {
        lobby = fade = true;
    } else {
        // Returning before the calls to show is what leaves the groups untouched here.
        return;
    }
    auto show = [](GameObject* o, bool on) {
        if (o) o->set_active(on);
    };
    show(LOBBY, lobby);
    show(TORNEO, torneo);
    show(FADE, fade);
    show(FONDO, fondo);
}

}  // namespace zel
