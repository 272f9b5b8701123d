// Recognises a small picture turned by any angle (a spinning coin, a spark) - a rectangle, possibly
// mirrored, under a rotation - so it can be drawn as a plain copy of a picture turned ahead of time.
// Angles are rounded to kAngleSteps a turn, and the picture's place to whole pixels, so the few
// pictures a spinning sprite needs are made once and reused.
#pragma once

#include <SDL.h>

#include <optional>

#include "engine/math.h"

namespace zel::sdl {

struct RotatedQuad {
    static constexpr int kAngleSteps = 512;  // half a pixel at most off at a 40-pixel radius
    SDL_Rect rect{};                         // the box the turned picture fills on the screen
    int picture_w = 0, picture_h = 0;        // the picture's own size in screen pixels
    int angle = 0;                           // of its x axis on the screen, in steps (0 .. kAngleSteps - 1)
    bool mirrored = false;                   // its up is to the right of its x axis, not the left
    bool flip_x = false, flip_y = false;
};

// `corners` as for draw_quad. Nothing unless the quad is a rectangle of at most `max_area` pixels.
std::optional<RotatedQuad> rotated_quad(const Vec2 (&corners)[4], bool flip_x, bool flip_y, int max_area);

}  // namespace zel::sdl
