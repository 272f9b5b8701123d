#include "wheel/rules/wheel_geometry.h"

#include <cmath>

#include "wheel/rules/wheel_prizes.h"

namespace zel::wheel {

float wrap_degrees(float degrees) {
    float d = std::fmod(degrees + 180.0f, 360.0f);
    if (d < 0) d += 360.0f;
    return d - 180.0f;
}

float segment_middle(int segment) {
    return wrap_degrees(static_cast<float>(segment) * kSegmentDegrees);
}

int segment_under_pointer(float wheel_angle) {
    // The segment whose middle is nearest the top: its middle on screen is wheel_angle + i x width.
    const float turns = -wrap_degrees(wheel_angle) / kSegmentDegrees;
    int i = static_cast<int>(std::lround(turns)) % kSegments;
    if (i < 0) i += kSegments;
    return i;
}

float meeting_angle(float radius, float half_width, float pin_radius) {
    const float reach = half_width + pin_radius;
    if (radius <= 0 || reach >= radius) return 90.0f;
    return std::asin(reach / radius) * 180.0f / 3.14159265358979f;
}

float pin_angle(int segment, float meeting) {
    // The leading edge (the clockwise one) is half a segment clockwise of the middle; the pin meets the
    // sensor `meeting` degrees before it reaches the top, so it sits that much counterclockwise of it.
    return wrap_degrees(segment_middle(segment) - kSegmentDegrees / 2 + meeting);
}

float peg_angle(int segment) {
    return wrap_degrees(segment_middle(segment) - kSegmentDegrees / 2);
}

}  // namespace zel::wheel
