// A row sensor of one wheel, placed opposite its window: the cell inside it tells which cell faces the
// window (four steps round the wheel), and so which symbol the window shows.
#pragma once

#include "engine/component.h"
#include "engine/field_list.h"

namespace zel {

class SLOT_LOADSYMBOL;
class SpriteRenderer;

class SLOT_LINE : public ComponentOf<SLOT_LINE>, public Inspectable {
public:
    void inspect(FieldList& out) const override;
    void on_trigger_enter(Collider& other) override;
    void on_trigger_exit(Collider& other) override;
    // Reads the window cell again (after its value was set in place).
    void refresh();

    SLOT_LOADSYMBOL* loader = nullptr;  // SLOT_LOADSYMBOL
    int posicion = 0;                   // the value in the window; 0 when no cell is registered
    SpriteRenderer* posicion_s = nullptr;

private:
    int cell_ = -1;  // the registered cell inside the sensor
};

}  // namespace zel
