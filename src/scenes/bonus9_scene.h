// The template of machine 9's banknote panel; its copy is "bonus_9(Clone)".
#pragma once

#include "engine/world.h"

namespace zel {

// The template "bonus_9" (made once; templates outlive scene loads).
GameObject& bonus9_template(World& world);

}  // namespace zel
