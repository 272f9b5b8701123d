// The open machine's catalogue: its lines, symbols, symbol pictures and reel weights, loaded once per
// opening and read by every reel cell when it draws.
#pragma once

#include <array>
#include <vector>

#include "engine/component.h"
#include "engine/field_list.h"
#include "engine/random.h"
#include "engine/render_components.h"
#include "slots/rules/weight_table.h"
#include "slots/sprite_collection.h"

namespace zel {

class FRECUENCIA_SLOT : public ComponentOf<FRECUENCIA_SLOT>, public Inspectable {
public:
    void inspect(FieldList& out) const override;
    // cargarsymbol: the catalogue entry, the sprite sheet, the weights from the store (or the machine's
    // defaults when the stored text is unusable) and the symbol pictures.
    void cargarsymbol(int id);

    // A fresh cell value for reel r (a symbol id, or a multiplier id on machine 5's fourth reel).
    int draw(int reel, Random& rng) const;
    // The picture of a cell value on reel r; empty for 0 or a value with no picture.
    SpriteRef picture(int reel, int value) const;
    bool loaded() const { return machine_ != 0; }
    int machine() const { return machine_; }
    const WeightTable& table() const { return table_; }

    std::array<std::array<int, 11>, 4> g_frecuencia{};
    std::array<int, 4> valormax{};
    int MYLINES = 1;
    std::vector<SpriteRef> g_symbol;
    std::vector<SpriteRef> g_multi;
    int n_symbol = 0;
    int n_multi = 0;
    int n_multi_now = 0;
    SpriteCollection coll;
    std::array<int, 4> fichainicial{};

private:
    int machine_ = 0;
    WeightTable table_;
};

}  // namespace zel
