// Every scene of the game, registered with a world by name.
#pragma once

#include <string>

#include "engine/world.h"

namespace zel {

void register_scenes(World& world);
// The scene the game opens first.
std::string first_scene(const World& world);

}  // namespace zel
