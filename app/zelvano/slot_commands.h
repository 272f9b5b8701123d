// Driver commands of the slot screen: open a machine, read the window, inspect behaviours, and (for
// quality assurance only) force the next spin's window.
#pragma once

namespace zel {

class Driver;
class World;
class PrefStore;

void add_slot_commands(Driver& driver, World& world, PrefStore& store);

}  // namespace zel
