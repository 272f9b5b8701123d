// The headless backend: no window, virtual time in fixed 1/60 s frames run as fast as the CPU allows,
// and input handed in by a script (pointer, Back key, accelerometer). Deterministic for a seed.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/audio.h"
#include "engine/math.h"
#include "engine/vibrator.h"
#include "engine/world.h"

namespace zel {

class HeadlessPlatform {
public:
    static constexpr double kStep = 1.0 / 60.0;

    // The world must outlive the platform. The screen size is what cameras and touches use.
    explicit HeadlessPlatform(World& world, Vec2 screen_size = {540, 960});
    ~HeadlessPlatform();
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

    World& world() { return world_; }
    void set_screen_size(Vec2 s) { world_.set_screen_size(s); }

    void run_frames(std::int64_t n);
    // Runs the frames that make up `seconds` of virtual time (at least one when seconds > 0).
    void run_seconds(double seconds);
    std::int64_t frames_run() const { return frames_; }

    // Input for the next frame, in screen pixels (origin top left).
    void pointer_down(Vec2 at) { world_.input().push_pointer_down(at); }
    void pointer_up(Vec2 at) { world_.input().push_pointer_up(at); }
    void pointer_move(Vec2 at) { world_.input().push_pointer_move(at); }
    void back_key() { world_.input().push_back_key(); }
    void type_text(std::string_view utf8) { world_.input().push_text(utf8); }
    void tilt(Vec3 acceleration) { world_.input().set_acceleration(acceleration); }

    // Every vibration the game asked for, in milliseconds.
    const std::vector<int>& vibrations() const { return vibrator_.requests; }
    // Every sound the game would have played, and what the music players hold now.
    const RecordingAudio& audio() const { return audio_; }

private:
    World& world_;
    RecordingVibrator vibrator_;
    RecordingAudio audio_;
    std::int64_t frames_ = 0;
};

}  // namespace zel
