// The paytable of the open machine (on the object "ORDENPAY"): where each value box stands over the
// machine's paytable art, which machine's art shows, and how large the whole table is drawn so that
// it fills the sign's glass.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/component.h"
#include "engine/field_list.h"
#include "engine/math.h"
#include "slots/rules/machine_catalogue.h"

namespace zel {

class PREMIOS_SLOT;

// Where a value box stands in the paytable's own frame: `at` is its place (z = 0), or nothing when the
// machine leaves the box where it is; `degrees` turns it about the view axis.
struct PayPlacement {
    std::optional<Vec2> at;
    float degrees = 0;
    Vec3 scale{1, 1, 1};
};

// The placement of box `k` (0-11) on machine `id` (1-9); nothing for a box the machine does not touch.
std::optional<PayPlacement> pay_placement(int id, int k);

class ORDENPAY : public ComponentOf<ORDENPAY>, public Inspectable {
public:
    // Places the value boxes of machine `id`, shows its paytable art, and fits the table into the glass.
    void ordenarpay(int id);
    void inspect(FieldList& out) const override;

    std::vector<GameObject*> pay;  // value box k shows prize row k
    std::array<GameObject*, kMachineCount>
        arte{};                       // each machine's combinations beside its boxes, in the table's frame
    GameObject* tabla = nullptr;      // the frame holding the boxes and the art
    PREMIOS_SLOT* premios = nullptr;  // how many rows the open machine shows (all placed boxes without it)
    // The glass the table must fit: its centre in the table's parent frame and its size there. The table
    // is drawn as large as fits, never above `escala_max`.
    struct Vidrio {
        Vec3 centro{};
        Vec2 medida{5, 1.5f};
    };
    Vidrio vidrio;
    // A machine whose own pictures take part of the glass fits its table into what they leave (by id - 1).
    std::array<std::optional<Vidrio>, kMachineCount> vidrio_maquina{};
    float escala_max = 1;

    int IDSLOT = 0;
    float escala = 1;  // the table's scale after the last fit

private:
    void encajar(int rows);
};

}  // namespace zel
