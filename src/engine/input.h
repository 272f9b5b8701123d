// Pointer (mouse or one touch), the Back key, typed text and the accelerometer, as the game sees them
// during a frame. The platform queues what happened between frames; the world latches it at the start
// of each frame, so a press and its release within one frame are both seen.
//
// Typed text reaches the game only while a text field asks for it: a field that has the focus calls
// request_text_input() in every frame's update, and the platform, after the frame, turns its keyboard
// (or the phone's on-screen one) on or off to match.
#pragma once

#include <string>
#include <string_view>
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
    // UTF-8 text typed since the last frame; '\b' stands for one erase (the backspace key).
    void push_text(std::string_view utf8) { text_queue_.append(utf8); }
    void set_acceleration(Vec3 a) { acceleration_ = a; }
    // Whether a text field asked for typed text in the frame that last ran.
    bool text_input_requested() const { return text_wanted_; }

    // Game side.
    bool pointer_down() const { return down_; }  // pressed during this frame
    bool pointer_up() const { return up_; }      // released during this frame
    bool pointer_held() const { return held_; }  // down now
    Vec2 pointer_position() const { return pos_; }
    bool back_pressed() const { return back_; }
    // Device acceleration in units of g; (0, -1, 0) is a phone held upright.
    Vec3 acceleration() const { return acceleration_; }
    // The text typed before this frame, in order ('\b' erases one character).
    const std::string& typed_text() const { return typed_; }
    // A focused text field asks for the keyboard for this frame (see above).
    void request_text_input() { text_wanted_ = true; }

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
    std::string text_queue_, typed_;
    bool text_wanted_ = false;
};

}  // namespace zel
