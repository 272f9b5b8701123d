// A backdrop that tilts with the strip: every frame its rotation about y is the x of `rect` (the
// strip's content) times `numero`, so the scenery swings a little as the player scrolls.
#pragma once

#include "engine/component.h"

namespace zel {

class GameObject;

class ambiente_fondo : public ComponentOf<ambiente_fondo> {
public:
    void update() override;

    GameObject* rect = nullptr;
    float numero = 1;
};

}  // namespace zel
