// Driver commands for the sandbox push service: the device's id and what is booked, giving the device
// its id late, sending a notification from outside, opening one as the player would, and the reward
// claims waiting for the game server or paid.
#pragma once

namespace zel {

class Driver;
class PrefStore;
class SandboxPushService;

void add_push_commands(Driver& driver, SandboxPushService& push, PrefStore& store);

}  // namespace zel
