// The lobby's objects in "slot_all" when the scene comes up on the lobby, and the slot screen's way
// back to it.
#pragma once

#include "engine/world.h"

namespace zel {

class LOBBY_GENERAL_SLOT;

// The lobby's strip of cards, reward buttons, wheel entry, banners, fade and decorations, wired into
// `lobby`; the main camera is put where the lobby's zoom starts.
void build_lobby(World& world, LOBBY_GENERAL_SLOT& lobby, GameObject& camera_object);
// The "IR_LOBBY" button of the slot screen, on the HUD's object so it slides in with the strip.
void build_lobby_button(World& world, GameObject& hud);

}  // namespace zel
