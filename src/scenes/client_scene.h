// The game-server client's part of a scene: the object "GENERAL" with `CONECT_BD` and the call-outs it
// makes to the scene's screens, the coupon button and the cover shown while restored values load.
#pragma once

#include "engine/world.h"

namespace zel {

class CONECT_BD;
class LOAD_CARTEL;
class SONIDOS;

// Builds "GENERAL" (and the inactive "COUPON" and "RESTAURADOR") into the scene being built. `popups` and
// `sound` may be null in a scene without them; the lobby and the tournament panel are found by name when
// the client starts.
CONECT_BD& build_game_server_client(World& w, LOAD_CARTEL* popups, SONIDOS* sound = nullptr);

}  // namespace zel
