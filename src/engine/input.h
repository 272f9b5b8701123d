// Pointer (mouse or one touch), the Back key and the accelerometer, as the game sees them during a
// frame. The platform queues what happened between frames; the world latches it at the start of each
// frame, so a press and its release within one frame are both seen.
#pragma once

#include <vector>

#include "engine/math.h"

namespace zel {

class Input {
public:
    // Platform side. Positions are screen pixels, origin at the top left, y downwards.
    void push_pointer_down(Vec2 at);
    void push_pointer_up(Vec2 at);
    void push_pointer_move(Vec2 at);
    void push_back_key();
    void set_acceleration(Vec3 a) { acceleration_ = a; }

    // Game side.
    bool pointer_down() const { return down_; }  // pressed during this frame
    bool pointer_up() const { return up_; }      // released during this frame
    bool pointer_held() const { return held_; }  // down now
    Vec2 pointer_position() const { return pos_; }
    bool back_pressed() const { return back_; }
    // Device acceleration in units of g; (0, -1, 0) is a phone held upright.
    Vec3 acceleration() const { return acceleration_; }

    // Called by the world at the start of each frame.
    void latch();

private:
    enum class Kind { Down, Up, Move, Back };
    struct Event {
        Kind kind;
        Vec2 at;
    };
    std::vector<Event> queue_;
    bool down_ = false, up_ = false, held_ = false, back_ = false;
    Vec2 pos_{};
    Vec3 acceleration_{0, -1, 0};
};

}  // namespace zel
