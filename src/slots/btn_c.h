// The slot screen's control buttons (on the object "BUTTON_M"): spin, max bet, bet up and bet down,
// and machine 8's paylines sign. A press shows the pressed look; a release within 0.5 s is a short
// press, and holding spin for 0.5 s turns auto-spin on.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/field_list.h"

namespace zel {

class SLOT_C;
class SONIDOS;

class BTN_C : public ComponentOf<BTN_C>, public Inspectable {
public:
    static constexpr double kLongPress = 0.5;

    void start() override;
    void update() override;
    void inspect(FieldList& out) const override;

    // Shows the spin button released (the back key stopping auto-spin).
    void ocultarspin();
    void a_spin();
    void a_change(int valor);
    void a_betone();
    void a_payline();
    void a_getcredits() {}

    std::array<GameObject*, 4> botones_NORMAL{};  // released look: SPIN, BETMAX, BET+, BET-
    std::array<GameObject*, 4> botones{};         // pressed look
    std::array<GameObject*, 4> botones_luz{};
    SLOT_C* SLOTC = nullptr;  // SLOT_C
    SONIDOS* SONIDO = nullptr;
    std::function<void()> CAMBIARPANTALLA;  // the paylines sign toggle of the machine art
    std::string CLICEN;
    double temps = 0;
    bool pulsar = false;

private:
    Sequence encender2();
    std::string touched() const;
    void push();
    void c_short();
    void c_long();
    void show(int index, bool pressed);
};

}  // namespace zel
