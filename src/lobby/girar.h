// A backdrop that turns by `velocidad` degrees about its z axis every `lapsus` seconds (at most once a
// frame: a period of zero or less turns it every frame).
#pragma once

#include "engine/component.h"

namespace zel {

class girar : public ComponentOf<girar> {
public:
    void start() override;
    void update() override;

    float lapsus = 0.02f;
    float velocidad = 0.2f;

private:
    void turn();
    bool every_frame_ = false;
};

}  // namespace zel
