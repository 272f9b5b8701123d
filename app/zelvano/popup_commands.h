// Driver commands of the popups: which popup holds the screen and which wait for it.
#pragma once

namespace zel {

class Driver;
class World;

void add_popup_commands(Driver& driver, World& world);

}  // namespace zel
