// The lobby's self-running win badge: it grows while counting to `coinmax` (reached at progress 0.75,
// 0.75 s), holds until its progress passes 2, then shrinks and slides down about 4 units over about
// 0.9 s and removes itself. A tick every 0.01 s from its start drives it.
#pragma once

#include <cstdint>

#include "engine/component.h"
#include "engine/curve.h"

namespace zel {

class TextBox;

class animar_win_coin : public ComponentOf<animar_win_coin> {
public:
    TextBox* tx_win = nullptr;
    std::int32_t coinmax = 150;
    AnimationCurve CURVA;    // scale while growing, by progress
    AnimationCurve CURVA2;   // scale while shrinking, by progress
    float CURVA_f = 0;       // progress
    float y = 0;             // vertical offset while sliding down
    float Ssize = 0;         // scale
    bool minimizar = false;  // shrinking

    void start() override;
    void remap(const CloneMap& map) override;
    bool tick();  // false once the badge has removed itself

private:
    InvokeHandle tick_;
};

}  // namespace zel
