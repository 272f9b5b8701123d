// A sprite that wears its parent sprite's colour, copied whenever the two differ.
#pragma once

#include "engine/component.h"

namespace zel {

class SpriteRenderer;

class paren_color : public ComponentOf<paren_color> {
public:
    void update() override;

    SpriteRenderer* mi_Sr = nullptr;
    SpriteRenderer* parent_Sr = nullptr;
};

}  // namespace zel
