// Driver commands of the store: the offer in effect and the sale, and an offer answer on demand.
#pragma once

namespace zel {

class Driver;
class World;

void add_store_commands(Driver& driver, World& world);

}  // namespace zel
