// The slot controller's orientation layout: the blend between the portrait and landscape placements.
#include "slots/slot_c.h"

namespace zel {

void SLOT_C::HORIZONTAL(bool ahorizontal, bool ocultar) {
    altura_cartel = ahorizontal ? -0.75f : 2.5f;
    POSICION_VERTICAL = !ahorizontal;
    (void)ocultar;
}

}  // namespace zel
