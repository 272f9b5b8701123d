// Keyframe curve construction and Hermite evaluation.
#include "engine/curve.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/log.h"

namespace zel {
namespace {

bool time_before(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

// One segment, s in [0, 1) across an interval of length dt; tangents are scaled to the interval.
float hermite(const Keyframe& a, const Keyframe& b, float s, float dt) {
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    return h00 * a.value + h10 * a.out_tangent * dt + h01 * b.value + h11 * b.in_tangent * dt;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // Sorting needs every time to compare, so keys that cannot be placed go first.
    auto bad =
        std::remove_if(keys_.begin(), keys_.end(), [](const Keyframe& k) { return !std::isfinite(k.time); });
    if (bad != keys_.end()) {
        log_line("animation curve: dropped " + std::to_string(keys_.end() - bad) +
                 " key(s) with a non-finite time");
        keys_.erase(bad, keys_.end());
    }
    std::stable_sort(keys_.begin(), keys_.end(), time_before);
}

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::ease_in_out(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::constant(float v) {
    return AnimationCurve({{0, v, 0, 0}});
}

bool AnimationCurve::add_key(Keyframe key) {
    if (!std::isfinite(key.time)) {
        log_line("animation curve: ignored a key with a non-finite time");
        return false;
    }
    keys_.insert(std::upper_bound(keys_.begin(), keys_.end(), key, time_before), key);
    return true;
}

float AnimationCurve::evaluate(float t) const {
    if (keys_.empty()) return 0;
    // The first key later than t closes the segment; ties go right, so at a jump the later key wins.
    auto right = std::upper_bound(keys_.begin(), keys_.end(), t,
                                  [](float time, const Keyframe& k) { return time < k.time; });
    if (right == keys_.begin()) return keys_.front().value;
    if (right == keys_.end()) return keys_.back().value;  // also a not-a-number t
    const Keyframe& a = *(right - 1);
    const Keyframe& b = *right;
    if (!std::isfinite(a.out_tangent) || !std::isfinite(b.in_tangent)) return a.value;
    float dt = b.time - a.time;
    return hermite(a, b, (t - a.time) / dt, dt);
}

}  // namespace zel
