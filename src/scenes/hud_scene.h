// The heads-up display's objects: counters, experience bar, badges, wheel button, sound indicator.
#pragma once

#include "engine/world.h"

namespace zel {

class HUB_GENERAL;

// Builds the HUD's objects under the HUD's own object and wires them into `hub`.
void build_hud(World& world, HUB_GENERAL& hub);

}  // namespace zel
