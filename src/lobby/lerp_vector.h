// A flapper: it swings out by 2.5 degrees each time a new peg enters its trigger and settles back by
// 1% a frame; the same peg twice in a row holds it where it is.
#pragma once

#include <string>

#include "engine/component.h"

namespace zel {

class GameObject;

class lerpVector : public ComponentOf<lerpVector> {
public:
    void update() override;
    void on_trigger_enter(Collider& other) override;

    GameObject* rb = nullptr;  // the swinging part
    float angulo = 0;
    bool parar = false;
    std::string oldname;
};

}  // namespace zel
