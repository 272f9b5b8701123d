// The slot controller's orientation layout: a short blend of the camera and the screen's panels from
// where they stand to the placements of the new orientation.
#include <cmath>
#include <vector>

#include "engine/game_object.h"
#include "engine/render_components.h"
#include "engine/world.h"
#include "popups/load_cartel.h"
#include "settings/orientacion.h"
#include "slots/slot_c.h"

namespace zel {
namespace {

struct Placement {
    Vec3 position;
    Vec3 scale;
};

// Local placements of a panel: landscape first, portrait second.
struct PanelTargets {
    Placement landscape, portrait;
};

constexpr Vec3 uniform(float s) {
    return {s, s, s};
}

constexpr PanelTargets kFade{{{0.73f, 1.2f, 0.35f}, {10, 0.825f, 1}},
                             {{0.73f, 5.33f, 0.35f}, {10, 1.775f, 1}}};
constexpr PanelTargets kCarteles{{{-0.9f, -1.8f, 0}, {0.6f, 0.6f, 1}}, {{0, 0, 0}, {1, 1, 1}}};
// The tournament panel in landscape fills the room left of the cabinet that this camera shows (8.5
// units of it at 4.8 units half-height), at full size so its ranking stays readable.
constexpr PanelTargets kTorneo{{{-6.2f, 0, 0}, uniform(1.05f)}, {{-0.2f, 0.37f, 0}, uniform(1)}};
constexpr PanelTargets kInfo{{{-3.684f, -2.445f, 0}, uniform(0.7364573f)},
                             {{1.948f, 3.774f, -1.6f}, uniform(1.090575f)}};
constexpr PanelTargets kMarcador{{{-3.556f, 0.537f, -2}, {0.8f, 0.8f, 1}}, {{2.007f, 5.507f, -2}, {1, 1, 1}}};

// The camera's placements, local to its frame in the scene. `half_height` is half the height of what
// the player sees, in world units. Portrait shows the cabinet edge to edge, as the screen is laid out;
// landscape shows the same height, from the HUD down to the buttons, a little to the right of centre to
// leave room on the left for the side panels.
struct CameraTarget {
    Vec3 position;
    float half_height;
};
constexpr CameraTarget kCameraLandscape{{-0.75f, 0, 0}, 4.8f};
constexpr CameraTarget kCameraPortrait{{0, 0, 0}, 4.8f};

// t = 0.05 k every 0.01 s, for k up to 21 (t = 1.05).
constexpr float kBlendStep = 0.05f;
constexpr int kLastStep = 21;
constexpr double kBlendWait = 0.01;

struct PanelMove {
    ObjectRef object;
    Placement from, to;
};

struct CameraMove {
    ObjectRef object;
    Vec3 from_position, to_position;
    Quat from_rotation, to_rotation;
    float from_size = 0, to_size = 0;
};

// Normalised linear blend along the shorter way round.
Quat nlerp(Quat a, Quat b, float t) {
    if (t <= 0) return a;
    if (t >= 1) return b;
    if (a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w < 0) b = {-b.x, -b.y, -b.z, -b.w};
    Quat q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return n > 0 ? Quat{q.x / n, q.y / n, q.z / n, q.w / n} : b;
}

void place(const PanelMove& m, float t) {
    if (GameObject* o = m.object.get()) {
        o->transform().set_local_position(lerp(m.from.position, m.to.position, t));
        o->transform().set_local_scale(lerp(m.from.scale, m.to.scale, t));
    }
}

void place(const CameraMove& m, float t) {
    GameObject* o = m.object.get();
    if (!o) return;
    o->transform().set_local_position(lerp(m.from_position, m.to_position, t));
    o->transform().set_local_rotation(nlerp(m.from_rotation, m.to_rotation, t));
    if (Camera* cam = o->get<Camera>()) cam->size = lerp(m.from_size, m.to_size, t);
}

Sequence blend(SLOT_C& slot, std::vector<PanelMove> panels, CameraMove camera) {
    for (int k = 0; k <= kLastStep; ++k) {
        const float t = clamp01(kBlendStep * static_cast<float>(k));
        for (const PanelMove& m : panels) place(m, t);
        place(camera, t);
        co_await wait(kBlendWait);
    }
    slot.girandopantalla = false;
}

// The camera's roll and size for an orientation. The picture turns with the device; but a view wider
// than tall (a desktop window, a tablet) is already on its side, so landscape needs no roll there. The
// camera's size is half its view's height, which is the player's width while the picture is rolled a
// quarter turn.
void camera_target(const World& world, const Camera* cam, bool ahorizontal, CameraMove& m) {
    const CameraTarget& target = ahorizontal ? kCameraLandscape : kCameraPortrait;
    int angle = ahorizontal ? 90 : 0;
    if (GameObject* o = world.find("accelerometro")) {
        if (const auto* handler = o->get<ORIENTACION>()) angle = handler->POSICION_H;
    }
    Vec2 view = world.screen_size();
    if (cam) view = {view.x * cam->viewport.w, view.y * cam->viewport.h};
    if (ahorizontal && view.x > view.y) angle = 0;
    m.to_position = target.position;
    m.to_rotation = Quat::euler({0, 0, static_cast<float>(angle)});
    m.to_size = target.half_height;
    if ((angle == 90 || angle == -90) && view.x > 0) m.to_size *= view.y / view.x;
}

}  // namespace

void SLOT_C::HORIZONTAL(bool ahorizontal, bool ocultar) {
    if (girandopantalla) return;
    girandopantalla = true;

    std::vector<PanelMove> panels;
    auto panel = [&](GameObject* o, const PanelTargets& targets) {
        if (!o) return;
        const Transform& tr = o->transform();
        panels.push_back(
            {o, {tr.local_position(), tr.local_scale()}, ahorizontal ? targets.landscape : targets.portrait});
    };
    panel(FADE, kFade);
    panel(carteleslobby, kCarteles);
    panel(MARCADOR, kMarcador);
    if (ocultar) {
        panel(torneo_float, kTorneo);
        panel(INFO, kInfo);
    }
    CameraMove camera;
    const Camera* cam = nullptr;
    if (screen_camara) {
        camera.object = screen_camara;
        camera.from_position = screen_camara->transform().local_position();
        camera.from_rotation = screen_camara->transform().local_rotation();
        cam = screen_camara_camera ? screen_camara_camera : screen_camara->get<Camera>();
        camera.from_size = cam ? cam->size : 0;
    }

    if (CARTELES) CARTELES->PASAR_HORIZONTAL();
    camera_target(world(), cam, ahorizontal, camera);
    altura_cartel = ahorizontal ? -0.75f : 2.5f;
    POSICION_VERTICAL = !ahorizontal;
    if (!ocultar) {
        if (torneo_float) torneo_float->set_active(false);
        if (INFO) INFO->set_active(false);
    }
    start_sequence(blend(*this, std::move(panels), camera));
}

}  // namespace zel
