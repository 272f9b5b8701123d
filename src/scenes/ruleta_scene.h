// The scene "ruleta": the bonus wheel with its own HUD, popup manager, coin creator, banner, sound
// player and the marker object "EstoyEnRuleta".
#pragma once

#include "engine/world.h"

namespace zel {

inline constexpr const char* kWheelScene = "ruleta";

void build_ruleta_scene(World& world);

}  // namespace zel
