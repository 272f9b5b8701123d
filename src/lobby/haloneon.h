// The neon sign's blink (every 0.05 s) over its four parts, each drawn by a sprite of its own: the
// outer glow, the inner tube, the accent and the plain part.
#pragma once

#include <array>

#include "engine/component.h"
#include "engine/math.h"
#include "lobby/rules/neon_cycle.h"

namespace zel {

class SpriteRenderer;

class haloneon : public ComponentOf<haloneon> {
public:
    void start() override;
    void tick();

    std::array<SpriteRenderer*, 4> colores{};  // glow, tube, accent, plain
    Color color1{1, 0.3f, 0.6f, 1};
    Color color2{0.3f, 0.8f, 1, 1};
    lobby::NeonState state;
};

}  // namespace zel
