// The template of machine 7's hydra bonus; the slot controller copies it at (0, 3.5, 0).
#pragma once

#include "engine/world.h"

namespace zel {

// The template "bonus_hydra" (made once; templates outlive scene loads).
GameObject& hydra_template(World& world);

}  // namespace zel
