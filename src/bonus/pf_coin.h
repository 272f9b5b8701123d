// A coin that grows as it flies, as if coming at the player: from its start, every 0.05 s its scale
// grows by 2 % on all three axes, until it is twice the scale it started with; then it stays.
#pragma once

#include "engine/component.h"

namespace zel {

class pf_coin : public ComponentOf<pf_coin> {
public:
    float MISIZE = 0;        // current scale (x)
    float MISIZEORIGEN = 0;  // scale at the start (x)

    void start() override;

private:
    void grow();
    InvokeHandle tick_;
};

}  // namespace zel
