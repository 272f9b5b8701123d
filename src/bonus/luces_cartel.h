// Chasing bulbs around a banner frame: every `velocidad` seconds (the first step at once) the lit set
// moves one place, with every third bulb lit when their number is a multiple of three.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/render_components.h"

namespace zel {

class LUCES_CARTEL : public ComponentOf<LUCES_CARTEL> {
public:
    std::vector<SpriteRenderer*> Luces;  // the bulbs, in order round the frame
    std::array<SpriteRef, 2> bombillas;  // 0 unlit, 1 lit
    float velocidad = 0.12f;             // seconds per step
    std::int32_t count = 0;              // phase, 0 to 2

    void start() override;
    void remap(const CloneMap& map) override;
    void paso();  // one step of the chase
};

}  // namespace zel
