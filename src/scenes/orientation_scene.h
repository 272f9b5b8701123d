// The orientation handler ("accelerometro") and the panels the slot screen's layout change moves.
#pragma once

#include "engine/world.h"

namespace zel {

class SLOT_C;

void build_orientation(World& world, SLOT_C& slotc);

}  // namespace zel
