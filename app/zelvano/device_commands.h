// Driver commands that read what the device would show or do: how the picture is turned, the sounds
// the speaker was asked for, and the vibrations the game asked the motor for.
#pragma once

namespace zel {

class Driver;
class HeadlessPlatform;

void add_device_commands(Driver& driver, HeadlessPlatform& platform);

}  // namespace zel
