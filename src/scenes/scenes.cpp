#include "scenes/scenes.h"

#include "scenes/demo_scene.h"
#include "scenes/ruleta_scene.h"
#include "scenes/slot_scene.h"

namespace zel {

void register_scenes(World& world) {
    world.register_scene(kDemoScene, build_demo_scene);
    world.register_scene(kSlotScene, build_slot_scene);
    world.register_scene(kWheelScene, build_ruleta_scene);
}

std::string first_scene(const World& world) {
    // The slot screen once it exists; until then the demo.
    return world.has_scene("slot_all") ? "slot_all" : kDemoScene;
}

}  // namespace zel
