// The win evaluation of the slot screen (on the object "PREMIOS"): it reads the window array after the
// wheels stop, scores it by the machine's rules, and hands the result to the reel set, the line
// highlight and the slot controller. It also plays the suspense sounds as the wheels stop.
#pragma once

#include <array>

#include "engine/component.h"
#include "engine/field_list.h"
#include "engine/game_object.h"
#include "slots/rules/evaluation.h"

namespace zel {

class SLOT_1;
class SLOT_C;
class TRAZOS;
class SONIDOS;
class BONUS_9;

class PREMIOS_SLOT : public ComponentOf<PREMIOS_SLOT>, public Inspectable {
public:
    void inspect(FieldList& out) const override;
    // The prize rows of machine `id`.
    void cargarpremios(int id);
    // Scores the stopped wheels of machine `id`; `freeold` is SPINFREE as the spin began. True when a
    // win was reported.
    bool comprobarpremioREAL(int id, int freeold);
    // The suspense sounds after wheel `reels` (0-based) stopped.
    Sequence ESBONUS(int idslot, int reels);

    std::array<float, 14> premios{};
    int N_premios = 0;
    std::array<float, 35> ganas{};
    std::array<int, 35> numcomb{};
    int bonus = 0;
    int numbersonido = 0;
    bool bet_apuesta = false;
    ComponentRef<BONUS_9> BONUS9;  // found by name "bonus_9(Clone)" when first needed

    SLOT_1* SLOT = nullptr;
    SLOT_C* SLOTC = nullptr;
    TRAZOS* trazos = nullptr;
    SONIDOS* SONIDO = nullptr;

    const Evaluation& last() const { return last_; }

private:
    void sonar(int n);
    void sonar_pitch(int n, int k);
    Evaluation last_;
};

}  // namespace zel
