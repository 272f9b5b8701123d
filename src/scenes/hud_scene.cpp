#include "scenes/hud_scene.h"

#include "display/hub_general.h"

namespace zel {

void build_hud(World& /*world*/, HUB_GENERAL& /*hub*/) {}

}  // namespace zel
