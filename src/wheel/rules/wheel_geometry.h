// Where things sit on the bonus wheel. Angles are in degrees, counterclockwise as the player sees the
// screen, measured from the top; the wheel's angle is how far its turning part is turned from rest
// (negative once it has turned clockwise, the way it spins).
//
// Segment i's middle sits i segments counterclockwise of the top, so a wheel turning clockwise brings
// 0, 1, 2 ... under the pointer in turn. Each segment carries a pin that tells the pointer's sensor
// which segment has come under it: the pin must meet the sensor exactly when its segment's leading edge
// reaches the pointer, so it sits that far behind the edge that a pin and the sensor meet before their
// centres line up.
#pragma once

namespace zel::wheel {

inline constexpr float kSegmentDegrees = 360.0f / 22.0f;

// An angle brought into [-180, 180).
float wrap_degrees(float degrees);

// The middle of segment i on the wheel.
float segment_middle(int segment);

// The segment under the pointer (at the top) when the wheel is turned by `wheel_angle`.
int segment_under_pointer(float wheel_angle);

// How far from the top, on the side it comes from, a pin of `pin_radius` at `radius` from the axle
// first touches a pointer sensor `half_width` either side of the top that reaches over the pin's path.
float meeting_angle(float radius, float half_width, float pin_radius);

// Where segment i's pin sits on the wheel, for a pin that meets the sensor `meeting` degrees early.
float pin_angle(int segment, float meeting);

// Where the flapper's peg in front of segment i sits: on the segment's leading edge.
float peg_angle(int segment);

}  // namespace zel::wheel
