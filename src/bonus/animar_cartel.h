// A win banner: a copy of a banner template that counts its amount up, may wait while free spins are
// played, and removes itself when its own animation is over.
#pragma once

#include <cstdint>

#include "engine/component.h"

namespace zel {

class TextBox;

class ANIMAR_CARTEL : public ComponentOf<ANIMAR_CARTEL> {
public:
    void start() override;
    void remap(const CloneMap& map) override;
    // Removes the banner.
    void destruir();

    int maquina = 0;             // 8 writes the amount as plain digits
    TextBox* tx_win = nullptr;   // the amount, when the banner shows one
    std::int32_t ganas = 0;      // what to count to: coins, or free spins on a free-spin banner
    float CURVA_f = 0;           // count-up progress
    bool destruiranima = false;  // removes itself as soon as the count-up (and any free-spin wait) is done
    bool SPINFREE = true;        // after the count-up, wait until the free spins are played
    bool RESPIN = false;         // respin banner: no amount, faster
    bool BONUS_ = false;         // bonus banner
    double life = 2.5;           // seconds the banner's own animation lasts before it removes the banner

    // The amount as the banner writes it.
    static std::string amount_text(std::int64_t amount, int machine, const class Culture& culture);

private:
    Sequence count_up();
    Sequence spinner();
    Sequence lifetime();
    bool counted_ = false;
    bool waiting_ = false;
    double shown_ = 0;
};

}  // namespace zel
