#include "scenes/cabinet_scene.h"

#include "engine/game_object.h"
#include "engine/render_components.h"
#include "slots/slot_1.h"

namespace zel {

void build_cabinet(World& world, GameObject& machine, SLOT_1& /*slot*/) {
    GameObject& fondo = world.create("fondo", &machine);
    fondo.transform().local_position = {0, 0, 4};
    auto& s = fondo.add<SpriteRenderer>();
    s.sprite = {"slot_ui", "cabinet"};
    s.size = {5.4f, 6.2f};
    s.order = -10;
}

}  // namespace zel
