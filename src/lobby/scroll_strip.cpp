/*
 * Turns pointer input into a clamped content offset. A press within the strip's heights records
 * the pointer and the offset, later updates move the content by the distance from that press, and
 * the release starts a short sequence towards the nearest card. Dragging and settling both write
 * through set_offset, so neither can pass the ends.
 */
#include "lobby/scroll_strip.h"

#include <algorithm>
#include <cmath>

#include "engine/draw_list.h"
#include "engine/game_object.h"
#include "engine/world.h"

namespace zel {
namespace {

bool pointer_world(const World& w, Vec2& out) {
    const Camera* cam = w.main_camera();
    if (!cam) return false;
    out = camera_view(*cam, w.screen_size()).to_world(w.input().pointer_position());
    return true;
}

}  // namespace

float ScrollStrip::offset() const {
    return content ? content->transform().local_position().x : 0;
}

void ScrollStrip::set_offset(float x) {
    if (!content) return;
    // Nine cards 3.4 apart give a lowest offset of -27.2, which puts the last card in the middle.
    const float lowest = -static_cast<float>(std::max(cards - 1, 0)) * card_spacing;
    Vec3 p = content->transform().local_position();
    p.x = std::clamp(x, lowest, 0.0f);
    content->transform().set_local_position(p);
}

void ScrollStrip::update() {
    const Input& in = world().input();
    Vec2 at{};
    if (!horizontal) {
        dragging_ = false;
        return;
    }
    if (in.pointer_down() && pointer_world(world(), at) && at.y <= top && at.y >= bottom) {
        dragging_ = true;
        press_x_ = at.x;
        start_offset_ = offset();
        // A settle still running would go on writing offsets against the finger.
        settling_.stop();
    }
    if (!dragging_) return;
    if (pointer_world(world(), at)) set_offset(start_offset_ + (at.x - press_x_));
    if (in.pointer_up() || !in.pointer_held()) {
        dragging_ = false;
        // An offset of -7.5 is 2.2 cards along, rounds to 2 and settles at -6.8.
        const float place = std::round(-offset() / card_spacing);
        settling_ = start_sequence(settle(-place * card_spacing));
    }
}

Sequence ScrollStrip::settle(float target) {
    const float from = offset();
    for (int k = 1; k <= 12; ++k) {
        const float t = static_cast<float>(k) / 12.0f;
        set_offset(from + (target - from) * (1 - (1 - t) * (1 - t)));
        co_await wait(0.01);
    }
}

}  // namespace zel
