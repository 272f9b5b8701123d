// The lobby's horizontal strip of machine previews (the scroll view): a drag that starts on the strip
// moves its content with the finger, and on release the content settles on the nearest card. Scrolling
// is switched off while the lobby animates (`horizontal`).
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/sequence.h"

namespace zel {

class GameObject;

class ScrollStrip : public ComponentOf<ScrollStrip> {
public:
    void update() override;

    // Puts the content at x, kept inside the strip's ends.
    void set_offset(float x);
    float offset() const;
    // The offset that brings the card at strip place `place` (1 = first) to the middle.
    float offset_of_place(int place) const { return -(static_cast<float>(place) - 1) * card_spacing; }

    // Scene data.
    GameObject* content = nullptr;
    bool horizontal = true;
    float card_spacing = 3.4f;  // world units between two cards
    int cards = 9;
    float top = 3.5f, bottom = -0.6f;  // the world heights a drag must start between

private:
    Sequence settle(float target);
    bool dragging_ = false;
    float press_x_ = 0, start_offset_ = 0;
    SequenceHandle settling_;
};

}  // namespace zel
