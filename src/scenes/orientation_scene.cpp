#include "scenes/orientation_scene.h"

#include "slots/slot_c.h"

namespace zel {

void build_orientation(World& /*world*/, SLOT_C& /*slotc*/) {}

}  // namespace zel
