// What the HUD asks of the popup manager: the level-up popup, the level panel's refresh and the sale
// countdown. The popup manager sits above the HUD (its panels use the HUD's text setters), so the HUD
// knows it only through this.
#pragma once

#include <string>

namespace zel {

class HudPopups {
public:
    virtual ~HudPopups() = default;
    // Opens (modo 1) or closes (modo 0) popup `id`.
    virtual void go_CARTELES2(int modo, int id) = 0;
    // Refreshes the texts of the level panel; asked for after every HUD refresh, ten times a second.
    virtual void load_cartel_3() = 0;
    // The sale countdown ("MM:SS") for the sale popup.
    virtual void TIMER(const std::string& tiempo) = 0;
};

}  // namespace zel
