// Keeps its (root) object at the middle of what the main camera shows, across the screen only: the
// coin creator rides along when the slot screen's camera moves to its landscape framing or the lobby's
// camera pans, so showers start where the player is looking and the sinks it carries stay round the
// view. It does not turn with the camera: a rolled or upside-down camera means the device is turned
// the other way, so the world's up is still the player's up and coins still fall down the world.
#pragma once

#include "engine/component.h"

namespace zel {

class ViewAnchor : public ComponentOf<ViewAnchor> {
public:
    void awake() override { follow(); }
    void update() override { follow(); }

private:
    void follow();
};

}  // namespace zel
