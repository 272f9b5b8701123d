// The wheel frame's lights (`ruleta_marco`): every 0.01 s the frame's picture dims or brightens by
// 0.025, turning round below 0.5 and above 1, so the lights breathe between about 0.475 and 1.025.
#pragma once

#include "engine/component.h"
#include "engine/field_list.h"
#include "engine/math.h"

namespace zel {

class SpriteRenderer;

class ruleta_marco : public ComponentOf<ruleta_marco>, public Inspectable {
public:
    void start() override;
    void inspect(FieldList& out) const override;
    void tick();

    SpriteRenderer* render = nullptr;
    Color tempcolor{};
    float a = 0.5f;
    bool modo = true;  // dimming
};

}  // namespace zel
