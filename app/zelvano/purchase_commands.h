// Driver commands for purchases: what the sandbox app store has in flight, answering for the player
// and the bank (confirm, cancel, fail, pending, redeliver), and buying as a store screen would.
#pragma once

namespace zel {

class Driver;
class SandboxAppStore;
class World;

void add_purchase_commands(Driver& driver, World& world, SandboxAppStore& store);

}  // namespace zel
