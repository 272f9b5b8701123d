// The machine's dress: cabinet picture slots, sign, upper frame pieces and the paytable boxes.
#pragma once

#include "engine/world.h"

namespace zel {

class SLOT_1;

// Builds the cabinet's objects under `machine` (the slot machine's root object) and wires them into
// the reel set (its paytable boxes) and the machine art loader.
void build_cabinet(World& world, GameObject& machine, SLOT_1& slot);

}  // namespace zel
