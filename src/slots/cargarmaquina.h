// The machine's dress (on the object "CARGARMAQUINA"): fills the cabinet's picture slots from the open
// machine's sprite sheets - frame, reels, sign, buttons, button base and the upper frame pieces - and on
// machine 8 swaps the sign between the paytable and the diagram of its 35 paylines.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/field_list.h"
#include "engine/render_components.h"

namespace zel {

// The three upper frame pieces of a machine: the sheet that holds them and their sprite names.
struct UpperFrame {
    std::string sheet, right, left, top;
};
UpperFrame quemarco(int id);

// The machine's own sheet number `n` (1 for the frame and symbols, 2 for the sign, 3 for machine 8's
// paylines sign): "atlas_maquina0" + id + "-0" + n.
std::string machine_sheet(int id, int n);

class CARGARMAQUINA : public ComponentOf<CARGARMAQUINA>, public Inspectable {
public:
    static constexpr std::size_t kSlots = 28;

    // Dresses the cabinet for machine `id` (1-9) with the paytable sign showing.
    void cargartodo(int id);
    // The paylines button: on machine 8 the sign turns between the paytable and the paylines behind a
    // fade of the cover; other machines have no paylines sign and ignore it, and so does a press while
    // a turn is still running.
    void CAMBIARPANTALLA();
    void inspect(FieldList& out) const override;

    // Picture slots by number; a slot the scene left empty is skipped. Slot 8 is not used.
    std::array<SpriteRenderer*, kSlots> s_maq{};
    SpriteRenderer* pantalla = nullptr;   // the cover faded over the sign while it turns
    GameObject* pantalla_real = nullptr;  // the sign itself: it comes in front of the paytable values while
                                          // the paylines show, and goes back behind them after
    std::vector<GameObject*> maq8;        // objects only machine 8 has (its paylines button)
    int IDSLOT = 0;
    bool verpayline = false;  // the paylines sign is showing
    bool girandopantalla = false;

private:
    Sequence cambiarpantalla2();
    void poner(std::size_t slot, const SpriteRef& sprite);
    void alfa(float a);
};

}  // namespace zel
