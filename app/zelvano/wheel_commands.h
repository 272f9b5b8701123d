// Driver commands of the bonus wheel: the store's and the share's confirmations, which have no button
// on this machine, and a look at the wheel.
#pragma once

namespace zel {

class Driver;
class World;

void add_wheel_commands(Driver& driver, World& world);

}  // namespace zel
