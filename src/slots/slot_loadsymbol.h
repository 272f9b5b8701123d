// One wheel's cell loader, sitting in the wheel's load sensor: it fills the eight cells when the screen
// opens and gives each cell a fresh weighted symbol every time the cell passes through the sensor.
#pragma once

#include <array>

#include "engine/component.h"
#include "engine/field_list.h"

namespace zel {

class FRECUENCIA_SLOT;
class SLOT_1;
class SpriteRenderer;

class SLOT_LOADSYMBOL : public ComponentOf<SLOT_LOADSYMBOL>, public Inspectable {
public:
    void inspect(FieldList& out) const override;
    void start() override;
    void on_trigger_enter(Collider& other) override;

    // Puts `value` on cell k and shows its picture.
    void set_cell(int k, int value);
    // The cell index of a collider's object when it is one of this wheel's cells ("0".."7"), else -1.
    int cell_index(const GameObject& obj) const;

    std::array<SpriteRenderer*, 8> symbol{};
    FRECUENCIA_SLOT* frecuencia = nullptr;  // FRECUENCIA_SLOT
    SLOT_1* SLOT = nullptr;
    GameObject* wheel = nullptr;  // the wheel whose cells these are
    int NUMBER_SLOTS = 0;         // this wheel's reel index
    std::array<int, 8> figurascargados{};
    bool lapsusespera = false;

private:
    Sequence first_fill();
};

}  // namespace zel
