// The demo scene "demo": what the game shows while it has no game scene of its own.
#pragma once

#include "engine/world.h"

namespace zel {

inline constexpr const char* kDemoScene = "demo";

void build_demo_scene(World& world);

}  // namespace zel
