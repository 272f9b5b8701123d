// The reel set of the slot screen (on the object "SLOT"): it opens the machine stored under "V0017",
// turns the wheels, stops them on the fixed timetable in the drawn stop modes, has the window scored,
// and chains free spins and respins before handing control back to the slot controller.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/field_list.h"
#include "engine/render_components.h"
#include "slots/rules/evaluation.h"

namespace zel {

class FRECUENCIA_SLOT;
class PREMIOS_SLOT;
class TRAZOS;
class SLOT_C;
class SLOT_LOADSYMBOL;
class SLOT_LINE;
class SONIDOS;
class COMPARTE;
class CREATOR_SLOTS;
class CARGARMAQUINA;
class ORDENPAY;

class SLOT_1 : public ComponentOf<SLOT_1>, public Inspectable {
public:
    void inspect(FieldList& out) const override;
    void start() override;

    // Starts a spin: hides the share prompt and runs the spin sequence to its end.
    Sequence girar_spin();
    // Arms a respin of reel `valor` (3 = reels 0 and 2).
    void respin(int valor);
    // Adds `valor` free spins (negative consumes); `boo` shows the free-spin banner.
    void cambiarspin(int valor, bool boo);
    // Fades wheel `reel` to the colour scheme of free spins (`color2`) or the base one.
    void REEL_COLOR(int reel, bool color2);
    // The paytable values at the controller's bet.
    void cambiarpremios();

    // The window array as the row sensors read it now: entry 3 * reel + row.
    SlotWindow window() const;
    // The window after the last stop of a spin (before any spin: the opening window).
    SlotWindow last_window() const { return spun_ ? last_window_ : window(); }
    // For quality assurance only: the next spin's turning wheels stop showing exactly this window.
    // Empty when accepted, else the reason.
    std::string force_window(const std::vector<int>& cells);

    // Has wheel r's row sensors read their window cells again (after cells were filled in place).
    void refresh_rows(int r);

    // The wheel's axle angle in degrees, 0 <= a < 360.
    float axle(int reel) const { return axle_[static_cast<std::size_t>(reel)]; }
    void set_axle(int reel, float degrees);

    int IDSLOT = 1;
    int N_SLOTS = 3;
    std::array<GameObject*, 4> rueda{};
    std::array<GameObject*, 4> ruedabase{};
    std::array<bool, 4> stop{};
    std::array<bool, 4> hueco{};
    int inthuerco = 12;
    bool girando = false;
    int SPINFREE = 0;
    int RESPIN = -1;
    int freeold = 0;
    bool BONUS_ = false;
    double WINC = 0;
    bool win = false;
    std::array<std::string, 4> oldcolor{"base", "base", "base", "base"};
    std::array<std::string, 2> materialreel{"", "reel_lit"};
    std::vector<SpriteRef> spritereel;
    std::array<SpriteRenderer*, 4> REEL_BASE{};
    std::array<SpriteRenderer*, 4> REEL_REFLEJO{};
    GameObject* botones_luz = nullptr;
    TextBox* T_Debug = nullptr;
    std::vector<TextBox*> pay;  // the paytable value boxes, row k in box k

    FRECUENCIA_SLOT* frecuencia = nullptr;
    PREMIOS_SLOT* premios = nullptr;
    TRAZOS* trazos = nullptr;
    SLOT_C* SLOTC = nullptr;
    SONIDOS* SONIDO = nullptr;
    COMPARTE* comparte = nullptr;
    CREATOR_SLOTS* creator = nullptr;
    CARGARMAQUINA* cargar = nullptr;  // the machine's art
    ORDENPAY* ordenpay = nullptr;     // the paytable's layout
    std::array<SLOT_LOADSYMBOL*, 4> loaders{};
    // Row sensors: entry 3 * reel + row, as the window array.
    std::array<SLOT_LINE*, 12> SLOT_L{};

private:
    Sequence girar_spin2();
    Sequence giro_rueda(int r);
    Sequence recolorerar(int reel, Color front, Color back, int m, int s);
    void draw_stop_modes();
    bool turns(int r) const;
    void stop_wheel(int r);
    void apply_forced_cells(int r);

    std::array<float, 4> axle_{};
    std::array<bool, 4> turning_{};
    SlotWindow last_window_{};
    bool spun_ = false;
    std::optional<std::vector<int>> forced_;   // waiting for the next spin
    std::optional<std::vector<int>> forcing_;  // the spin now turning
};

}  // namespace zel
