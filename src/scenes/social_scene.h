// The Facebook layer's part of a scene: the controller "FACEBOOK" (kept across loads; each scene's copy
// hands its links to the one that lives on), the popup manager's Facebook services, the share button
// of the slot screen and the player's picture in the menu.
#pragma once

#include "engine/world.h"

namespace zel {

class COMPARTE;
class Facebook_mio;
class LOAD_CARTEL;

// The controller of this run, or null before it has started.
Facebook_mio* running_facebook(World& w);
// Builds "FACEBOOK" and points the popup manager's Facebook services at the running controller.
void build_facebook_controller(World& w, LOAD_CARTEL* popups);
// The share button "COMPARTE" with its "COMPARTE_LOGRO" button and "SHARE IT!" caption.
COMPARTE& build_share_button(World& w);
// The player's picture "TEMP_FACE_S" beside the menu's Facebook entry (hidden until a picture is held).
void build_menu_picture(World& w, LOAD_CARTEL& popups);

}  // namespace zel
