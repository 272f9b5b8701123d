// Driver commands of the lobby: the server clock, the cards, the way back from a machine, and the
// sandbox device services the lobby calls (push reminders, rewarded videos).
#pragma once

namespace zel {

class Driver;
class HeadlessPlatform;
class PrefStore;
class SandboxAdService;
class ServiceCalls;
class World;

void add_lobby_commands(Driver& driver, HeadlessPlatform& platform, PrefStore& store, ServiceCalls& calls,
                        SandboxAdService& ads);

}  // namespace zel
