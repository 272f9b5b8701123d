// The orientation handler (on the object "accelerometro"): reads the accelerometer every frame and turns
// the picture to follow the device - upright, upside down and, on the slot screen only, sideways - while
// the player's automatic rotation "V0041" is on and no bonus game holds the rotation (`bloqueo`).
#pragma once

#include "engine/component.h"
#include "engine/curve.h"
#include "engine/field_list.h"
#include "engine/math.h"
#include "engine/sequence.h"

namespace zel {

class SLOT_C;
class Camera;

class ORIENTACION : public ComponentOf<ORIENTACION>, public Inspectable {
public:
    void start() override;
    void update() override;
    void inspect(FieldList& out) const override;

    // The slot screen's layout change (landscape or portrait, and whether the tournament and information
    // panels move along or hide at once). The scene with a slot screen wires it to the controller's own;
    // the settings sit below the slot screen and do not call into it directly.
    using Layout = void (*)(SLOT_C& slot, bool ahorizontal, bool ocultar);

    int DEV_POS = -1;        // 0 upright, 2 upside down, -1 sideways (slot screen) or not started yet
    int POSICION_H = 0;      // the angle last applied: 0, 180, 90 or -90
    AnimationCurve curva;    // easing of the picture turn, 0..1 over 0..1
    SLOT_C* sloc = nullptr;  // the slot controller, in "slot_all" on a machine only
    Layout HORIZONTAL = nullptr;
    bool bloqueo = false;  // rotation held still, by a bonus game while it runs

private:
    bool on_slot_screen() const;
    Camera* main_camera() const;
    void follow_device(Vec3 a);
    void return_upright();
    void turn(bool upside_down);
    void store_position(int value);
    Sequence camera_turn(float from, float to);

    float upright_size_ = 5;  // the scene camera's own size, the picture's size upright
    SequenceHandle turning_;
};

// Holds the screen's rotation still (a bonus game while it runs) or lets it follow the device again,
// through the scene's orientation handler when there is one.
void hold_rotation(World& world, bool on);

}  // namespace zel
