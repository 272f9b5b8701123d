/*
 * Keeps the value and renderer opposite the sensor in step with the cell last seen entering it.
 */
#include "slots/slot_line.h"

#include "engine/collider.h"
#include "slots/slot_loadsymbol.h"

namespace zel {

void SLOT_LINE::on_trigger_enter(Collider& other) {
    if (!loader) return;
    const int k = loader->cell_index(other.object());
    if (k < 0) return;
    cell_ = k;
    refresh();
}

void SLOT_LINE::on_trigger_exit(Collider& other) {
    // The next cell may enter before this one leaves, so only the held cell's exit clears the
    // reading.
    if (!loader || loader->cell_index(other.object()) != cell_ || cell_ < 0) return;
    cell_ = -1;
    posicion = 0;
    posicion_s = nullptr;
}

void SLOT_LINE::refresh() {
    if (!loader || cell_ < 0) return;
    // With cell 6 inside, (6 + 4) % 8 gives cell 2.
    const auto window_cell = static_cast<std::size_t>((cell_ + 4) % 8);
    posicion = loader->figurascargados[window_cell];
    posicion_s = loader->symbol[window_cell];
}

void SLOT_LINE::inspect(FieldList& out) const {
    out.add("posicion", posicion);
}

}  // namespace zel
