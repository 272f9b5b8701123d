#include "engine/frame_clock.h"

#include <algorithm>

namespace zel {

void FrameClock::advance(double unscaled_dt) {
    ++frame_;
    if (frame_ == 0) {
        // The first frame starts the clock at zero.
        delta_ = unscaled_delta_ = 0;
        return;
    }
    unscaled_delta_ = std::clamp(unscaled_dt, 0.0, kMaxDelta);
    delta_ = unscaled_delta_ * time_scale_;
    unscaled_time_ += unscaled_delta_;
    time_ += delta_;
}

}  // namespace zel
