// The two small behaviours of the demo scene: a coin that drifts and fades on a timed sequence, and a
// button that counts taps found by the touch ray cast.
#pragma once

#include "engine/curve.h"
#include "engine/game_object.h"
#include "engine/render_components.h"

namespace zel {

class DemoDrift : public ComponentOf<DemoDrift> {
public:
    Vec3 from{-1.5f, 1, 0}, to{1.5f, 1, 0};
    AnimationCurve curve = AnimationCurve::ease_in_out(0, 0, 1, 1);
    float step = 0.02f;   // progress added after each wait
    double every = 0.01;  // seconds between steps
    int legs = 0;         // journeys completed
    void start() override;

private:
    Sequence drift();
};

class DemoTouch : public ComponentOf<DemoTouch> {
public:
    ObjectRef counter;  // the object whose text box shows the count
    int taps = 0;
    void update() override;
    void remap(const CloneMap& m) override;
};

}  // namespace zel
