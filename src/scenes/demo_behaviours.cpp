/*
 * Moves an object back and forth between two points in an endless coroutine, and counts taps on
 * "DEMO_BUTTON" into another object's text box.
 */
#include "scenes/demo_behaviours.h"

#include <string>

#include "engine/collider.h"
#include "engine/world.h"

namespace zel {

void DemoDrift::start() {
    start_sequence(drift());
}

Sequence DemoDrift::drift() {
    auto* sprite = object().get<SpriteRenderer>();
    for (;;) {
        for (float t = 0; t <= 1; t += step) {
            float k = curve.evaluate(t);
            object().transform().set_local_position(lerp(from, to, k));
            // Fully seen in the middle of the journey, faded at its ends.
            if (sprite) sprite->color.a = 0.35f + 0.65f * (1 - std::abs(2 * k - 1));
            co_await wait(every);
        }
        // Swapping the ends makes the next pass run back from where this one finished.
        std::swap(from, to);
        ++legs;
    }
}

void DemoTouch::update() {
    if (!world().input().pointer_down() || world().touched_name() != "DEMO_BUTTON") return;
    ++taps;
    if (GameObject* c = counter.get()) {
        if (auto* tb = c->get<TextBox>()) tb->text = "<label>taps: " + std::to_string(taps) + "</label>";
    }
}

// A counter that was cloned too is replaced by its copy; otherwise the reference stays as it was.
void DemoTouch::remap(const CloneMap& m) {
    if (auto it = m.find(counter.get()); it != m.end()) counter = it->second;
}

}  // namespace zel
