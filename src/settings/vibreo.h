// A blinking light (`vibreo`): swaps its picture between two colours every 0.1 s, except while
// machine 9 is played.
#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace zel {

class SpriteRenderer;

class vibreo : public ComponentOf<vibreo> {
public:
    static constexpr double kPeriod = 0.1;  // seconds between two swaps

    void start() override;

    int count = 0;  // swaps so far: color2 on even counts, color1 on odd ones
    SpriteRenderer* sprite = nullptr;
    Color color1{};
    Color color2{};

private:
    void swap_colour();
};

}  // namespace zel
