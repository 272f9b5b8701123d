// Recognises a quad whose edges run along the screen's axes - upright, flipped or turned by quarter
// turns - so it can be drawn as a plain copy of a picture made at exactly its pixel size, instead of
// being resampled pixel by pixel.
#pragma once

#include <SDL.h>

#include <optional>

#include "engine/math.h"

namespace zel::sdl {

// How the picture's pixels land on the screen rectangle, its flips included.
struct QuarterTurn {
    bool u_vertical = false;  // the picture's rows run down the screen (a quarter turn)
    bool u_reversed = false;  // its left edge is at the rectangle's far end (right, or bottom)
    bool v_reversed = false;  // its top row is at the rectangle's far end (bottom, or right)
    int code() const { return (u_vertical ? 4 : 0) | (u_reversed ? 2 : 0) | (v_reversed ? 1 : 0); }
    friend bool operator==(const QuarterTurn&, const QuarterTurn&) = default;
};

struct AxisQuad {
    SDL_Rect rect;  // the screen pixels it covers
    QuarterTurn turn;
    // The picture's own width and height in pixels (the rectangle's sides, swapped when turned).
    int picture_w = 0, picture_h = 0;
};

// `corners` as for draw_quad (bottom-left, bottom-right, top-right, top-left of the picture). Nothing
// for a quad that is turned by other than quarter turns, slanted by a twentieth of a pixel or more, or
// wider or higher than `max_side` pixels; an AxisQuad with an empty rectangle for one of no area.
std::optional<AxisQuad> axis_quad(const Vec2 (&corners)[4], bool flip_x, bool flip_y, int max_side);

}  // namespace zel::sdl
