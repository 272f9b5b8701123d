// The wheel's spin as a speed profile, one turn a frame: it speeds up from rest to 3 degrees a frame,
// runs at that speed for a stretch set by the one random draw of the spin, and slows down to rest.
#pragma once

#include <vector>

namespace zel::wheel {

// The draw of a spin: a whole-number-like real in [1000, 2700] becomes the cruise rate draw / 50,000
// (0.02 to 0.054); the cruise lasts until that rate has added up to 3.
inline constexpr float kDrawMin = 1000, kDrawMax = 2700, kDrawScale = 50000;
float cruise_rate(float draw);

struct SpinPlan {
    std::vector<float> turns;  // degrees clockwise, one per frame, in order
    int acceleration = 0;      // frames of each phase
    int cruise = 0;
    int deceleration = 0;
    // Degrees turned in all.
    double degrees() const;
    // The speed the flapper reads in frame k: 3 until the slow-down, then the frame's own turn.
    float speed_at(std::size_t k) const;
};

// The turns of one spin at a cruise rate (a rate of 0 or below, or not a number, is taken as the
// slowest draw's, so a spin always ends).
SpinPlan spin_plan(float rate);

}  // namespace zel::wheel
