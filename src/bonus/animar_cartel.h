// A win banner: a copy of a banner template that counts its amount up, plays its own animation
// (BannerAnimation, of which only the speed is changed here), may wait while free spins are played,
// and is removed at the end. Creators set `ganas` (and `SPINFREE` on free-spin banners) right after
// making the copy; the rest comes with the template.
//
// Life: counting (a tick every 0.01 s, about 1 s) -> for free-spin banners, waiting while "V0014" > 0
// (the animation held, the text showing the free spins left every 0.25 s) -> finished -> removed
// at once when `destruiranima` is set, else when its animation ends.
#pragma once

#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/field_list.h"

namespace zel {

class Culture;
class SpriteRenderer;
class TextBox;

class ANIMAR_CARTEL : public ComponentOf<ANIMAR_CARTEL>, public Inspectable {
public:
    void start() override;
    void remap(const CloneMap& map) override;
    // Removes the banner (also what its own animation calls at its end).
    void destruir();

    int maquina = 0;                  // a machine with its own free-spin banner writes plain digits
    TextBox* tx_win = nullptr;        // the amount, when the banner shows one
    std::int32_t ganas = 0;           // what to count to: coins, or free spins on a free-spin banner
    float CURVA_f = 0;                // count-up progress, 0 to just above 1
    bool destruiranima = false;       // removed as soon as the count-up (and any free-spin wait) is done
    bool SPINFREE = true;             // after the count-up, wait until the free spins are played
    bool RESPIN = false;              // respin banner: no amount, faster
    bool BONUS_ = false;              // bonus banner: faster, with a black flash
    SpriteRenderer* fondo = nullptr;  // the black background of the flash

    // The amount as the banner writes it: "<win>12,345</win>" grouped by the culture, or, on a machine
    // with its own free-spin banner (8), the plain digits in "CARTEL_BORDEBLANCO".
    static std::string amount_text(std::int64_t amount, int machine, const Culture& culture);
    // Text scale of the coin form, by the number of digits of the plain amount.
    static float amount_scale(std::int64_t amount);

    bool waiting() const { return waiting_; }  // held while free spins are played
    void inspect(FieldList& out) const override;

private:
    void show(std::int64_t amount);
    void set_speed(float speed);
    void start_tick();
    bool anima2();  // one count-up tick; false once there is nothing left for it to do
    void start_watch();
    bool spinner();  // one look at the free spins left; false once they are played
    void end_watch();
    Sequence fondo2();

    InvokeHandle tick_, watch_;
    bool waiting_ = false;
};

}  // namespace zel
