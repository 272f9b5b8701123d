// The scene "slot_all": the slot screen with its reel set, paylines, controller and the components
// they report to.
#pragma once

#include "engine/world.h"

namespace zel {

inline constexpr const char* kSlotScene = "slot_all";

void build_slot_scene(World& world);

}  // namespace zel
