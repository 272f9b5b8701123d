// Pressing a touch target the way a finger would: at the centre of its shape as the main camera shows
// it, one frame down and one frame up. Each fixture picks the object its own way.
#pragma once

#include <optional>

#include "engine/collider.h"
#include "engine/draw_list.h"
#include "engine/world.h"
#include "platform/headless/headless_platform.h"

namespace zel::testing {

// Where the centre of `target` is on the screen; nothing when the main camera does not show it there.
inline std::optional<Vec2> screen_point(World& world, const Collider2D& target) {
    const Vec2 c = target.world_shape().center;
    const CameraView view = camera_view(*world.main_camera(), world.screen_size());
    const Vec2 at = view.to_screen({c.x, c.y, 0});
    if (!view.contains(at)) return std::nullopt;
    return at;
}

// A press and a release at `at`, one frame each.
inline void press_at(HeadlessPlatform& platform, Vec2 at) {
    platform.pointer_down(at);
    platform.run_frames(1);
    platform.pointer_up(at);
    platform.run_frames(1);
}

}  // namespace zel::testing
