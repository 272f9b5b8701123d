// The game-server client's objects in a scene.
#include "scenes/client_scene.h"

#include "client/conect_bd.h"
#include "popups/load_cartel.h"
#include "scenes/client_scene_hooks.h"
#include "scenes/scene_kit.h"

namespace zel {

using scene::node;

CONECT_BD& build_game_server_client(World& w, LOAD_CARTEL* popups, SONIDOS* sound) {
    GameObject& general = node(w, "GENERAL", nullptr);
    auto& hooks = general.add<ClientSceneHooks>();
    auto& client = general.add<CONECT_BD>();
    hooks.popups = popups;
    hooks.SONIDO = sound;
    hooks.COUPON = &node(w, "COUPON", nullptr);
    hooks.COUPON->set_active(false);
    hooks.RESTAURADOR = &node(w, "RESTAURADOR", nullptr, {0, 0, -9});
    hooks.RESTAURADOR->set_active(false);
    // Both components sit on GENERAL, and the client reaches the scene's screens through this
    // pointer.
    client.hooks = &hooks;
    // The lambda holds a reference to the client component itself, not to a local copy, so the
    // popups must not call it once GENERAL is gone.
    if (popups)
        popups->services.validate_coupon = [&client](const std::string& code) {
            client.CARGAR_VALIDATOR(code);
        };
    return client;
}

}  // namespace zel
