#include "scenes/orientation_scene.h"

#include <string>

#include "engine/render_components.h"
#include "settings/orientacion.h"
#include "slots/slot_c.h"

namespace zel {
namespace {

// The camera's frame: the layout places the camera in it, and its origin is where the slot screen was
// laid out to be seen from (upright, a camera of size 4.8 at z = -10 frames the cabinet edge to edge).
constexpr Vec3 kCameraFrame{0, 0, -10};

GameObject& panel(World& w, const std::string& name, Vec3 at, Vec3 scale = {1, 1, 1}) {
    GameObject& o = w.create(name);
    o.transform().set_local_position(at);
    o.transform().set_local_scale(scale);
    return o;
}

}  // namespace

void build_orientation(World& world, SLOT_C& slotc) {
    // The panels the layout moves, at their upright placements. The lobby banners, the tournament
    // panel, the information (level) panel and the score panel fill them in.
    slotc.FADE = &panel(world, "FADE", {0.73f, 5.33f, 0.35f}, {10, 1.775f, 1});
    slotc.carteleslobby = &panel(world, "carteleslobby", {0, 0, 0});
    slotc.torneo_float = &panel(world, "torneo_float", {-0.2f, 0.37f, 0});
    const float info = 1.090575f;
    slotc.INFO = &panel(world, "INFO", {1.948f, 3.774f, -1.6f}, {info, info, info});
    slotc.MARCADOR = &panel(world, "MARCADOR", {2.007f, 5.507f, -2});

    if (GameObject* cam = world.find("Main Camera")) {
        GameObject& frame = world.create("PANTALLA");
        frame.transform().set_local_position(kCameraFrame);
        cam->set_parent(&frame);
        cam->transform().set_local_position({0, 0, 0});
        slotc.screen_camara = cam;
        slotc.screen_camara_camera = cam->get<Camera>();
    }

    GameObject& accel = world.create("accelerometro");
    auto& orientacion = accel.add<ORIENTACION>();
    orientacion.curva = AnimationCurve::ease_in_out(0, 0, 1, 1);
    orientacion.sloc = &slotc;
    orientacion.HORIZONTAL = [](SLOT_C& slot, bool ahorizontal, bool ocultar) {
        slot.HORIZONTAL(ahorizontal, ocultar);
    };
}

}  // namespace zel
