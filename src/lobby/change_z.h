// Brings its object forward to z = -5 one second after the scene came up (x and y kept).
#pragma once

#include "engine/component.h"

namespace zel {

class changeZ : public ComponentOf<changeZ> {
public:
    void start() override;
};

}  // namespace zel
