// The decorative coin pusher: it slides back and forth for ever along its depth, following
// `curvapalanca` from 0 to 1 and back (a step of 0.005 every 0.015 s, about 3 s each way), at local
// (0, -1.9, curvapalanca(t)).
#pragma once

#include "engine/component.h"
#include "engine/curve.h"

namespace zel {

class MAC_COINS_MOVE : public ComponentOf<MAC_COINS_MOVE> {
public:
    AnimationCurve curvapalanca;  // the pusher's travel by t in 0..1

    void start() override;
    float t() const { return t_; }

private:
    Sequence push();
    void place();
    float t_ = 0;
};

}  // namespace zel
