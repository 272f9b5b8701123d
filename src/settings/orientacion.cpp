#include "settings/orientacion.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/render_components.h"
#include "engine/world.h"
#include "state/keys.h"
#include "state/pref_store.h"

namespace zel {
namespace {

constexpr const char* kSlotScene = "slot_all";

// Strict bounds: a reading on a bound belongs to neither side.
bool between(float v, float low, float high) {
    return low < v && v < high;
}

}  // namespace

bool ORIENTACION::on_slot_screen() const {
    // "slot_all" showing a machine; on its lobby face the picture turns with the camera, as elsewhere.
    return sloc && world().scene_name() == kSlotScene;
}

Camera* ORIENTACION::main_camera() const {
    GameObject* o = world().find("Main Camera");
    return o ? o->get<Camera>() : nullptr;
}

void ORIENTACION::start() {
    DEV_POS = 0;
    POSICION_H = 0;
    Camera* cam = main_camera();
    if (cam && cam->size != 0) upright_size_ = std::fabs(cam->size);
    // The upside-down picture carries over scene loads within a run.
    const PrefStore* store = world().service<PrefStore>();
    if (store && store->get(keys::DEV_POS) == 2) {
        if (cam) cam->size = -upright_size_;
        DEV_POS = 2;
    }
}

void ORIENTACION::update() {
    const PrefStore* store = world().service<PrefStore>();
    const bool automatic = store && store->get(keys::V0041) == 1;
    if (bloqueo || !automatic) {
        return_upright();
    } else {
        follow_device(world().input().acceleration());
    }
}

void ORIENTACION::follow_device(Vec3 a) {
    if (between(a.x, -0.2f, 0.2f)) {
        if (between(a.y, -1.2f, -0.8f)) {
            if (DEV_POS != 0) {
                POSICION_H = 0;
                turn(false);
            }
            DEV_POS = 0;
            store_position(0);
        } else if (between(a.y, 0.8f, 1.2f)) {
            if (DEV_POS != 2) {
                POSICION_H = 180;
                turn(true);
            }
            DEV_POS = 2;
            store_position(2);
        }
    }
    if (!on_slot_screen() || !between(a.y, -0.2f, 0.2f)) return;
    const bool left = between(a.x, -1.2f, -0.8f), right = between(a.x, 0.8f, 1.2f);
    const int angle = left ? 90 : -90;
    if ((left || right) && POSICION_H != angle) {
        DEV_POS = -1;
        POSICION_H = angle;
        if (sloc && HORIZONTAL) HORIZONTAL(*sloc, true, true);
    }
}

void ORIENTACION::return_upright() {
    // Only a sideways picture goes back: upside down stays as it is.
    if (DEV_POS != -1) return;
    POSICION_H = 0;
    if (on_slot_screen()) {
        if (sloc && HORIZONTAL) HORIZONTAL(*sloc, false, false);
    } else {
        turning_.stop();
        turning_ = start_sequence(camera_turn(-upright_size_, upright_size_));
        if (Camera* cam = main_camera()) cam->size = upright_size_;
    }
    DEV_POS = 0;
    store_position(0);
}

void ORIENTACION::turn(bool upside_down) {
    if (on_slot_screen()) {
        if (sloc && HORIZONTAL) HORIZONTAL(*sloc, false, true);
        return;
    }
    const float to = upside_down ? -upright_size_ : upright_size_;
    // A new turn takes over from one still running, so the two never pull the camera both ways.
    turning_.stop();
    turning_ = start_sequence(camera_turn(-to, to));
    if (DEV_POS == -1) {
        if (Camera* cam = main_camera()) cam->size = to;
    }
}

void ORIENTACION::store_position(int value) {
    // Written only when it changes: the store is the player's file, and this runs every frame.
    PrefStore* store = world().service<PrefStore>();
    if (store && (!store->has(keys::DEV_POS) || store->get(keys::DEV_POS) != value))
        store->set(keys::DEV_POS, value);
}

Sequence ORIENTACION::camera_turn(float from, float to) {
    for (int step = 0;; ++step) {
        const float a = 0.05f * static_cast<float>(step);
        if (a > 1) break;
        if (Camera* cam = main_camera()) cam->size = from + (to - from) * clamp01(curva.evaluate(a));
        co_await wait(0.01);
    }
    if (Camera* cam = main_camera()) cam->size = to;
}

void ORIENTACION::inspect(FieldList& out) const {
    out.add("DEV_POS", DEV_POS);
    out.add("POSICION_H", POSICION_H);
    out.add("bloqueo", bloqueo);
}

void hold_rotation(World& world, bool on) {
    if (GameObject* o = world.find("accelerometro")) {
        if (auto* ori = o->get<ORIENTACION>()) ori->bloqueo = on;
    }
}

}  // namespace zel
