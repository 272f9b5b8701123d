// Driver commands of the popups: which popup holds the screen and which wait for it.
#pragma once

namespace zel {

class Driver;
class LOAD_CARTEL;
class World;

void add_popup_commands(Driver& driver, World& world);

// The popup manager of the scene up now, for every driver command that reads or steers the popups.
LOAD_CARTEL* popup_manager(World& world);

}  // namespace zel
