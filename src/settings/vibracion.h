// Vibration of the device, through the backend's motor when there is one.
#pragma once

namespace zel {
class World;

// Vibrates for `milliseconds` while the vibration setting "V0035" is 1 and the backend has a motor.
void vibrar(World& world, int milliseconds);

}  // namespace zel
