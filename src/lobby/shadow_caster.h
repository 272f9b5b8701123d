// Marks its object's picture as casting and receiving shadows. The 2D renderer draws no shadows, so
// this only keeps the flags for a renderer that does.
#pragma once

#include "engine/component.h"

namespace zel {

class ShadowCaster : public ComponentOf<ShadowCaster> {
public:
    void start() override {
        casts = true;
        receives = true;
    }
    bool casts = false;
    bool receives = false;
};

}  // namespace zel
