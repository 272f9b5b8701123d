#include "wheel/rules/spin_plan.h"

#include <cmath>

namespace zel::wheel {

float cruise_rate(float draw) {
    return draw / kDrawScale;
}

double SpinPlan::degrees() const {
    double sum = 0;
    for (float t : turns) sum += t;
    return sum;
}

float SpinPlan::speed_at(std::size_t k) const {
    const auto decel_from = static_cast<std::size_t>(acceleration + cruise);
    if (k < decel_from || k >= turns.size()) return k < decel_from ? 3.0f : 0.0f;
    return turns[k];
}

SpinPlan spin_plan(float rate) {
    if (!(rate > 0)) rate = cruise_rate(kDrawMin);
    SpinPlan plan;
    // The sums are kept in single precision on purpose: the number of frames of each phase is that of
    // adding these steps in floats, which is how the wheel has always counted them.
    for (float s = 0; s < 3;) {
        s += 0.03f;
        plan.turns.push_back(s);
        ++plan.acceleration;
    }
    for (float c = 0; c < 3;) {
        c += rate;
        plan.turns.push_back(3);
        ++plan.cruise;
    }
    for (float v = 3; v > 0; v -= 0.02f) {
        plan.turns.push_back(v);
        ++plan.deceleration;
    }
    return plan;
}

}  // namespace zel::wheel
