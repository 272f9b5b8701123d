// The frame clock: scaled and unscaled game time, the frame count, the time scale and the frame-rate
// target. The platform passes the real (or virtual) length of each frame in; nothing else reads a clock.
#pragma once

#include <cstdint>

namespace zel {

class FrameClock {
public:
    // Longest frame the game will simulate in one step, in seconds; a stall (debugger, window drag)
    // does not make every timer fire at once.
    static constexpr double kMaxDelta = 1.0 / 3.0;

    // Starts a new frame that lasted `unscaled_dt` seconds of real (or virtual) time.
    void advance(double unscaled_dt);

    double time() const { return time_; }                    // scaled seconds since the first frame
    double unscaled_time() const { return unscaled_time_; }  // real seconds since the first frame
    float delta_time() const { return static_cast<float>(delta_); }
    float unscaled_delta_time() const { return static_cast<float>(unscaled_delta_); }
    std::int64_t frame_count() const { return frame_; }  // 0 during the first frame

    float time_scale() const { return time_scale_; }
    void set_time_scale(float s) { time_scale_ = s < 0 ? 0 : s; }

    // Frames per second the platform should aim at; 60 unless the game asks otherwise.
    int target_frame_rate() const { return target_fps_; }
    void set_target_frame_rate(int fps) { target_fps_ = fps > 0 ? fps : 60; }

private:
    double time_ = 0, unscaled_time_ = 0, delta_ = 0, unscaled_delta_ = 0;
    std::int64_t frame_ = -1;
    float time_scale_ = 1;
    int target_fps_ = 60;
};

}  // namespace zel
