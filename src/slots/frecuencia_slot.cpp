/*
 * Loads what the reels need for one machine and answers their draws and picture lookups.
 * cargarsymbol() must run first: it sets the machine, weights and pictures that draw() and
 * picture() read.
 */
#include "slots/frecuencia_slot.h"

#include "engine/world.h"
#include "slots/rules/machine_catalogue.h"
#include "slots/stored_weight_table.h"
#include "state/pref_store.h"

namespace zel {

void FRECUENCIA_SLOT::cargarsymbol(int id) {
    const MachineInfo& info = machine_info(id);
    machine_ = info.id;
    MYLINES = info.lines;
    n_symbol = info.n_symbol;
    n_multi = info.n_multi;
    coll = SpriteCollection(world(), machine_sheet_name(machine_));

    const PrefStore* store = world().service<PrefStore>();
    // Without a store service an empty PrefStore is read instead, so loading takes the same path
    // with nothing stored.
    table_ = store ? load_weight_table(*store, machine_) : load_weight_table(PrefStore{}, machine_);
    // These are copies for other readers; draw() uses table_, so changing them does not alter the
    // odds.
    g_frecuencia = table_.cumulative;
    valormax = table_.total;
    n_multi_now = table_.n_multi_now;
    fichainicial = table_.initial_index;

    // Cleared first, so opening another machine does not append to the old pictures.
    g_symbol.clear();
    for (int k = 1; k <= n_symbol; ++k) g_symbol.push_back(coll.GetSprite(symbol_sprite_name(k)));
    g_multi.clear();
    for (int k = 1; k <= n_multi; ++k) g_multi.push_back(coll.GetSprite(multiplier_sprite_name(k)));
}

int FRECUENCIA_SLOT::draw(int reel, Random& rng) const {
    return draw_cell(table_, reel, rng);
}

SpriteRef FRECUENCIA_SLOT::picture(int reel, int value) const {
    const std::vector<SpriteRef>& pics = is_multiplier_reel(machine_, reel) ? g_multi : g_symbol;
    // Values count from 1: with 8 pictures, 8 gives index 7, while 0 and 9 give an empty sprite.
    if (value < 1 || value > static_cast<int>(pics.size())) return {};
    return pics[static_cast<std::size_t>(value - 1)];
}

void FRECUENCIA_SLOT::inspect(FieldList& out) const {
    out.add("MYLINES", MYLINES);
    out.add("n_symbol", n_symbol);
    out.add("n_multi", n_multi);
    out.add("n_multi_now", n_multi_now);
    out.add_list("valormax", valormax);
    out.add_list("fichainicial", fichainicial);
    out.add("coll", coll.sheet());
}

}  // namespace zel
