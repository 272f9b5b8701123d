/*
 * Fills a wheel's eight cells shortly after start, then draws a new value for a cell whenever it
 * enters the trigger. Both paths write through set_cell, which keeps the number and the picture
 * together. Trigger entries are ignored until the first fill has set lapsusespera.
 */
#include "slots/slot_loadsymbol.h"

#include <charconv>

#include "engine/collider.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/render_components.h"
#include "engine/world.h"
#include "slots/frecuencia_slot.h"
#include "slots/slot_1.h"

namespace zel {

void SLOT_LOADSYMBOL::start() {
    start_sequence(first_fill());
}

Sequence SLOT_LOADSYMBOL::first_fill() {
    co_await wait(0.1);
    if (!frecuencia || !frecuencia->loaded()) co_return;
    for (int k = 0; k < 8; ++k) {
        int value = frecuencia->draw(NUMBER_SLOTS, world().random());
        // Cell 0 opens on the machine's own first symbol; the draw above is still made.
        if (k == 0) value = frecuencia->fichainicial[static_cast<std::size_t>(NUMBER_SLOTS)] + 1;
        set_cell(k, value);
    }
    // From here on the trigger may redraw cells; entries during the opening wait changed nothing.
    lapsusespera = true;
    // The row sensors saw the cells arrive before they had symbols.
    if (SLOT) SLOT->refresh_rows(NUMBER_SLOTS);
}

void SLOT_LOADSYMBOL::set_cell(int k, int value) {
    if (k < 0 || k >= 8) return;
    const auto i = static_cast<std::size_t>(k);
    figurascargados[i] = value;
    if (symbol[i] && frecuencia) symbol[i]->sprite = frecuencia->picture(NUMBER_SLOTS, value);
}

int SLOT_LOADSYMBOL::cell_index(const GameObject& obj) const {
    if (wheel && obj.parent() != wheel) return -1;
    const std::string& n = obj.name();
    int k = -1;
    // The whole name must be the number: "7" gives 7, while "7a", "8" and an empty name give -1.
    auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), k);
    if (ec != std::errc{} || end != n.data() + n.size() || k < 0 || k > 7) return -1;
    return k;
}

void SLOT_LOADSYMBOL::on_trigger_enter(Collider& other) {
    if (!lapsusespera || !frecuencia) return;
    const int k = cell_index(other.object());
    // Objects that are not cells of this wheel also end here.
    if (k < 0) return;
    set_cell(k, frecuencia->draw(NUMBER_SLOTS, world().random()));
}

void SLOT_LOADSYMBOL::inspect(FieldList& out) const {
    out.add("NUMBER_SLOTS", NUMBER_SLOTS);
    out.add_list("figurascargados", figurascargados);
    out.add("lapsusespera", lapsusespera);
}

}  // namespace zel
