// Driver commands for the sandbox push service: the device's id and what is booked, giving the device
// its id late, sending a notification from outside, and opening one as the player would.
#pragma once

namespace zel {

class Driver;
class SandboxPushService;

void add_push_commands(Driver& driver, SandboxPushService& push);

}  // namespace zel
