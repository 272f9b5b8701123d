// Animation curves: keyframes with tangents, evaluated as cubic Hermite segments between neighbours.
#pragma once

#include <initializer_list>
#include <vector>

namespace zel {

// Tangents are slopes (value per second). An infinite (or not-a-number) tangent on either side of a
// segment makes it a step: the segment holds the left key's value until the right key's time.
struct Keyframe {
    float time = 0;
    float value = 0;
    float in_tangent = 0;
    float out_tangent = 0;
    friend constexpr bool operator==(const Keyframe&, const Keyframe&) = default;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys are sorted by time; keys sharing a time keep their given order and make a jump at that time.
    // A key whose time is not finite cannot be placed and is dropped with a diagnostic line.
    explicit AnimationCurve(std::vector<Keyframe> keys);
    AnimationCurve(std::initializer_list<Keyframe> keys) : AnimationCurve(std::vector<Keyframe>(keys)) {}

    // Straight line from (t0, v0) to (t1, v1).
    static AnimationCurve linear(float t0, float v0, float t1, float v1);
    // Smooth start and stop (flat tangents at both keys).
    static AnimationCurve ease_in_out(float t0, float v0, float t1, float v1);
    // The same value at every time.
    static AnimationCurve constant(float v);

    // The value at time t. Before the first key and after the last the end value holds; no keys give 0.
    // At the time of a jump (keys sharing a time) the later key wins.
    float evaluate(float t) const;

    // Inserts after any keys with the same time; false (and nothing changes) when its time is not finite.
    bool add_key(Keyframe key);
    const std::vector<Keyframe>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }
    // Time of the first and last key; 0 for a curve with no keys.
    float start_time() const { return keys_.empty() ? 0 : keys_.front().time; }
    float end_time() const { return keys_.empty() ? 0 : keys_.back().time; }

private:
    std::vector<Keyframe> keys_;
};

}  // namespace zel
