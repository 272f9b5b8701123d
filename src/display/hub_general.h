// The heads-up display of the slot screen (on the object "HUB_GENERAL"): what the slot controller asks
// of it - the experience spark burst, the level and experience refresh, and the max-bet doubling.
#pragma once

#include "engine/component.h"

namespace zel {

class HUB_GENERAL : public ComponentOf<HUB_GENERAL> {
public:
    // The spark burst of a paid spin.
    void ganar_exp() { ++exp_gains_; }
    // Level and experience shown again after a win was credited.
    void mostrar_exp() { ++exp_refreshes_; }
    // Max-bet doubling on or off; while on, a spin earns twice the experience.
    void XP_FOR_BETMAX(bool mostrar) { betmax = mostrar; }
    int betmax_r() const { return betmax ? 2 : 1; }

    bool betmax = false;
    int exp_gains() const { return exp_gains_; }
    int exp_refreshes() const { return exp_refreshes_; }

private:
    int exp_gains_ = 0;
    int exp_refreshes_ = 0;
};

}  // namespace zel
