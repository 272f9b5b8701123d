// Machine 9's banknote panel ("bonus_9(Clone)"): it zooms its screen on every spin and, on the bonus
// symbol, runs the banknote offers and pays the accepted one through the slot controller. This
// stand-in draws one offer and takes it; the LED panel with OK and NEXT replaces it with the bonus games.
#pragma once

#include "bonus/banknote_offer.h"
#include "engine/component.h"

namespace zel {

class SLOT_C;

class BONUS_9 : public ComponentOf<BONUS_9> {
public:
    void start() override;
    // The screen zoom of a spin.
    void ANIMAR_PANTALLA() { ++TIRADA; }
    // Runs the whole bonus at the denomination `demon_e`.
    void ANIMAR_BONUS_PASO_1(int demon_e);

    SLOT_C* SLOTC = nullptr;  // found on "SLOTS" at start
    int DEMON = 0;
    int TIRADA = 0;
    int multi_bet = 0;
    BanknoteOffer offer;

private:
    Sequence run();
};

}  // namespace zel
