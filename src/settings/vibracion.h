// Vibration of the device, through the backend's motor when there is one.
#pragma once

namespace zel {
class World;

// Vibrates for `milliseconds` when the backend has a motor; does nothing otherwise.
void vibrar(World& world, int milliseconds);

}  // namespace zel
