// The scene "ruleta": the bonus wheel with its own HUD, popup manager, coin creator, banner, sound
// player, game-server client ("GENERAL") and the marker object "EstoyEnRuleta".
#pragma once

#include "engine/world.h"

namespace zel {

inline constexpr const char* kWheelScene = "ruleta";

void build_ruleta_scene(World& world);

}  // namespace zel
