// The popup manager (on the object "LOAD_CARTEL"). Each request is kept in order and written as a
// diagnostic line. Of the popups themselves only the welcome popup (15) is on screen so far: it opens
// when asked and its "WELCOME_COLLECT" button gives a new player the first 1,000 coins.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/field_list.h"

namespace zel {

class SONIDOS;

struct PopupRequest {
    enum class Kind { Cartel, Torneo } kind = Kind::Cartel;
    int modo = 0;  // go_CARTELES: 1 opens, 0 closes; go_TORNEO: 1 shows, 0 hides
    int id = 0;
    friend bool operator==(const PopupRequest&, const PopupRequest&) = default;
};

class LOAD_CARTEL : public ComponentOf<LOAD_CARTEL>, public Inspectable {
public:
    static constexpr int kPopups = 21;

    void update() override;
    void inspect(FieldList& out) const override;

    // Opens (modo 1) or closes (modo 0) popup `id`.
    void go_CARTELES(int modo, int id);
    // Shows (1) or hides (0) the tournament popup object `id` at once (11 the folded tab, 12 the
    // tournament panel).
    void go_TORNEO(int shown, int id);
    // The opening itself, which go_CARTELES leads to; asked for directly by the HUD's level-up.
    void go_CARTELES2(int modo, int id);
    // Refreshes the texts of the level panel (popup 3). The HUD asks for it after every refresh, ten
    // times a second, so only a count is kept.
    void load_cartel_3();
    // The sale countdown ("MM:SS") for the sale popup (popup 1); the last one is kept.
    void TIMER(const std::string& tiempo);

    // The slot screen is changing orientation and the side panels follow it. Counted and written as a
    // diagnostic line until the panels are on screen.
    void PASAR_HORIZONTAL();
    int pasar_horizontal_requests() const { return pasar_horizontal_requests_; }

    const std::vector<PopupRequest>& requests() const { return requests_; }
    int level_panel_refreshes() const { return level_panel_refreshes_; }
    const std::string& sale_countdown() const { return sale_countdown_; }

    std::array<GameObject*, kPopups> CARTELES{};  // popup objects by id (those that exist yet)
    // Whether the slot screen stands upright (the slot controller's layout); unset outside it.
    std::function<bool()> slot_upright;
    SONIDOS* SONIDO = nullptr;
    int EN_CARTEL = -1;  // the popup on screen, or -1

private:
    std::vector<PopupRequest> requests_;
    int pasar_horizontal_requests_ = 0;
    int level_panel_refreshes_ = 0;
    std::string sale_countdown_;
};

}  // namespace zel
