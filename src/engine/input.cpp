/*
 * Queues platform events in arrival order, then latch() folds them into flags and a position that
 * stay put until the next latch.
 */
#include "engine/input.h"

namespace zel {

void Input::push_pointer_down(Vec2 at) {
    queue_.push_back({Kind::Down, at});
}
void Input::push_pointer_up(Vec2 at) {
    queue_.push_back({Kind::Up, at});
}
void Input::push_pointer_move(Vec2 at) {
    queue_.push_back({Kind::Move, at});
}
void Input::push_back_key() {
    queue_.push_back({Kind::Back, {}});
}

void Input::latch() {
    // held_ is left out because a press lasts across frames. Down then Up in one batch gives down_
    // and up_ true, held_ false.
    down_ = up_ = back_ = false;
    text_wanted_ = false;
    typed_.swap(text_queue_);
    text_queue_.clear();
    for (const Event& e : queue_) {
        switch (e.kind) {
            case Kind::Down:
                down_ = held_ = true;
                pos_ = e.at;
                break;
            case Kind::Up:
                up_ = true;
                held_ = false;
                pos_ = e.at;
                break;
            case Kind::Move:
                pos_ = e.at;
                break;
            case Kind::Back:
                back_ = true;
                break;
        }
    }
    queue_.clear();
}

}  // namespace zel
